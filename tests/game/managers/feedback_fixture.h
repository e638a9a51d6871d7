#pragma once
// The game booted over the shipped content, with helpers that list what the sound and music
// services are playing: every handed-out audio node with its clip, volume, pitch and loop flag.
#include <vector>

#include "../game_fixture.h"
#include "engine/audio/audio_source.h"
#include "framework/audio/audio_node.h"
#include "framework/audio/audio_nodes.h"
#include "framework/audio/reference.h"
#include "framework/managers/pools_manager.h"

namespace FeedbackTest {

using Tolvar::Audio::Reference;
using AudioNode = Tolvar::Audio::Entities::Node;

class Feedback : public GameTest::BootedGame {
protected:
    template <class TNode>
    static std::vector<AudioNode*> Playing() {
        std::vector<AudioNode*> out;
        for (auto* node : Tolvar::Managers::PoolsManager::GetPoolActiveElements<TNode>()) out.push_back(node);
        return out;
    }
    static std::vector<AudioNode*> Sounds() { return Playing<Tolvar::Audio::Entities::Sound>(); }
    static std::vector<AudioNode*> Musics() { return Playing<Tolvar::Audio::Entities::Music>(); }
    // Handed-out sound nodes playing the reference's clip.
    static std::vector<AudioNode*> SoundsOf(const Reference& r) { return Of(Sounds(), r); }
    static std::vector<AudioNode*> MusicsOf(const Reference& r) { return Of(Musics(), r); }
    static std::vector<AudioNode*> Of(const std::vector<AudioNode*>& nodes, const Reference& r) {
        std::vector<AudioNode*> out;
        for (AudioNode* n : nodes)
            if (n->Source().Clip() && n->Source().Clip() == r.GetClip())
                out.push_back(n);
        return out;
    }
    void Frames(float seconds, float step = 0.02f) {
        for (float t = 0; t < seconds - 1e-4f; t += step) scene.RunFrame(step);
    }
};

}  // namespace FeedbackTest
