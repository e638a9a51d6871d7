#include "tools/content/content_builder.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "tools/content/block_source.h"
#include "tools/content/data_sources.h"
#include "tools/content/model_source.h"
#include "tools/content/output_folder.h"
#include "tools/content/sound_source.h"
#include "tools/content/sprite_source.h"

namespace Tolvar::Tools {

namespace {

constexpr const char* kManifest = "content.manifest";

// Resources written by the previous run, so one whose source went away can be removed. Only
// names listed there are ever deleted, and only inside the folder.
std::vector<std::string> ReadManifest(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::ifstream in(folder / kManifest);
    for (std::string line; std::getline(in, line);)
        if (OutputFolder::IsSafeRelativePath(line))
            names.push_back(line);
    return names;
}

void RemoveStale(const OutputFolder& out, const std::vector<std::string>& previous, bool quiet) {
    std::vector<std::string> now = out.Written();
    std::sort(now.begin(), now.end());
    for (const std::string& name : previous) {
        if (std::binary_search(now.begin(), now.end(), name))
            continue;
        std::error_code ec;
        if (std::filesystem::remove(out.Root() / name, ec) && !quiet)
            std::printf("content: removed %s\n", name.c_str());
    }
    std::ofstream manifest(out.Root() / kManifest, std::ios::trunc);
    for (const std::string& name : now) manifest << name << "\n";
}

}  // namespace

size_t BuildContent(const BuildOptions& options) {
    const std::vector<std::string> previous = ReadManifest(options.outputDir);
    OutputFolder out(options.outputDir, options.quiet);
    const ModelCatalogue models = BuildModels(options.contentDir, out);
    BuildSprites(options.contentDir, out);
    BuildSounds(options.contentDir, out);
    BuildFonts(options.contentDir, out);
    BuildSchemes(options.contentDir, out);
    BuildMaterials(options.contentDir, out);
    BuildBlocks(options.contentDir, models, out);
    RemoveStale(out, previous, options.quiet);
    return out.Written().size();
}

}  // namespace Tolvar::Tools
