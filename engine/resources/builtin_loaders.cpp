// The loaders the engine brings: text, PNG textures, sprites and .glb meshes.
#include "engine/core/mesh.h"
#include "engine/core/texture.h"
#include "engine/resources/glb.h"
#include "engine/resources/image_codec.h"
#include "engine/resources/resources.h"
#include "engine/resources/sprite_loader.h"
#include "engine/resources/text_asset.h"

namespace Engine {

// A registration fills one of two loader slots and passes {} for the other: the first slot returns
// a single asset, the second a list, for files that can hold several. The .png extension is
// registered twice, as Texture and as Sprite, so the requested type has to decide which loader
// runs.
void RegisterBuiltinResourceLoaders() {
    Resources::RegisterLoader<TextAsset>(
        {".txt", ".json", ".yaml", ".yml", ".bytes"},
        [](const ResourceFile& file) { return std::make_unique<TextAsset>(std::string(file.Text())); }, {},
        "TextAsset");
    Resources::RegisterLoader<Texture>(
        {".png"},
        [](const ResourceFile& file) {
            auto texture = std::make_unique<Texture>();
            DecodeImage(file.bytes, file.filePath, *texture);
            ApplyTextureSettings(file, *texture);
            return texture;
        },
        {}, "Texture");
    Resources::RegisterLoader<Sprite>({".png"}, {}, LoadSprites, "Sprite");
    Resources::RegisterLoader<Mesh>(
        {".glb"}, {},
        [](const ResourceFile& file) {
            // A vector of Mesh pointers does not convert to a vector of Asset pointers, so
            // ownership moves over one element at a time.
            std::vector<std::unique_ptr<Asset>> parts;
            for (auto& mesh : LoadGlbMeshes(file.bytes, file.filePath)) parts.push_back(std::move(mesh));
            return parts;
        },
        "Mesh");
    Resources::WarnWhenMissing(typeid(Mesh));
}

}  // namespace Engine
