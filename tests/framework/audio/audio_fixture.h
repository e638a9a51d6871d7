/*
 * Builds real content files in a temporary folder and runs the audio services on them. SetUp
 * resets the global tweens and time, writes the files, points Resources and Prefs at the folder,
 * and then adds the systems and starts the services. Tests describe what to play with Clip,
 * advance the scene with Run and can inspect a node class's pool through PoolOf.
 */
#pragma once
// A small audio world on disk: the three audio node templates, a 2 s and a 1 s clip, a mixer,
// the settings file (switch defaults) and a preference store, with a scene that runs tweens
// and audio sources.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "engine/resources/resources.h"
#include "engine/tween/tweens.h"
#include "framework/audio/audio_nodes.h"
#include "framework/audio/audio_registration.h"
#include "framework/audio/music.h"
#include "framework/audio/sound.h"
#include "framework/events/events.h"
#include "framework/managers/pools_manager.h"

namespace AudioTest {

namespace fs = std::filesystem;

// Templates as the game's content provides them: an inactive root with an AudioSource (not
// playing on awake) and the node of the pool's class.
inline std::string AudioTemplate(const std::string& name, const std::string& kind,
                                 const std::string& sourceValues) {
    // The pieces join into one JSON object. sourceValues lands right after "playOnAwake": false,
    // so it must be empty or start with a comma, as the spatial template's values do.
    return R"({"name": ")" + name + R"(", "active": false, "components": [)" +
           R"({"kind": "AudioSource", "values": {"playOnAwake": false)" + sourceValues + "}}, " +
           R"({"kind": ")" + kind + R"("}]})";
}

class AudioWorld : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Tweens::Reset();
        Engine::Time::Reset();
        // The process id keeps test processes running side by side apart. Tests within one process
        // share the path, which is why it is emptied first.
        root = fs::temp_directory_path() / ("tolvar-audio-" + std::to_string(::getpid()));
        fs::remove_all(root);
        WriteSettings(true, true);
        Write("Prefabs/Audio/music.prefab", AudioTemplate("music", "Tolvar.Audio.Entities.Music", ""));
        Write("Prefabs/Audio/sound.prefab", AudioTemplate("sound", "Tolvar.Audio.Entities.Sound", ""));
        Write("Prefabs/Audio/sound.spatial.prefab",
              AudioTemplate("sound.spatial", "Tolvar.Audio.Entities.SoundSpatial",
                            R"(, "spatialBlend": 1, "minDistance": 2, "maxDistance": 40)"));
        WriteClip("Audio/Sounds/two.wav", 2.0f);
        WriteClip("Audio/Sounds/one.wav", 1.0f);
        Write("Audio/Mixer.json", R"({"groups": [{"name": "Master"}, {"name": "Music"}, {"name": "Sounds"}],
                                      "exposed": [{"name": "pitch", "group": "Master", "property": "pitch"}]})");
        Engine::Resources::SetRoot(root.string());
        Engine::Prefs::Open(PrefsPath());
        scene.EmplaceSystem<Engine::TweenSystem>();
        scene.EmplaceSystem<Engine::AudioSystem>();
        // The services register the audio kinds; they start before the pools read templates.
        Tolvar::Music::Initialize();
        Tolvar::Sound::Initialize();
    }
    void TearDown() override {
        // The preference store lives inside root, so it is reset before the folder is deleted.
        Engine::Prefs::Reset();
        Engine::Resources::Reset();
        fs::remove_all(root);
    }

    void Write(const std::string& relative, const std::string& text) const {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << text;
    }
    void WriteClip(const std::string& relative, float seconds) const {
        constexpr int frequency = 8000;
        std::vector<int16_t> samples(static_cast<size_t>(seconds * frequency));
        // A sawtooth of 40 samples, 200 Hz at this frequency, running from -8000 to 39 * 400 -
        // 8000 = 7600, which fits in 16 bits.
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>((i % 40) * 400 - 8000);
        const Engine::AudioClip clip(frequency, 1, std::move(samples));
        const std::vector<uint8_t> bytes = Engine::EncodeWav(clip);
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void WriteSettings(bool soundOn, bool musicOn) const {
        // Replaces the whole file, so both switches must be given even to change one.
        Write("Settings/settings.yaml",
              std::string("audio:\n  sound: {isEnableByDefault: ") + (soundOn ? "true" : "false") +
                  "}\n  music: {isEnableByDefault: " + (musicOn ? "true" : "false") + "}\n");
    }
    std::string PrefsPath() const { return (root / "prefs.sqlite").string(); }

    // Frames of 50 ms.
    void Run(float seconds) {
        // Rounds to the nearest frame, since the float quotient may fall just below a whole
        // number: 1.0 s gives 20 frames, while 0.02 s gives none.
        const int frames = static_cast<int>(seconds / frameTime + 0.5f);
        for (int i = 0; i < frames; ++i) scene.RunFrame(frameTime);
    }

    // The path is relative to the content root and goes without the extension: "Audio/Sounds/two"
    // names the two.wav written above.
    static Tolvar::Audio::Reference Clip(const std::string& path, float delay = 0.0f, bool spatial = false) {
        Tolvar::Audio::Reference r;
        r.clipPath = path;
        r.delay = delay;
        r.spatial = spatial;
        return r;
    }
    template <class T>
    static Tolvar::Pool& PoolOf() {
        // The pool is looked up by exact type, so T must be the node class itself.
        return Tolvar::Managers::PoolsManager::GetPool(typeid(T));
    }

    static constexpr float frameTime = 0.05f;
    // Destroyed with the fixture, after TearDown has already reset Prefs and Resources and removed
    // the files.
    Engine::Scene scene;
    fs::path root;
};

}  // namespace AudioTest
