/*
 * Turns each YAML source in the sounds folder into audio files. For every entry the shared fields
 * are read first, the recipe then reads its own, and Finish rejects whatever is left before
 * anything is encoded or written. One set of names serves effects, music and all source files, so
 * a name can be used only once in a run.
 */
#include "tools/content/sound_source.h"

#include <set>

#include "tools/content/sound_recipes.h"
#include "tools/content/source_files.h"

namespace Tolvar::Tools {

namespace {
std::string ReadName(SourceFields& f, std::set<std::string>& names) {
    const std::string name = f.String("name");
    if (!OutputFolder::IsSafeName(name) || name.find('.') != std::string::npos)
        f.Fail("name", "'" + name + "' must be letters, digits, '_' or '-'");
    // insert reports false for a name already in the set, so checking and registering are one
    // step.
    if (!names.insert(name).second)
        f.Fail("name", "sound '" + name + "' is defined twice");
    return name;
}

float ReadVolume(SourceFields& f) {
    const float v = f.Float("volume", 0.8f);
    // Zero is refused and 1 is accepted. An absent field gives 0.8, which passes.
    if (!(v > 0 && v <= 1))
        f.Fail("volume", "must be in (0, 1]");
    return v;
}
}  // namespace

void BuildSounds(const std::filesystem::path& contentDir, OutputFolder& out) {
    std::set<std::string> names;
    for (const SourceFile& src : ListSources(contentDir, "sounds")) {
        SourceFields root = SourceFields::Load(src.path.string(), src.displayName);
        if (root.Has("sounds")) {
            for (SourceFields& f : root.List("sounds")) {
                const std::string name = ReadName(f, names);
                const std::string kind = f.Choice("kind", EffectKinds());
                const float volume = ReadVolume(f);
                Samples s = SynthesizeEffect(kind, f);
                // Must follow the synthesis: the recipe marks its fields as used by reading them,
                // and any earlier they would count as unknown.
                f.Finish();
                Normalize(s, volume);
                // Loops must start and end at full level; one-shots fade out.
                if (!IsLoopKind(kind))
                    FadeEnds(s, 0.004);
                out.Write("Audio/" + name + ".wav", EncodeWav(s));
            }
        }
        if (root.Has("music")) {
            for (SourceFields& f : root.List("music")) {
                const std::string name = ReadName(f, names);
                const float volume = ReadVolume(f);
                const float quality = f.Float("quality", 0.4f);
                if (quality < -0.1f || quality > 1.0f)
                    f.Fail("quality", "must be between -0.1 and 1");
                Samples s = SynthesizeMusic(f);
                f.Finish();
                Normalize(s, volume);
                out.Write("Audio/" + name + ".ogg", EncodeOgg(s, quality));
            }
        }
        // An empty list still counts as present, so a file with only an empty sounds list passes
        // and produces nothing.
        if (!root.Has("sounds") && !root.Has("music"))
            root.Fail("sounds", "missing required field (or 'music')");
        root.Finish();
    }
}

}  // namespace Tolvar::Tools
