/*
 * Converts the fonts, colour schemes and materials of the content folder into resources. Fonts are
 * checked and copied byte for byte, while schemes and materials are read field by field into JSON,
 * with numbers rounded on the way. The three builders are independent of each other and share only
 * the small helpers and the output folder. Each names its output after the source's name or file
 * stem, except the store scheme, which has a fixed path.
 */
#include "tools/content/data_sources.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>

#include "tools/content/source_fields.h"
#include "tools/content/source_files.h"

namespace Tolvar::Tools {

using nlohmann::json;

namespace {

// Rounded so the JSON reads like what was written ("0.5", not "0.50000001").
double Tidy(float v) {
    // The rounding is done in double because a float would bring the stray digits back: 0.1f
    // widens to 0.100000001, is scaled and rounded to 10000, and divides back to 0.1.
    return std::round(static_cast<double>(v) * 1e5) / 1e5;
}

// Schemes store a colour as an object with named channels; materials use an array instead, so this
// helper does not fit there.
json ColorJson(Engine::Color c) {
    return {{"r", Tidy(c.r)}, {"g", Tidy(c.g)}, {"b", Tidy(c.b)}, {"a", Tidy(c.a)}};
}

// Compares text only, so both paths must be resolved beforehand. The check for a slash right after
// the prefix keeps /usr/share/fonts-extra/a.ttf from counting as inside /usr/share/fonts, and the
// size check excludes the folder itself.
bool Inside(const std::filesystem::path& file, const std::filesystem::path& folder) {
    const std::string f = file.string(), d = folder.string();
    return f.size() > d.size() && f.compare(0, d.size(), d) == 0 && f[d.size()] == '/';
}

}  // namespace

void BuildFonts(const std::filesystem::path& contentDir, OutputFolder& out) {
    const std::filesystem::path sourcePath = contentDir / "fonts.yaml";
    if (!std::filesystem::exists(sourcePath))
        return;
    SourceFields root = SourceFields::Load(sourcePath.string(), "fonts.yaml");
    std::set<std::string> names;
    for (SourceFields& f : root.List("fonts")) {
        const std::string name = f.String("name");
        // The name becomes the output's file stem and the extension is added later, so a dot is
        // refused here.
        if (!OutputFolder::IsSafeName(name) || name.find('.') != std::string::npos)
            f.Fail("name", "'" + name + "' must be letters, digits, '_' or '-'");
        // Uniqueness goes by name alone: a .ttf and an .otf font may not share one, although their
        // output files would differ.
        if (!names.insert(name).second)
            f.Fail("name", "font '" + name + "' is listed twice");
        const std::string source = f.String("source");
        f.Finish();
        // Fonts come only from the system font folder or from content/ itself, so a source file
        // cannot pull arbitrary files of the machine into the game's resources.
        std::error_code ec;
        // A relative source is taken from the content folder, not the working directory. Resolving
        // removes ".." and follows links, so a link is judged by where it points.
        const std::filesystem::path resolved = std::filesystem::weakly_canonical(
            std::filesystem::path(source).is_absolute() ? std::filesystem::path(source) : contentDir / source,
            ec);
        const std::filesystem::path content = std::filesystem::weakly_canonical(contentDir, ec);
        if (ec || !(Inside(resolved, "/usr/share/fonts") || Inside(resolved, content)))
            f.Fail("source", "'" + source + "' must lie under /usr/share/fonts or the content folder");
        // Taken from the resolved path and compared case-sensitively, so a file ending in .TTF is
        // refused.
        const std::string ext = resolved.extension().string();
        if (ext != ".ttf" && ext != ".otf")
            f.Fail("source", "'" + source + "' is not a .ttf or .otf font");
        std::ifstream in(resolved, std::ios::binary);
        if (!in)
            f.Fail("source", "'" + source + "' cannot be read (is fonts-dejavu-core installed?)");
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
        out.Write("Fonts/" + name + ext, bytes);
    }
    root.Finish();
}

namespace {

// Game schemes and the store scheme share this reader and so have the same fields. Neither the
// colours, the intensity nor the direction is given a default here.
json ReadScheme(SourceFields& f) {
    json j;
    for (const char* key : {"skyColor", "equatorColor", "groundColor", "directionalLightColor"})
        j[key] = ColorJson(f.ColorValue(key));
    const float intensity = f.Float("directionalIntensity");
    if (intensity < 0 || intensity > 8)
        f.Fail("directionalIntensity", "must be between 0 and 8");
    j["directionalIntensity"] = Tidy(intensity);
    const Engine::Vector3 d = f.Vector("lightDirection");
    j["lightDirection"] = {{"x", Tidy(d.x)}, {"y", Tidy(d.y)}, {"z", Tidy(d.z)}};
    for (const char* key :
         {"fogColor", "platformsColor", "treesEnvironmentColor", "rocksEnvironmentColor", "backgroundColor"})
        j[key] = ColorJson(f.ColorValue(key));
    f.Finish();
    return j;
}

}  // namespace

void BuildSchemes(const std::filesystem::path& contentDir, OutputFolder& out) {
    for (const SourceFile& src : ListSources(contentDir, "schemes/game")) {
        SourceFields f = SourceFields::Load(src.path.string(), src.displayName);
        out.Write("Schemes/Game/" + src.stem + ".json", ReadScheme(f).dump(2) + "\n");
    }
    const std::filesystem::path store = contentDir / "schemes/store.yaml";
    if (std::filesystem::exists(store)) {
        SourceFields f = SourceFields::Load(store.string(), "schemes/store.yaml");
        out.Write("Schemes/scheme.store.json", ReadScheme(f).dump(2) + "\n");
    }
}

void BuildMaterials(const std::filesystem::path& contentDir, OutputFolder& out) {
    for (const SourceFile& src : ListSources(contentDir, "materials")) {
        SourceFields f = SourceFields::Load(src.path.string(), src.displayName);
        json j;
        // A physic material (friction of a collider's surface) instead of a drawing one, written to
        // PhysicMaterials/ so the drawing materials' folder holds only those.
        if (f.Has("physic")) {
            // This branch ends the file's handling: it finishes both levels of fields, writes its
            // own output and moves on, so none of the drawing keys below is read for a physic
            // material.
            SourceFields p = f.Child("physic");
            j["dynamicFriction"] = Tidy(p.Float("dynamicFriction", 0.6f));
            j["staticFriction"] = Tidy(p.Float("staticFriction", 0.6f));
            j["frictionCombine"] =
                p.Choice("frictionCombine", {"Average", "Minimum", "Multiply", "Maximum"}, "Average");
            if (j["dynamicFriction"].get<float>() < 0 || j["staticFriction"].get<float>() < 0)
                p.Fail("dynamicFriction", "friction must not be negative");
            p.Finish();
            f.Finish();
            out.Write("PhysicMaterials/" + src.stem + ".json", j.dump(2) + "\n");
            continue;
        }
        // A material that sets none of these four becomes Lit, opaque, queue 2000 and
        // single-sided.
        j["shader"] = f.Choice("shader", {"Lit", "Unlit", "Particles", "Sprite"}, "Lit");
        j["blend"] = f.Choice("blend", {"opaque", "alpha", "additive"}, "opaque");
        j["renderQueue"] = f.Int("renderQueue", 2000);
        j["doubleSided"] = f.Bool("doubleSided", false);
        json colors = json::object(), floats = json::object(), textures = json::object();
        // Reads an optional sub-mapping whose keys are free names chosen by the source. When it is
        // missing, the matching object stays empty and is still written as {}, so the output has
        // all three sections either way.
        auto section = [&](const char* key, auto&& read) {
            if (!f.Has(key))
                return;
            SourceFields s = f.Child(key);
            read(s);
            s.Finish();
        };
        section("colors", [&](SourceFields& s) {
            // The engine's material reader takes colours as [r, g, b, a].
            for (const std::string& name : s.Keys()) {
                const Engine::Color c = s.ColorValue(name);
                colors[name] = {Tidy(c.r), Tidy(c.g), Tidy(c.b), Tidy(c.a)};
            }
        });
        section("floats", [&](SourceFields& s) {
            for (const std::string& name : s.Keys()) floats[name] = Tidy(s.Float(name));
        });
        section("textures", [&](SourceFields& s) {
            for (const std::string& name : s.Keys()) {
                const std::string path = s.String(name);
                // An empty path skips the check and is written as it stands. Other paths are
                // checked only for their form; whether the texture exists is not looked at here.
                if (!path.empty() && !OutputFolder::IsSafeRelativePath(path))
                    s.Fail(name, "'" + path + "' must be a resource path such as \"Textures/road\"");
                textures[name] = path;
            }
        });
        f.Finish();
        j["colors"] = colors;
        j["floats"] = floats;
        j["textures"] = textures;
        out.Write("Materials/" + src.stem + ".json", j.dump(2) + "\n");
    }
}

}  // namespace Tolvar::Tools
