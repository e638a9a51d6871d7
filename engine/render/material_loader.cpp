/*
 * Teaches the resource store to turn a JSON file into a Material. The loader parses the text,
 * fetches textures through the same store, names the material after its file and registers it for
 * lookup by name.
 */
#include "engine/render/material_loader.h"

#include <stdexcept>

#include "engine/core/texture.h"
#include "engine/render/material.h"
#include "engine/resources/resources.h"

namespace Engine {

void RegisterMaterialResourceLoader() {
    Resources::RegisterLoader<Material>(
        {".json"},
        [](const ResourceFile& file) -> std::unique_ptr<Asset> {
            auto loadTexture = [](const std::string& path, void*) -> const Texture* {
                return Resources::Load<Texture>(path);
            };
            std::unique_ptr<Material> m;
            try {
                // A ResourceError, such as one from a texture load, passes on unchanged instead of
                // being wrapped again under this material's path.
                m = ParseMaterialJson(file.Text(), file.filePath, loadTexture);
            } catch (const ResourceError&) {
                throw;
            } catch (const std::runtime_error& e) {
                // The message already starts with the file name.
                const std::string what = e.what();
                const std::string prefix = file.filePath + ": ";
                // The prefix is cut only when it stands at the very start, so the path is not
                // given twice.
                throw ResourceError(file.filePath,
                                    what.rfind(prefix, 0) == 0 ? what.substr(prefix.size()) : what);
            }
            const size_t slash = file.resourcePath.find_last_of('/');
            // The name must be set before AddShared, which looks for an existing entry by name.
            m->SetName(slash == std::string::npos ? file.resourcePath : file.resourcePath.substr(slash + 1));
            MaterialLibrary::AddShared(*m);
            return m;
        },
        {}, "Material");
    Resources::WarnWhenMissing(typeid(Material));
}

}  // namespace Engine
