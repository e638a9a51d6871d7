/*
 * Turns the framework's start-up sources into the files it loads: a fully written YAML
 * configuration, JSON data assets and the audio mixer's JSON. Values are pulled through
 * SourceFields, and Finish is called on a section once its keys have been asked for. The
 * configuration is emitted by nested callbacks writing to one shared emitter, while assets and
 * mixer groups are gathered as JSON values. Both entry points do nothing when their source file is
 * absent.
 */
#include "tools/content/settings_source.h"

#include <yaml-cpp/yaml.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "tools/content/source_fields.h"

namespace Tolvar::Tools {

using nlohmann::json;

namespace {

// Widening a float exposes its rounding error: 0.1f would be written as 0.10000000149. Rounding to
// four decimals as a double gives 0.1 again.
double Tidy(float v) {
    return std::round(static_cast<double>(v) * 1e4) / 1e4;
}

// A section of the configuration: each key optional, written out in full so the file says every
// value the framework will use.
template <class Read>
void Section(SourceFields& f, const std::string& key, YAML::Emitter& e, Read&& read) {
    // The map is opened and closed here, so `read` must emit only whole key and value pairs.
    e << YAML::Key << key << YAML::Value << YAML::BeginMap;
    if (f.Has(key)) {
        SourceFields s = f.Child(key);
        read(&s);
        s.Finish();
    } else {
        // A null source tells the callback to write its defaults, so every callback must cope with
        // null.
        read(static_cast<SourceFields*>(nullptr));
    }
    e << YAML::EndMap;
}

void Choice(SourceFields* s, const std::string& key, const std::vector<std::string>& words,
            YAML::Emitter& e) {
    // The first word is the default, so the order of the list matters and it must not be empty.
    e << YAML::Key << key << YAML::Value << (s ? s->Choice(key, words, words[0]) : words[0]);
}

void Names(SourceFields* s, const std::string& key, YAML::Emitter& e) {
    std::vector<std::string> names;
    // A missing section or key still writes an empty list.
    if (s && s->Has(key)) {
        names = s->Strings(key);
        std::set<std::string> seen;
        // The index goes into the reported key, so a repeat in third place is shown as
        // achievements[2].
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i].empty() || !seen.insert(names[i]).second)
                s->Fail(key + "[" + std::to_string(i) + "]", "empty or listed twice");
    }
    e << YAML::Key << key << YAML::Value << YAML::Flow << YAML::BeginSeq;
    for (const std::string& n : names) e << n;
    e << YAML::EndSeq;
}

std::string Configuration(SourceFields& c) {
    YAML::Emitter e;
    e << YAML::BeginMap;
    const std::vector<std::string> display = {"None", "Display"};
    Section(c, "ad", e, [&](SourceFields* ad) {
        for (const char* placement : {"interstitial", "incentivized", "banner"}) {
            // Only the banner can be tied to a game state; the other two placements are just on or
            // off. "None" leads both lists and is thereby the default.
            const bool banner = std::string(placement) == "banner";
            const std::vector<std::string> words =
                banner ? std::vector<std::string>{"None", "OnStart", "OnMenuState", "OnGameState",
                                                  "OnFinishState"}
                       : display;
            if (ad) {
                Section(*ad, placement, e, [&](SourceFields* p) { Choice(p, "display", words, e); });
            } else {
                // Section needs a real parent to look in, so without an `ad` section the same map
                // is written by hand; keep the two shapes alike.
                e << YAML::Key << placement << YAML::Value << YAML::BeginMap;
                Choice(nullptr, "display", words, e);
                e << YAML::EndMap;
            }
        }
    });
    Section(c, "data", e, [&](SourceFields* d) {
        const std::string index = d ? d->String("index", "") : "";
        // Forced quotes keep an empty or number-like index a string when the file is read back.
        e << YAML::Key << "index" << YAML::Value << YAML::DoubleQuoted << index;
    });
    Section(c, "audio", e, [&](SourceFields* a) {
        for (const char* sw : {"sound", "music"}) {
            bool on = true;
            if (a && a->Has(sw)) {
                SourceFields s = a->Child(sw);
                on = s.Bool("isEnableByDefault", true);
                s.Finish();
            }
            e << YAML::Key << sw << YAML::Value << YAML::BeginMap << YAML::Key << "isEnableByDefault"
              << YAML::Value << on << YAML::EndMap;
        }
    });
    Section(c, "services", e, [&](SourceFields* s) {
        Names(s, "leaderboards", e);
        Names(s, "achievements", e);
    });
    Section(c, "purchases", e, [&](SourceFields* p) { Names(p, "products", e); });
    e << YAML::EndMap;
    // Must come after all the sections, since each one asks `c` for its key.
    c.Finish();
    return std::string(e.c_str()) + "\n";
}

