#pragma once
// A mixer: a tree of groups (a master and its children, e.g. "Music", "Sounds"), each with a
// volume and a pitch that apply to every source routed through it and to its subgroups, and
// exposed parameters set by name (an exposed "pitch" on the master bends every sound at once).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset.h"

namespace Engine {

class AudioMixer;

class AudioMixerGroup {
public:
    const std::string& Name() const { return name; }
    AudioMixerGroup* Parent() const { return parent; }
    AudioMixer& Mixer() const { return *mixer; }

    // Linear gain of this group alone (1 = unchanged).
    float Volume() const { return volume; }
    void SetVolume(float value) { volume = value < 0.0f ? 0.0f : value; }
    float Pitch() const { return pitch; }
    void SetPitch(float value) { pitch = value < 0.0f ? 0.0f : value; }

    // Products along the chain up to the master.
    float EffectiveVolume() const;
    float EffectivePitch() const;

private:
    friend class AudioMixer;
    std::string name;
    AudioMixerGroup* parent = nullptr;
    AudioMixer* mixer = nullptr;
    float volume = 1.0f;
    float pitch = 1.0f;
};

enum class MixerProperty { Volume, Pitch };

class AudioMixer : public Asset {
public:
    AudioMixer();
    // The first group; it cannot be removed.
    AudioMixerGroup& Master() { return *groups.front(); }
    // A new group below `parent` (the master when null).
    AudioMixerGroup& AddGroup(std::string_view name, AudioMixerGroup* parent = nullptr);
    // By name, or by a path from the master ("Master/Sounds/Engine").
    AudioMixerGroup* FindGroup(std::string_view nameOrPath) const;
    const std::vector<std::unique_ptr<AudioMixerGroup>>& Groups() const { return groups; }

    // Exposed parameters. A volume parameter takes decibels (0 = unchanged, -80 = silent), a
    // pitch parameter a multiplier (1 = unchanged).
    void Expose(std::string_view parameter, AudioMixerGroup& group, MixerProperty property);
    // False when no parameter has that name.
    bool SetFloat(std::string_view parameter, float value);
    bool GetFloat(std::string_view parameter, float& value) const;

    // Our own JSON layout (see docs/modules/audio.md). Throws ResourceError naming the file.
    static std::unique_ptr<AudioMixer> FromJson(std::string_view text, const std::string& fileName);

private:
    struct Exposed {
        std::string name;
        AudioMixerGroup* group;
        MixerProperty property;
    };
    std::vector<std::unique_ptr<AudioMixerGroup>> groups;
    std::vector<Exposed> exposed;
};

}  // namespace Engine
