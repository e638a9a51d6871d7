/*
 * Drives one audio source through a pooled node's life. Play stops leftover timers, configures the
 * source, then starts it at once or through a named delay sequence; a second named sequence
 * returns a non-looping node to its pool. Volume, pitch, pause and resume all reach the source
 * through Source, which looks it up once and keeps the pointer.
 */
#include "framework/audio/audio_node.h"

#include <stdexcept>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"

namespace Tolvar::Audio::Entities {

Engine::AudioSource& Node::Source() {
    if (!source)
        source = GetComponent<Engine::AudioSource>();
    if (!source)
        throw std::runtime_error("Audio node " + Object().Name() +
                                 " has no AudioSource (its template must carry one on the root object)");
    return *source;
}

void Node::Awake() {
    source = GetComponent<Engine::AudioSource>();
    // Pool copies play only through Play; enabling a copy must not replay its last clip.
    if (source)
        source->SetPlayOnAwake(false);
}

Node* Node::Play(const Reference& reference, float pitch, float volume, bool loop) {
    Engine::AudioSource& s = Source();
    // A second Play on a live node starts afresh.
    StopTween(delayTweenName, false);
    StopTween(singleLoopTweenName, false);

    Engine::AudioClip* clip = reference.GetClip();
    s.SetClip(clip);
    s.SetVolume(volume);
    s.SetPitch(pitch);
    s.SetLoop(loop);
    s.SetSpatialBlend(reference.spatial ? 1.0f : 0.0f);
    s.SetOutputGroup(reference.GetOutput());
    GetTransform().SetParent(nullptr, true);

    // Checked only after the source is set up, so the previous clip is already replaced when the
    // node goes back.
    if (!clip) {
        Destroy();
        return nullptr;
    }

    if (reference.delay > 0.0f) {
        Delay(reference.delay, [this] { Source().Play(); });
        // The name is what lets a later Play find and stop this sequence.
        Name(delayTweenName);
        Sequence();
    } else {
        s.Play();
    }

    if (!loop) {
        // Counted from now, so the delay is added: a 2 s clip with a 0.5 s delay sends the node
        // back after 2.5 s.
        Delay(clip->Length() + reference.delay, [this] { Destroy(); });
        Name(singleLoopTweenName);
        Sequence();
    }
    return this;
}

void Node::SetVolume(float volume) {
    Source().SetVolume(volume);
}
void Node::SetPitch(float pitch) {
    Source().SetPitch(pitch);
}

void Node::SetLoop(bool loop) {
    Source().SetLoop(loop);
    StopTween(singleLoopTweenName, false);
}

void Node::Pause() {
    ::Tolvar::Entities::Node::Pause();
    Source().Pause();
}

void Node::Resume() {
    ::Tolvar::Entities::Node::Resume();
    Source().UnPause();
}

void Node::OnDestroy() {
    // Uses the field rather than Source(), which would throw for a node without an AudioSource.
    if (source)
        source->SetClip(nullptr);
}

}  // namespace Tolvar::Audio::Entities
