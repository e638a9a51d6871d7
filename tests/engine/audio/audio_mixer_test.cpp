/*
 * Checks that mixer groups pass volume and pitch down to the sources routed into them, and that
 * exposed parameters change those values by name while sounds play. The mixer is parsed from JSON,
 * either directly from a string or by the resource loaders from a temporary folder. Broken JSON
 * must raise a ResourceError that names the file and the field at fault.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "audio_fixtures.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_loaders.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/scene.h"
#include "engine/resources/resources.h"

using namespace Engine;

namespace {
// Volumes are in decibels: -6.0206 dB is a factor of 0.5. Engine sits two levels below Master, so
// its pitch of 2 combines with whatever Master is set to.
const char* mixerJson = R"({
  "groups": [
    {"name": "Master"},
    {"name": "Music", "parent": "Master", "volume": -6.0206},
    {"name": "Sounds", "parent": "Master"},
    {"name": "Engine", "parent": "Sounds", "pitch": 2.0}
  ],
  "exposed": [
    {"name": "pitch", "group": "Master", "property": "pitch"},
    {"name": "musicVolume", "group": "Music", "property": "volume"}
  ]
})";
}  // namespace

TEST(AudioMixer, ExposedPitchScalesEverySourceRoutedBelowIt) {
    auto mixer = AudioMixer::FromJson(mixerJson, "Audio/Mixer.json");
    // A group can be found by its bare name or by its full path from the root.
    AudioMixerGroup* sounds = mixer->FindGroup("Sounds");
    AudioMixerGroup* engine = mixer->FindGroup("Master/Sounds/Engine");
    ASSERT_TRUE(sounds && engine);
    EXPECT_NEAR(mixer->FindGroup("Music")->EffectiveVolume(), 0.5f, 1e-4);

    Scene scene;
    scene.EmplaceSystem<AudioSystem>();
    auto clip = DecodeAudioClip(AudioFixtures::Wav(8000, 1, 16, 4.0f), "tone.wav");
    AudioSource& a = scene.CreateObject("a").AddComponent<AudioSource>();
    AudioSource& b = scene.CreateObject("b").AddComponent<AudioSource>();
    for (AudioSource* s : {&a, &b}) s->SetClip(clip.get());
    a.SetOutputGroup(sounds);
    a.SetPitch(1.5f);
    b.SetOutputGroup(engine);
    a.Play();
    b.Play();

    // Set after both sources have started, so the change must reach sounds already playing.
    EXPECT_TRUE(mixer->SetFloat("pitch", 0.5f));
    float value = 0;
    EXPECT_TRUE(mixer->GetFloat("pitch", value));
    EXPECT_FLOAT_EQ(value, 0.5f);
    // The source's own pitch times that of each group above it: 1.5 * 1 * 0.5 = 0.75.
    EXPECT_FLOAT_EQ(a.EffectivePitch(), 0.75f);
    // Here the source's own pitch is left at 1, and 1 * 2 * 1 * 0.5 = 1, so the group's doubling
    // and Master's halving cancel out.
    EXPECT_FLOAT_EQ(b.EffectivePitch(), 1.0f);
    for (int i = 0; i < 10; ++i) scene.RunFrame(0.1f);
    // Slowed sounds also take longer: time runs at the effective pitch.
    EXPECT_NEAR(a.Time(), 0.75f, 1e-3);
    // Ten frames of 0.1 s make one second, so each clip position equals the effective pitch. The 4
    // s clip is long enough that neither source reaches its end.
    EXPECT_NEAR(b.Time(), 1.0f, 1e-3);

    // -80 dB would work out as a factor of 0.0001, but the mixer treats it as silence, and the
    // next check wants zero.
    EXPECT_TRUE(mixer->SetFloat("musicVolume", -80.0f));
    EXPECT_FLOAT_EQ(mixer->FindGroup("Music")->EffectiveVolume(), 0.0f);
    // An unknown parameter name is reported through the return value and does not throw.
    EXPECT_FALSE(mixer->SetFloat("nothing", 1.0f));
    EXPECT_FALSE(mixer->GetFloat("nothing", value));
}

TEST(AudioMixer, MalformedMixerNamesTheFileAndField) {
    // Each row pairs a broken mixer with text its error must contain. Indices count from zero, so
    // the second group is groups[1].
    const std::pair<const char*, const char*> rows[] = {
        {"[1, 2]", "must be a JSON object"},
        {"{\"groups\": [{\"name\": \"Master\"}, {\"parent\": \"Master\"}]}", "groups[1].name is missing"},
        {"{\"groups\": [{\"name\": \"Master\"}, {\"name\": \"A\", \"parent\": \"B\"}]}", "groups[1].parent: no group named B"},
        {"{\"groups\": [{\"name\": \"Master\", \"pitch\": \"high\"}]}", "groups[0].pitch must be a number"},
        {"{\"exposed\": [{\"name\": \"p\", \"group\": \"Master\", \"property\": \"echo\"}]}", "exposed[0].property"},
        {"{\"groups\": ", "invalid JSON"},
    };
    for (const auto& [text, problem] : rows) {
        try {
            AudioMixer::FromJson(text, "Audio/Mixer.json");
            // Reached only if FromJson accepted the text without throwing.
            ADD_FAILURE() << "accepted " << text;
        } catch (const ResourceError& e) {
            EXPECT_EQ(e.File(), "Audio/Mixer.json");
            EXPECT_NE(std::string(e.what()).find(problem), std::string::npos) << e.what();
        }
    }
}

TEST(AudioMixer, ClipsAndMixersLoadThroughTheResourceStore) {
    const auto root = std::filesystem::temp_directory_path() / "tolvar_audio_resources";
    std::filesystem::create_directories(root / "Audio");
    // The temporary stream closes at the end of the statement, so the file is fully written before
    // anything loads it.
    std::ofstream(root / "Audio" / "Mixer.json") << mixerJson;
    const auto wav = AudioFixtures::Wav(8000, 1, 16, 0.25f);
    std::ofstream(root / "Audio" / "beep.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), wav.size());
    const auto ogg = AudioFixtures::Ogg(8000, 1, 0.5f);
    std::ofstream(root / "Audio" / "song.ogg", std::ios::binary)
        .write(reinterpret_cast<const char*>(ogg.data()), ogg.size());
    // The root and the loaders must both be in place before the first Load, which finds files by a
    // path relative to the root, without extension.
    Resources::SetRoot(root.string());
    RegisterAudioResourceLoaders();
    AudioMixer* mixer = Resources::Load<AudioMixer>("Audio/Mixer");
    ASSERT_NE(mixer, nullptr);
    EXPECT_NE(mixer->FindGroup("Engine"), nullptr);
    AudioClip* beep = Resources::Load<AudioClip>("Audio/beep");
    ASSERT_NE(beep, nullptr);
    EXPECT_NEAR(beep->Length(), 0.25f, 1e-3);
    // The folder holds three files, but Mixer.json is no clip, so just the WAV and the Ogg count.
    EXPECT_EQ(Resources::LoadAll<AudioClip>("Audio").size(), 2u);
    // The resource store is shared by the whole process, so it is reset before its folder
    // disappears.
    Resources::Reset();
    std::filesystem::remove_all(root);
}
