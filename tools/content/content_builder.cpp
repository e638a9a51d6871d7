/*
 * Runs the whole content build: checks the layout of the source folder, runs one builder per kind
 * of resource into a shared output folder, then deletes what the last run wrote and this one did
 * not. The output folder object records the written names, and the manifest carries that list from
 * one run to the next. A bad source throws and ends the build at that point, before the clean-up.
 */
#include "tools/content/content_builder.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>

#include "tools/content/block_source.h"
#include "tools/content/content_error.h"
#include "tools/content/data_sources.h"
#include "tools/content/level_source.h"
#include "tools/content/model_source.h"
#include "tools/content/output_folder.h"
#include "tools/content/pipeline_source.h"
#include "tools/content/service_settings_source.h"
#include "tools/content/settings_source.h"
#include "tools/content/skeleton_source.h"
#include "tools/content/sound_source.h"
#include "tools/content/sprite_source.h"
#include "tools/content/template_source.h"

namespace Tolvar::Tools {

namespace {

constexpr const char* kManifest = "content.manifest";

// Resources written by the previous run, so one whose source went away can be removed. Only
// names listed there are ever deleted, and only inside the folder.
std::vector<std::string> ReadManifest(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::ifstream in(folder / kManifest);
    // On a first run there is no manifest, so the loop ends at once and nothing counts as stale.
    for (std::string line; std::getline(in, line);)
        if (OutputFolder::IsSafeRelativePath(line))
            names.push_back(line);
    return names;
}

// If the last run wrote a and b and this one wrote b and c, then a is deleted and the new manifest
// lists b and c. The list is sorted because the binary search needs it, which also keeps the
// manifest's order steady.
void RemoveStale(const OutputFolder& out, const std::vector<std::string>& previous, bool quiet) {
    std::vector<std::string> now = out.Written();
    std::sort(now.begin(), now.end());
    for (const std::string& name : previous) {
        if (std::binary_search(now.begin(), now.end(), name))
            continue;
        std::error_code ec;
        // With the error code, remove does not throw, and it returns false for a file that is
        // already gone, so only real deletions are printed.
        if (std::filesystem::remove(out.Root() / name, ec) && !quiet)
            std::printf("content: removed %s\n", name.c_str());
    }
    std::ofstream manifest(out.Root() / kManifest, std::ios::trunc);
    for (const std::string& name : now) manifest << name << "\n";
}

// Every entry of the content folder must be one the builder reads, so a misplaced or misnamed
// source is reported instead of silently left out of the game.
void CheckLayout(const std::filesystem::path& contentDir) {
    if (!std::filesystem::is_directory(contentDir))
        throw ContentError(contentDir.string(), "", "the content folder does not exist");
    // These names are repeated in the error text below; change both when a builder gains a folder
    // or file.
    const std::set<std::string> folders = {"models",  "sprites",   "skeletons", "sounds",
                                           "schemes", "materials", "blocks",    "levels",
                                           "parts",   "pipelines", "services"};
    const std::set<std::string> files = {"cars.yaml",    "fonts.yaml",         "mixer.yaml",
                                         "prefabs.yaml", "serialization.yaml", "settings.yaml"};
    for (const auto& e : std::filesystem::directory_iterator(contentDir)) {
        const std::string name = e.path().filename().string();
        if (name.front() == '.')
            continue;
        // Folders and files are checked against separate lists, so a folder called cars.yaml is
        // refused as well.
        if (e.is_directory() ? folders.count(name) : files.count(name))
            continue;
        throw ContentError(
            e.is_directory() ? name + "/" : name, "",
            "no part of the builder reads this; expected the folders models, sprites, skeletons, sounds, "
            "schemes, materials, blocks, levels, parts, pipelines, services and the files "
            "cars.yaml, fonts.yaml, mixer.yaml, prefabs.yaml, serialization.yaml, settings.yaml");
    }
    const std::filesystem::path schemes = contentDir / "schemes";
    if (std::filesystem::is_directory(schemes))
        for (const auto& e : std::filesystem::directory_iterator(schemes)) {
            const std::string name = e.path().filename().string();
            // Hidden entries are skipped as at the top level, and the type counts too: game must
            // be a folder and store.yaml must not be one.
            if (name.front() == '.' || (e.is_directory() && name == "game") ||
                (!e.is_directory() && name == "store.yaml"))
                continue;
            throw ContentError("schemes/" + name, "", "schemes/ holds game/<name>.yaml and store.yaml only");
        }
}

}  // namespace

// The order matters in places: blocks need the model catalogue and levels need the block
// catalogue. The old manifest is read up front because RemoveStale overwrites it, and RemoveStale
// runs last because only then is the list of written names complete.
size_t BuildContent(const BuildOptions& options) {
    CheckLayout(options.contentDir);
    const std::vector<std::string> previous = ReadManifest(options.outputDir);
    OutputFolder out(options.outputDir, options.quiet);
    const ModelCatalogue models = BuildModels(options.contentDir, out);
    BuildSprites(options.contentDir, out);
    BuildSkeletons(options.contentDir, out);
    BuildSounds(options.contentDir, out);
    BuildFonts(options.contentDir, out);
    BuildSchemes(options.contentDir, out);
    BuildMaterials(options.contentDir, out);
    const BlockCatalogue blocks = BuildBlocks(options.contentDir, models, out);
    BuildLevels(options.contentDir, blocks, out);
    BuildTemplates(options.contentDir, out);
    BuildSettings(options.contentDir, out);
    BuildMixer(options.contentDir, out);
    BuildPipelines(options.contentDir, out);
    BuildServiceSettings(options.contentDir, out);
    RemoveStale(out, previous, options.quiet);
    return out.Written().size();
}

}  // namespace Tolvar::Tools