// A free-form field value of a data asset, for records whose fields the tool does not know.
json ToJson(const YAML::Node& n, const SourceFields& f, const std::string& key) {
    // Recurses through maps and lists, extending `key` into a path such as items[2].name so that
    // Fail can point at the exact value.
    if (n.IsMap()) {
        json o = json::object();
        for (const auto& kv : n) o[kv.first.Scalar()] = ToJson(kv.second, f, key + "." + kv.first.Scalar());
        return o;
    }
    if (n.IsSequence()) {
        json a = json::array();
        for (size_t i = 0; i < n.size(); ++i)
            a.push_back(ToJson(n[i], f, key + "[" + std::to_string(i) + "]"));
        return a;
    }
    // Reached by a key with nothing after it, or by an explicit null.
    if (!n.IsScalar())
        f.Fail(key, "expected a value");
    const std::string s = n.Scalar();
    // yaml-cpp gives quoted scalars the tag "!", so "12" in quotes stays text while a bare 12
    // becomes a number.
    if (n.Tag() == "!")  // quoted: always text
        return s;
    // Only these exact lower-case words become booleans; yes or True stay text.
    if (s == "true" || s == "false")
        return s == "true";
    // A number counts only if the whole text is used up. For 1.5 the integer parse stops after one
    // character and the second parse yields 1.5; "3 apples" fails both and stays text. Parse
    // exceptions also end as text. A bare 007 becomes 7, so such codes need quotes.
    try {
        size_t used = 0;
        const long long i = std::stoll(s, &used);
        if (used == s.size())
            return i;
        const double d = std::stod(s, &used);
        if (used == s.size() && std::isfinite(d))
            return d;
    } catch (const std::exception&) {
    }
    return s;
}

}  // namespace

json DataAssetJson(const std::string& type, SourceFields& fields) {
    json j = {{"$type", type}};
    for (const std::string& key : fields.Keys()) {
        // A field of this name would overwrite the class set above.
        if (key == "$type")
            fields.Fail(key, "the class is given by the kind of the asset");
        j[key] = ToJson(fields.Raw(key), fields, key);
    }
    fields.Finish();
    return j;
}

