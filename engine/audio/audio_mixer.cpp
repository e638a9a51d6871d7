/*
 * Keeps the mixer's groups and converts between the decibels used by parameters and files and the
 * linear gains the groups store. Groups sit in one flat vector with the master first; the tree
 * exists only as parent pointers, so effective values come from walking upwards. FromJson builds a
 * mixer through the same AddGroup, FindGroup and Expose calls that code uses, with groups before
 * exposed parameters because the latter look groups up.
 */
#include "engine/audio/audio_mixer.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/resources/resource_error.h"

namespace Engine {

float AudioMixerGroup::EffectiveVolume() const {
    float v = 1.0f;
    for (const AudioMixerGroup* g = this; g; g = g->parent) v *= g->volume;
    return v;
}
float AudioMixerGroup::EffectivePitch() const {
    float p = 1.0f;
    for (const AudioMixerGroup* g = this; g; g = g->parent) p *= g->pitch;
    return p;
}

// The master has to exist from the start: Master() and AddGroup read groups.front() without
// testing for an empty list.
AudioMixer::AudioMixer() {
    auto master = std::make_unique<AudioMixerGroup>();
    master->name = "Master";
    master->mixer = this;
    groups.push_back(std::move(master));
}

// The returned reference stays valid as more groups are added, because the vector moves only the
// owning pointers. Duplicate names are accepted.
AudioMixerGroup& AudioMixer::AddGroup(std::string_view name, AudioMixerGroup* parent) {
    auto g = std::make_unique<AudioMixerGroup>();
    g->name = std::string(name);
    g->parent = parent ? parent : groups.front().get();
    g->mixer = this;
    groups.push_back(std::move(g));
    return *groups.back();
}

// A bare name returns the earliest group that has it; a path can tell apart equal names under
// different parents.
AudioMixerGroup* AudioMixer::FindGroup(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') == std::string_view::npos) {
        for (const auto& g : groups)
            if (g->name == nameOrPath) return g.get();
        return nullptr;
    }
    for (const auto& g : groups) {
        // Rebuild the group's path and compare.
        std::string path = g->name;
        // Grows from the leaf: "Engine", "Sounds/Engine", "Master/Sounds/Engine". Only the full
        // path is compared, so "Sounds/Engine" alone does not match.
        for (const AudioMixerGroup* p = g->parent; p; p = p->parent) path = p->name + "/" + path;
        if (path == nameOrPath) return g.get();
    }
    return nullptr;
}

void AudioMixer::Expose(std::string_view parameter, AudioMixerGroup& group, MixerProperty property) {
    // A known name is bound anew rather than added twice, since SetFloat and GetFloat stop at the
    // first match.
    for (Exposed& e : exposed)
        if (e.name == parameter) {
            e.group = &group;
            e.property = property;
            return;
        }
    exposed.push_back(Exposed{std::string(parameter), &group, property});
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
    for (Exposed& e : exposed) {
        if (e.name != parameter) continue;
        if (e.property == MixerProperty::Pitch) {
            e.group->SetPitch(value);
        } else {
            // 0 dB gives a gain of 1, -20 dB gives 0.1, and -80 dB or less gives exactly 0 instead
            // of 0.0001.
            e.group->SetVolume(value <= -80.0f ? 0.0f : std::pow(10.0f, value / 20.0f));
        }
        return true;
    }
    return false;
}

// When the parameter is unknown, `value` is left untouched.
bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
    for (const Exposed& e : exposed) {
        if (e.name != parameter) continue;
        if (e.property == MixerProperty::Pitch) {
            value = e.group->Pitch();
        } else {
            const float v = e.group->Volume();
            // The inverse of SetFloat: a gain of 0.1 reads as -20. 1e-4 is the gain at -80 dB, and
            // testing it first keeps log10 away from 0.
            value = v <= 1e-4f ? -80.0f : 20.0f * std::log10(v);
        }
        return true;
    }
    return false;
}

// Both sections are optional, so an empty object gives a mixer with only its master. An error
// throws out of the function, and the half-built mixer is freed with its unique_ptr.
std::unique_ptr<AudioMixer> AudioMixer::FromJson(std::string_view text, const std::string& fileName) {
    using nlohmann::json;
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        throw ResourceError(fileName, std::string("invalid JSON: ") + e.what());
    }
    if (!root.is_object()) throw ResourceError(fileName, "the mixer must be a JSON object");
    auto mixer = std::make_unique<AudioMixer>();
    // A missing field takes the fallback, but one of the wrong type is an error that names its
    // place, such as "groups[2].volume must be a number".
    auto number = [&](const json& node, const char* field, float fallback, const std::string& where) {
        if (!node.contains(field)) return fallback;
        if (!node[field].is_number()) throw ResourceError(fileName, where + "." + field + " must be a number");
        return node[field].get<float>();
    };
    if (root.contains("groups")) {
        if (!root["groups"].is_array()) throw ResourceError(fileName, "groups must be an array");
        int index = 0;
        for (const json& g : root["groups"]) {
            const std::string where = "groups[" + std::to_string(index++) + "]";
            if (!g.is_object() || !g.contains("name") || !g["name"].is_string())
                throw ResourceError(fileName, where + ".name is missing");
            const std::string name = g["name"].get<std::string>();
            AudioMixerGroup* group = nullptr;
            // index was already raised above, so 1 means the first entry. That entry configures
            // the existing master if it is called "Master" or has no parent; with another name and
            // a parent it becomes an ordinary child group.
            if (index == 1 && name == mixer->Master().Name()) {
                group = &mixer->Master();
            } else if (index == 1 && !g.contains("parent")) {
                mixer->Master().name = name;  // the first group is the master, whatever its name
                group = &mixer->Master();
            } else {
                AudioMixerGroup* parent = nullptr;
                if (g.contains("parent")) {
                    if (!g["parent"].is_string()) throw ResourceError(fileName, where + ".parent must be a string");
                    // Only groups read so far can be found, so a parent must be listed before its
                    // children.
                    parent = mixer->FindGroup(g["parent"].get<std::string>());
                    if (!parent)
                        throw ResourceError(fileName, where + ".parent: no group named " + g["parent"].get<std::string>());
                }
                group = &mixer->AddGroup(name, parent);
            }
            const float db = number(g, "volume", 0.0f, where);
            group->SetVolume(db <= -80.0f ? 0.0f : std::pow(10.0f, db / 20.0f));
            group->SetPitch(number(g, "pitch", 1.0f, where));
        }
    }
    if (root.contains("exposed")) {
        if (!root["exposed"].is_array()) throw ResourceError(fileName, "exposed must be an array");
        int index = 0;
        for (const json& e : root["exposed"]) {
            const std::string where = "exposed[" + std::to_string(index++) + "]";
            // An entry that is not an object fails on the first field and is reported as having no
            // name.
            for (const char* field : {"name", "group", "property"})
                if (!e.is_object() || !e.contains(field) || !e[field].is_string())
                    throw ResourceError(fileName, where + "." + field + " is missing");
            AudioMixerGroup* group = mixer->FindGroup(e["group"].get<std::string>());
            if (!group) throw ResourceError(fileName, where + ".group: no group named " + e["group"].get<std::string>());
            const std::string property = e["property"].get<std::string>();
            if (property != "pitch" && property != "volume")
                throw ResourceError(fileName, where + ".property must be \"pitch\" or \"volume\"");
            mixer->Expose(e["name"].get<std::string>(), *group,
                          property == "pitch" ? MixerProperty::Pitch : MixerProperty::Volume);
        }
    }
    return mixer;
}

}  // namespace Engine
