// Pooled audio nodes: start counts, the return to the pool after clip length plus delay, looping,
// pausing, fades, missing clips, and what a warm play costs.
#include <gtest/gtest.h>

#include <typeindex>

#include "audio_fixture.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/testing/alloc_counter.h"

using namespace AudioTest;
using Tolvar::Audio::Reference;
namespace AudioEntities = Tolvar::Audio::Entities;

namespace {

using AudioNodes = AudioWorld;

// The pointer is only compared by address, so a test may ask about a node that has already gone
// back. The answer concerns this very copy, not one like it.
bool HandedOut(const Tolvar::Pool& pool, const AudioEntities::Node* node) {
    for (auto* n : pool.GetActiveElements())
        if (n == node)
            return true;
    return false;
}

}  // namespace

// At rest a pool owns its full number of copies (capacity), has none in play (count is 0), and
// keeps each copy's object switched off.
TEST_F(AudioNodes, PoolsStartWithTheirCounts) {
    const struct {
        std::type_index type;
        int count;
    } cases[] = {
        {typeid(AudioEntities::Music), 5},
        {typeid(AudioEntities::Sound), 20},
        {typeid(AudioEntities::SoundSpatial), 20},
    };
    for (const auto& c : cases) {
        const Tolvar::Pool& pool = Tolvar::Managers::PoolsManager::GetPool(c.type);
        EXPECT_EQ(pool.capacity, c.count) << c.type.name();
        EXPECT_EQ(pool.count, 0);
        for (auto* copy : pool.GetElements()) EXPECT_FALSE(copy->Object().ActiveSelf());
    }
}