void BuildSettings(const std::filesystem::path& contentDir, OutputFolder& out) {
    const std::filesystem::path p = contentDir / "settings.yaml";
    if (!std::filesystem::exists(p))
        return;
    SourceFields root = SourceFields::Load(p.string(), "settings.yaml");
    // Asked for without a Has test, unlike the optional `assets`.
    SourceFields configuration = root.Child("configuration");
    out.Write("Settings/settings.yaml", Configuration(configuration));
    std::set<std::string> names;
    if (root.Has("assets"))
        for (SourceFields& a : root.List("assets")) {
            const std::string name = a.String("name");
            // The name becomes a file name. "settings" is reserved because Settings/settings.yaml,
            // written above, has the same stem.
            if (!OutputFolder::IsSafeName(name) || name == "settings" || name == "config.serialization" ||
                name == "build")
                a.Fail("name", "'" + name +
                                   "' must be a free resource name under Settings/ (letters, digits, '.', "
                                   "'_', '-')");
            if (!names.insert(name).second)
                a.Fail("name", "asset " + name + " is listed twice");
            const std::string type = a.String("type");
            // Requires a namespace and a class after it: "Application" and "Tolvar." both fail. An
            // empty type is caught by the first test, so back() is never called on it.
            if (type.find('.') == std::string::npos || type.back() == '.')
                a.Fail("type", "expected a full class name such as Tolvar.Settings.Application.Application");
            json j = {{"$type", type}};
            if (a.Has("fields")) {
                // The record's own fields; the framework's loader checks them strictly.
                SourceFields fields = a.Child("fields");
                for (const std::string& key : fields.Keys()) {
                    if (key == "$type")
                        fields.Fail(key, "the class is given by 'type'");
                    j[key] = ToJson(fields.Raw(key), fields, key);
                }
                fields.Finish();
            }
            // Finishing before the write means an asset with a mistake is not written, though
            // earlier ones already are.
            a.Finish();
            out.Write("Settings/" + name + ".json", j.dump(2) + "\n");
        }
    root.Finish();
}

void BuildMixer(const std::filesystem::path& contentDir, OutputFolder& out) {
    const std::filesystem::path p = contentDir / "mixer.yaml";
    if (!std::filesystem::exists(p))
        return;
    SourceFields root = SourceFields::Load(p.string(), "mixer.yaml");
    json groups = json::array();
    std::set<std::string> names;
    // Source order matters: a group can only name a parent listed before it, which rules out
    // cycles and leaves a single tree under the first group.
    for (SourceFields& g : root.List("groups")) {
        const std::string name = g.String("name");
        // Stricter than asset names, which may contain dots.
        if (!OutputFolder::IsSafeName(name) || name.find('.') != std::string::npos)
            g.Fail("name", "'" + name + "' must be letters, digits, '_' or '-'");
        if (!names.insert(name).second)
            g.Fail("name", "group " + name + " is listed twice");
        json j = {{"name", name}};
        if (groups.empty()) {
            if (g.Has("parent"))
                g.Fail("parent", "the first group is the master and has no parent");
        } else {
            const std::string parent = g.String("parent", groups[0]["name"].get<std::string>());
            // The group's own name is already in the set by now, so naming itself as parent needs
            // the separate test.
            if (!names.count(parent) || parent == name)
                g.Fail("parent", "no earlier group named " + parent);
            j["parent"] = parent;
        }
        const float volume = g.Float("volume", 0);
        if (volume < -80 || volume > 20)
            g.Fail("volume", "decibels between -80 and 20");
        const float pitch = g.Float("pitch", 1);
        // The negated test refuses NaN as well as zero and negative values.
        if (!(pitch > 0) || pitch > 10)
            g.Fail("pitch", "a multiplier in (0, 10]");
        j["volume"] = Tidy(volume);
        j["pitch"] = Tidy(pitch);
        g.Finish();
        groups.push_back(std::move(j));
    }
    if (groups.empty())
        root.Fail("groups", "needs at least the master group");
    json exposed = json::array();
    // Kept apart from the group names, so an exposed parameter may share a name with a group.
    std::set<std::string> exposedNames;
    if (root.Has("exposed"))
        for (SourceFields& x : root.List("exposed")) {
            const std::string name = x.String("name");
            if (name.empty() || !exposedNames.insert(name).second)
                x.Fail("name", "empty or listed twice");
            const std::string group = x.String("group");
            // All groups have been read by this point, so their order does not matter here.
            if (!names.count(group))
                x.Fail("group", "no group named " + group);
            const std::string property = x.Choice("property", {"pitch", "volume"});
            x.Finish();
            exposed.push_back({{"name", name}, {"group", group}, {"property", property}});
        }
    root.Finish();
    // Written last, after the whole source has been checked, so a mistake anywhere in it leaves no
    // mixer output.
    out.Write("Audio/Mixer.json", json{{"groups", groups}, {"exposed", exposed}}.dump(2) + "\n");
}

}  // namespace Tolvar::Tools
