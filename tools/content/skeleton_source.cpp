/*
 * Turns the skeleton entries of the content folder into output files, an atlas image and a JSON
 * text for each entry. An entry is checked, its colours are gathered into a look, and the chosen
 * recipe draws into a fresh rig, from which both files are then written.
 */
#include "tools/content/skeleton_source.h"

#include <set>

#include "tools/content/skeleton_recipes.h"
#include "tools/content/source_fields.h"
#include "tools/content/source_files.h"

namespace Tolvar::Tools {

const std::vector<std::string>& SkeletonRecipeNames() {
    static const std::vector<std::string> names = {"hand", "starBadge", "sparkles", "monsterTruck", "dust"};
    return names;
}

void BuildSkeletons(const std::filesystem::path& contentDir, OutputFolder& out) {
    // Lives across all source files, so a name repeated in another file is caught before it can
    // write to the same output paths.
    std::set<std::string> names;
    for (const SourceFile& src : ListSources(contentDir, "skeletons")) {
        SourceFields root = SourceFields::Load(src.path.string(), src.displayName);
        for (SourceFields& f : root.List("skeletons")) {
            const std::string name = f.String("name");
            if (!OutputFolder::IsSafeName(name) || name.find('.') != std::string::npos)
                f.Fail("name", "'" + name + "' must be letters, digits, '_' or '-'");
            if (!names.insert(name).second)
                f.Fail("name", "skeleton '" + name + "' is defined twice");
            // "sparkles" has no test below and is taken by the last else, so a recipe added to the
            // list without its own branch would be rigged as sparkles.
            const std::string recipe = f.Choice("recipe", SkeletonRecipeNames());
            SkeletonLook look;
            look.color = f.ColorValue("color", Engine::Color::White());
            look.outline = f.ColorValue("outline", Engine::Color{0.17f, 0.21f, 0.31f, 1});
            look.accent = f.ColorValue("accent", Engine::Color::White());
            f.Finish();
            // The rig gets the same path the atlas is written to, without ".png"; change both
            // together.
            SkeletonRig rig("Skeletons/" + name + "Atlas");
            if (recipe == "hand")
                RigHand(rig, look);
            else if (recipe == "starBadge")
                RigStarBadge(rig, look);
            else if (recipe == "monsterTruck")
                RigMonsterTruck(rig, look);
            else if (recipe == "dust")
                RigDust(rig, look);
            else
                RigSparkles(rig, look);
            out.Write("Skeletons/" + name + "Atlas.png", rig.AtlasPng());
            out.Write("Skeletons/" + name + ".json", rig.Json().dump(1) + "\n");
        }
        root.Finish();
    }
}

}  // namespace Tolvar::Tools
