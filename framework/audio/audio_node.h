#pragma once
// A pooled carrier of one audio source. Play configures the source from a reference, detaches
// the node from wherever it was, starts it (after the reference's delay) and, unless it loops,
// sends it back to its pool once the clip and the delay have run out. Timers are the node's own
// tween sequences, so pausing the node (or the application) pauses them with the sound.
//
// Its template must carry an Engine AudioSource on the root object next to the node.
#include <string_view>

#include "framework/audio/reference.h"
#include "framework/entities/node.h"

namespace Engine {
class AudioSource;
}

namespace Tolvar::Audio::Entities {

class Node : public ::Tolvar::Entities::Node {
public:
    static constexpr std::string_view singleLoopTweenName = "audio.singleLoopTween";
    // The delayed start's sequence, so a second Play on a live node replaces it.
    static constexpr std::string_view delayTweenName = "audio.delayTween";

    Engine::AudioSource* source = nullptr;  // on the same object; found when first needed

    // Returns this node, or nullptr when the reference has no clip (the node is then back in
    // its pool already).
    Node* Play(const Reference& reference, float pitch, float volume, bool loop);
    Node* Play(const Reference& reference, float pitch) {
        return Play(reference, pitch, reference.volume, false);
    }
    Node* Play(const Reference& reference) {
        return Play(reference, reference.pitch, reference.volume, false);
    }

    void SetVolume(float volume);
    void SetPitch(float pitch);
    // Also stops the return timer: a node set to loop lives until it is stopped.
    void SetLoop(bool loop);
    // Back to the pool.
    void Stop() { Destroy(); }
    // The source and the node's timers and tweens together.
    void Pause() override;
    void Resume() override;

    bool IsAudioNode() const override { return true; }
    // Fails naming the object when the template gave it no AudioSource.
    Engine::AudioSource& Source();

    void Awake() override;
    // Clears the source's clip.
    void OnDestroy() override;
};

}  // namespace Tolvar::Audio::Entities
