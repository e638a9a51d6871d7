/*
 * Lists the YAML files directly inside one content folder and checks their names. Subfolders and
 * dot files are skipped, while another extension or an unsuitable name throws, so a stray file
 * stops the listing instead of being ignored.
 */
#include "tools/content/source_files.h"

#include <algorithm>

#include "tools/content/content_error.h"
#include "tools/content/output_folder.h"

namespace Tolvar::Tools {

std::vector<SourceFile> ListSources(const std::filesystem::path& contentDir, const std::string& folder) {
    std::vector<SourceFile> out;
    const std::filesystem::path dir = contentDir / folder;
    // A missing folder simply means there are no sources of that kind.
    if (!std::filesystem::is_directory(dir))
        return out;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file())
            continue;
        const std::filesystem::path p = entry.path();
        const std::string display = folder + "/" + p.filename().string();
        if (p.filename().string().front() == '.')
            continue;  // editor swap files and the like
        if (p.extension() != ".yaml")
            throw ContentError(display, "", "only .yaml sources belong in " + folder + "/");
        const std::string stem = p.stem().string();
        // For a.b.yaml the stem is a.b, which is refused for its dot.
        if (!OutputFolder::IsSafeName(stem) || stem.find('.') != std::string::npos)
            throw ContentError(display, "", "file name must be letters, digits, '_' or '-'");
        out.push_back({p, display, stem});
    }
    // Directory order is unspecified. Accepted files share one extension, so their stems are
    // unique and fix the order alone.
    std::sort(out.begin(), out.end(),
              [](const SourceFile& a, const SourceFile& b) { return a.stem < b.stem; });
    return out;
}

}  // namespace Tolvar::Tools
