#include "tools/block_viewer/resource_overlay.h"

#include <unistd.h>

#include <fstream>
#include <typeindex>

#include "engine/resources/resources.h"
#include "framework/managers/prefab_template.h"
#include "framework/serialization/poolable_block.h"

namespace Tolvar::Tools {

namespace fs = std::filesystem;

namespace {

void LinkTree(const fs::path& from, const fs::path& to) {
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(from)) {
        const fs::path target = to / fs::relative(e.path(), from);
        if (e.is_directory())
            fs::create_directories(target);
        else if (e.is_regular_file())
            fs::create_symlink(fs::absolute(e.path()), target);
    }
}

}  // namespace

bool ResourceOverlay::HasBlockTemplate() {
    RegisterTemplateLoader();
    for (const PrefabTemplate* t : Engine::Resources::LoadAll<PrefabTemplate>("Prefabs"))
        for (const TemplateComponent& c : t->Root().components)
            if (c.kind && c.kind->type == std::type_index(typeid(PoolableBlock)))
                return true;
    return false;
}

ResourceOverlay::ResourceOverlay(const fs::path& resources) : folder(resources) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        throw ViewerError("resource folder " + folder.string() + " does not exist");
    Engine::Resources::SetRoot(folder.string());
    if (HasBlockTemplate())
        return;

    mirror = fs::temp_directory_path() / ("tolvar-block-viewer-" + std::to_string(::getpid()));
    fs::remove_all(mirror, ec);
    try {
        fs::create_directories(mirror);
        LinkTree(folder, mirror);
        fs::create_directories((mirror / blockTemplatePath).parent_path());
        std::ofstream(mirror / blockTemplatePath, std::ios::binary) << blockTemplate;
    } catch (const fs::filesystem_error& e) {
        fs::remove_all(mirror, ec);
        throw ViewerError(std::string("cannot mirror the resource folder: ") + e.what());
    }
    Engine::Resources::SetRoot(mirror.string());
}

ResourceOverlay::~ResourceOverlay() {
    if (mirror.empty())
        return;
    // Loaded assets stay valid (they were read already); only later loads would miss the files.
    std::error_code ec;
    fs::remove_all(mirror, ec);
}

std::string ResourceOverlay::Explain(const std::string& message) const {
    if (mirror.empty())
        return message;
    std::string out = message;
    const std::string from = mirror.string(), to = folder.string();
    for (size_t at = out.find(from); at != std::string::npos; at = out.find(from, at + to.size()))
        out.replace(at, from.size(), to);
    return out;
}

}  // namespace Tolvar::Tools