// Each row is one timeline. A two-second clip with a 0.5 s delay is silent until 0.5 s, plays, and
// is due back in its pool at 2.5 s. The row with no delay is due back at 2 s.
TEST_F(AudioNodes, OneShotReturnsToItsPoolAfterClipLengthPlusDelay) {
    const struct {
        const char* name;
        bool music;
        bool spatial;
        float delay;
        std::type_index pool;
    } cases[] = {
        {"sound, no delay", false, false, 0.0f, typeid(AudioEntities::Sound)},
        {"sound, 0.5 s delay", false, false, 0.5f, typeid(AudioEntities::Sound)},
        {"spatial sound, 0.5 s delay", false, true, 0.5f, typeid(AudioEntities::SoundSpatial)},
        {"music, 1 s delay", true, false, 1.0f, typeid(AudioEntities::Music)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Reference reference = Clip("Audio/Sounds/two", c.delay, c.spatial);
        Tolvar::Pool& pool = Tolvar::Managers::PoolsManager::GetPool(c.pool);
        AudioEntities::Node* node = c.music ? Tolvar::Music::Play(reference) : Tolvar::Sound::Play(reference);
        ASSERT_NE(node, nullptr);
        // Asking the expected pool, rather than trusting the non-null result, proves which kind of
        // node was used: the spatial flag of the reference has to send Sound::Play to the
        // SoundSpatial pool.
        ASSERT_TRUE(HandedOut(pool, node));
        EXPECT_FLOAT_EQ(node->source->SpatialBlend(), c.spatial ? 1.0f : 0.0f);

        float elapsed = 0.0f;
        if (c.delay > 0.0f) {
            // The checks sit 0.1 s on either side of the moment the sound starts, so they don't
            // depend on the exact step in which the delay runs out.
            Run(c.delay - 0.1f);
            EXPECT_FALSE(node->source->IsPlaying()) << "starts only after the delay";
            Run(0.2f);
            // Follows the two runs above: for a 0.5 s delay, 0.4 s and then 0.2 s make 0.6 s,
            // which is the delay plus 0.1 s.
            elapsed = c.delay + 0.1f;
        }
        EXPECT_TRUE(node->source->IsPlaying());

        // For a 0.5 s delay this runs 2 + 0.5 - 0.1 - 0.6 = 1.8 s, reaching 2.4 s in all. The 0.2
        // s run below then passes the due time of 2.5 s. Without a delay the two points are 1.9 s
        // and 2.1 s.
        Run(2.0f + c.delay - 0.1f - elapsed);  // 0.1 s before clip length + delay
        EXPECT_TRUE(HandedOut(pool, node));
        EXPECT_TRUE(node->isCreated);
        Run(0.2f);
        EXPECT_FALSE(HandedOut(pool, node));
        // The node is still read after its return, because the pool keeps the copy and only resets
        // it and switches it off.
        EXPECT_FALSE(node->isCreated);
        EXPECT_FALSE(node->Object().ActiveSelf());
        EXPECT_EQ(node->source->Clip(), nullptr) << "the destroy hook clears the clip";
        // The next row may use the same pool, as the two flat sound rows do, so each row has to
        // leave it empty.
        EXPECT_EQ(pool.count, 0);
    }
}

TEST_F(AudioNodes, PlayConfiguresTheSourceAndDetachesTheNode) {
    Reference reference = Clip("Audio/Sounds/one", 0.0f, true);
    reference.volume = 0.4f;
    reference.pitch = 1.5f;
    reference.outputPath = "Sounds";
    // Taken straight from the pools, so Play on the node is tested without the Sound service
    // choosing values for it.
    auto* node = Tolvar::Managers::PoolsManager::CreateElement<AudioEntities::SoundSpatial>();
    Engine::SceneObject& car = scene.CreateObject("car");
    // Gives the node a parent, so that the null parent checked after Play is a real change.
    node->GetTransform().SetParent(&car.GetTransform());

    // The arguments are pitch, volume and loop. Pitch 1.25 and volume 0.3 differ from the
    // reference's 1.5 and 0.4, so the checks below show that the explicit values win.
    ASSERT_EQ(node->Play(reference, 1.25f, 0.3f, true), node);
    Engine::AudioSource& s = *node->source;
    EXPECT_EQ(s.Clip(), Engine::Resources::Load<Engine::AudioClip>("Audio/Sounds/one"));
    EXPECT_FLOAT_EQ(s.Volume(), 0.3f);
    EXPECT_FLOAT_EQ(s.Pitch(), 1.25f);
    EXPECT_TRUE(s.Loop());
    EXPECT_FLOAT_EQ(s.SpatialBlend(), 1.0f);
    EXPECT_FLOAT_EQ(s.MinDistance(), 2.0f) << "template values reach the copies";
    auto* mixer = Engine::Resources::Load<Engine::AudioMixer>("Audio/Mixer");
    EXPECT_EQ(s.OutputGroup(), mixer->FindGroup("Sounds"));
    EXPECT_EQ(node->GetTransform().Parent(), nullptr);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_FALSE(node->GetTween(AudioEntities::Node::singleLoopTweenName)) << "a loop has no return timer";

    // The short forms take the reference's own values.
    node->Play(reference);
    EXPECT_FLOAT_EQ(s.Volume(), 0.4f);
    EXPECT_FLOAT_EQ(s.Pitch(), 1.5f);
    // The loop flag of the earlier call doesn't stick: playing the same node again without it
    // turns looping off.
    EXPECT_FALSE(s.Loop());
    // A single number is the pitch, and the volume still comes from the reference.
    node->Play(reference, 0.8f);
    EXPECT_FLOAT_EQ(s.Pitch(), 0.8f);
    EXPECT_FLOAT_EQ(s.Volume(), 0.4f);
}

TEST_F(AudioNodes, LoopsLiveUntilStopped) {
    Tolvar::Pool& pool = PoolOf<AudioEntities::Sound>();
    // Looping from the start, and a one-shot switched to looping half-way through its clip.
    AudioEntities::Node* looped = Tolvar::Sound::Play(Clip("Audio/Sounds/one"), true);
    AudioEntities::Node* switched = Tolvar::Sound::Play(Clip("Audio/Sounds/one"), false);
    ASSERT_TRUE(looped && switched);
    Run(0.5f);
    // Switching to looping has to remove the return timer that the one-shot start set up. If it
    // stayed, it would send the node back in mid-loop.
    switched->SetLoop(true);
    EXPECT_FALSE(switched->GetTween(AudioEntities::Node::singleLoopTweenName));
    // This makes 3.5 s in all, far beyond the one-second clip, so a timer left on either node
    // would have fired by now.
    Run(3.0f);
    for (auto* node : {looped, switched}) {
        EXPECT_TRUE(HandedOut(pool, node));
        EXPECT_TRUE(node->source->IsPlaying());
        node->Stop();
        // Stop gives the node back at once, with no frame run in between.
        EXPECT_FALSE(HandedOut(pool, node));
        EXPECT_FALSE(node->source->IsPlaying());
    }
}

// One second of the two-second clip plays, three seconds pass in the pause, then 0.9 s brings the
// played time to 1.9 s and 0.2 s more to 2.1 s. A return timer that ran on through the pause would
// have taken the node back during the 3 s wait.
TEST_F(AudioNodes, PauseHoldsTheSoundAndItsReturnTimer) {
    Tolvar::Pool& pool = PoolOf<AudioEntities::Sound>();
    AudioEntities::Node* node = Tolvar::Sound::Play(Clip("Audio/Sounds/two"));
    Run(1.0f);
    node->Pause();
    EXPECT_TRUE(node->source->IsPaused());
    const float at = node->source->Time();
    Run(3.0f);
    EXPECT_TRUE(HandedOut(pool, node));
    EXPECT_FLOAT_EQ(node->source->Time(), at);
    node->Resume();
    EXPECT_TRUE(node->source->IsPlaying());
    Run(0.9f);
    EXPECT_TRUE(HandedOut(pool, node));
    Run(0.2f);
    EXPECT_FALSE(HandedOut(pool, node));
}

TEST_F(AudioNodes, VolumeTweenFadesAPlayingNode) {
    AudioEntities::Node* node = Tolvar::Music::Play(Clip("Audio/Sounds/two"), true);
    ASSERT_NE(node, nullptr);
    node->Volume(1.0f, 0.0f);
    node->Sequence();
    Run(0.5f);
    // Half-way through a one-second fade to zero the volume is near 0.5. The tolerance leaves room
    // for the size of a frame step.
    EXPECT_NEAR(node->source->Volume(), 0.5f, 0.06f);
    Run(0.6f);
    EXPECT_FLOAT_EQ(node->source->Volume(), 0.0f);
}

// An empty path is a valid way to say "no sound" and stays quiet, while a path that finds nothing
// is reported in the log. In both cases the caller gets null and the pool ends up whole.
TEST_F(AudioNodes, MissingClipGoesStraightBack) {
    const struct {
        const char* name;
        const char* path;
        bool logged;
    } cases[] = {
        {"no clip", "", false},
        {"a path without a clip", "Audio/Sounds/none", true},
    };
    Tolvar::Pool& pool = PoolOf<AudioEntities::Sound>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a message captured earlier could decide the result of this row.
        Engine::Log::ClearCaptured();
        EXPECT_EQ(Tolvar::Sound::Play(Clip(c.path)), nullptr);
        EXPECT_EQ(pool.count, 0);
        // Catches a copy that was counted as returned but left switched on.
        for (auto* copy : pool.GetElements()) EXPECT_FALSE(copy->Object().ActiveSelf());
        EXPECT_EQ(Engine::Log::Captured().find("Audio/Sounds/none") != std::string::npos, c.logged);
    }
}

