/*
 * Plays generated tones through audio sources and checks their state, clip time and gain as the
 * scene is stepped. Time moves by the frame step passed in, not by the sound hardware, so the same
 * lifecycle check holds with a real device, a null output or forced silence. Further tests cover
 * play on awake, one-shots, distance attenuation and the absence of allocations in steady running.
 * The device and the listener volume are set through static calls, outside any one scene.
 */
#include <gtest/gtest.h>

#include "audio_fixtures.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/scene.h"
#include "engine/testing/alloc_counter.h"

using namespace Engine;

namespace {

// 8000 Hz mono keeps the clips small; only their length matters to these tests.
std::unique_ptr<AudioClip> Tone(float seconds) {
    return DecodeAudioClip(AudioFixtures::Wav(8000, 1, 16, seconds), "tone.wav");
}

void Frames(Scene& scene, int count, float dt = 0.1f) {
    for (int i = 0; i < count; ++i) scene.RunFrame(dt);
}

// The same lifecycle on whatever device the machine offers and with no device at all.
void CheckLifecycle() {
    Scene scene;
    scene.EmplaceSystem<AudioSystem>();
    auto clip = Tone(1.0f);
    SceneObject& o = scene.CreateObject("speaker");
    AudioSource& source = o.AddComponent<AudioSource>();
    // Play on awake is turned off so that only the explicit Play below can start the clip.
    source.SetPlayOnAwake(false);
    source.SetClip(clip.get());
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    Frames(scene, 5);
    EXPECT_TRUE(source.IsPlaying());
    // Five frames of 0.1 s put the position at 0.5 s of the 1 s clip.
    EXPECT_NEAR(source.Time(), 0.5f, 1e-3);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    // Frames still run while paused, yet the position must hold and resume from there.
    Frames(scene, 5);
    EXPECT_NEAR(source.Time(), 0.5f, 1e-3);
    source.UnPause();
    // Four frames reach 0.9 s, just short of the end, and two more reach 1.1 s. Checking on either
    // side avoids depending on float rounding at exactly 1.0.
    Frames(scene, 4);
    EXPECT_TRUE(source.IsPlaying());
    Frames(scene, 2);
    EXPECT_FALSE(source.IsPlaying());  // past the clip's length
    EXPECT_FLOAT_EQ(source.Time(), 0.0f);

    source.SetLoop(true);
    source.Play();
    // 25 frames are 2.5 s, so the looping 1 s clip wraps twice and stands at 0.5 s.
    Frames(scene, 25);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.5f, 1e-3);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
}

}  // namespace

TEST(AudioSource, LifecycleWithTheAvailableDevice) {
    AudioDevice::Open();
    // Headless machines get the null output; either way something other than "nothing yet".
    EXPECT_NE(AudioDevice::Backend(), AudioBackend::None);
    CheckLifecycle();
}

TEST(AudioSource, LifecycleInSilentMode) {
    AudioDevice::ForceSilent(true);
    EXPECT_TRUE(AudioDevice::IsSilent());
    CheckLifecycle();
}

TEST(AudioSource, PlayOnAwakeOneShotsAndDisable) {
    Scene scene;
    scene.EmplaceSystem<AudioSystem>();
    auto longClip = Tone(2.0f);
    auto blip = Tone(0.3f);
    SceneObject& o = scene.CreateObject("speaker");
    // Kept inactive until the clip is set, because play on awake fires on activation and needs a
    // clip by then.
    o.SetActive(false);
    AudioSource& source = o.AddComponent<AudioSource>();
    source.SetClip(longClip.get());
    o.SetActive(true);
    EXPECT_TRUE(source.IsPlaying());  // play on awake
    source.Stop();
    // A one-shot plays beside the source's own clip: IsPlaying reports it, but Clip still returns
    // the long one.
    source.PlayOneShot(blip.get(), 0.5f);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.Clip(), longClip.get());
    // 0.4 s outlasts the 0.3 s blip, and the main clip was stopped, so nothing is left playing.
    Frames(scene, 4);
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    // Deactivating the object stops its sound and also takes the source off the system's list.
    o.SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(AudioSystem::Sources().empty());
}

TEST(AudioSource, SpatialBlendAttenuatesWithDistanceFromTheListener) {
    Scene scene;
    scene.EmplaceSystem<AudioSystem>();
    auto clip = Tone(5.0f);
    SceneObject& ear = scene.CreateObject("camera");
    ear.AddComponent<AudioListener>();
    ear.GetTransform().SetPosition({0, 0, -2});
    SceneObject& o = scene.CreateObject("speaker");
    o.GetTransform().SetPosition({0, 0, 8});
    AudioSource& source = o.AddComponent<AudioSource>();
    source.SetClip(clip.get());
    source.SetVolume(0.8f);
    source.SetMinDistance(1.0f);
    source.SetMaxDistance(50.0f);
    // The gain mixes the flat and the distance-based level by the blend. At 0.5 that is 0.8 * (0.5
    // * 1 + 0.5 * 0.1) = 0.44; at 1 it is 0.8 * 0.1 = 0.08.
    struct Row {
        float blend, gain;
    };
    // 10 m away with a 1 m min distance: inverse distance gives 0.1.
    for (const Row r : {Row{0.0f, 0.8f}, Row{1.0f, 0.08f}, Row{0.5f, 0.44f}}) {
        source.SetSpatialBlend(r.blend);
        Frames(scene, 1);
        EXPECT_NEAR(source.EffectiveGain(), r.gain, 1e-4) << r.blend;
    }
    source.SetMute(true);
    EXPECT_FLOAT_EQ(source.EffectiveGain(), 0.0f);
    source.SetMute(false);
    // Listener volume scales the result without another frame: 0.44 * 0.5 = 0.22.
    AudioListener::SetVolume(0.5f);
    EXPECT_NEAR(source.EffectiveGain(), 0.22f, 1e-4);  // the half blend, at half volume
}

TEST(AudioSource, WarmFramesAllocateNothing) {
    Scene scene;
    scene.EmplaceSystem<AudioSystem>();
    auto clip = Tone(3.0f);
    SceneObject& ear = scene.CreateObject("camera");
    ear.AddComponent<AudioListener>();
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 8; ++i) {
        SceneObject& o = scene.CreateObject("speaker");
        o.GetTransform().SetPosition({static_cast<float>(i), 0, 3});
        AudioSource& s = o.AddComponent<AudioSource>();
        s.SetClip(clip.get());
        // Flat and spatial sources alternate and every third one loops, so the measured steps
        // cover these paths together.
        s.SetSpatialBlend(i % 2 ? 1.0f : 0.0f);
        s.SetLoop(i % 3 == 0);
        s.Play();
        sources.push_back(&s);
    }
    // Warm-up frames let one-time allocations happen before counting starts.
    Frames(scene, 3);
    Testing::AllocScope scope;
    for (int i = 0; i < 30; ++i) {
        ear.GetTransform().SetPosition({0, 0, i * 0.1f});
        // Steps the audio system directly, so only its own allocations are counted and not those
        // of the rest of the scene.
        AudioSystem::Step(1.0f / 30.0f);
    }
    EXPECT_EQ(scope.Allocations(), 0u);
    // Confirms that the measured steps had sound to process: about 1.3 s have passed of a 3 s
    // clip.
    EXPECT_TRUE(sources[0]->IsPlaying());
}