TEST_F(AudioNodes, DestroyingACarrierTakesItsAttachedSoundsBack) {
    auto& car = scene.CreateObject("car").AddComponent<Tolvar::Entities::Node>();
    car.Create(true);
    AudioEntities::Node* horn = Tolvar::Sound::Play(Clip("Audio/Sounds/one"), true);
    // The parent is set after Play, because Play detaches the node.
    horn->GetTransform().SetParent(&car.GetTransform());
    car.Destroy();
    EXPECT_EQ(PoolOf<AudioEntities::Sound>().count, 0);
    EXPECT_FALSE(horn->isCreated);
    // The horn must leave the car's hierarchy on its way back, as a pooled copy has to outlive the
    // object it was attached to.
    EXPECT_EQ(horn->GetTransform().Parent(), nullptr);
}

TEST_F(AudioNodes, WarmPlayAllocatesNothing) {
    // Both references are built outside the measured part and used in both cycles, so a clip
    // looked up in the first cycle is still held in the second.
    const Reference delayed = Clip("Audio/Sounds/one", 0.2f);
    const Reference spatial = Clip("Audio/Sounds/one", 0.0f, true);
    auto cycle = [&] {
        Tolvar::Sound::Play(delayed);
        Tolvar::Sound::Play(spatial);
        // The longer play takes 0.2 s of delay plus a one-second clip, 1.2 s in all, so both nodes
        // are back before the next cycle needs them.
        Run(1.5f);
    };
    cycle();  // warm-up: clips resolved, lists at size
    Engine::Testing::AllocScope scope;
    cycle();
    EXPECT_EQ(scope.Allocations(), 0u);
    // Empty pools show that the measured cycle covered the return of the nodes as well as their
    // start.
    EXPECT_EQ(PoolOf<AudioEntities::Sound>().count, 0);
    EXPECT_EQ(PoolOf<AudioEntities::SoundSpatial>().count, 0);
}
