#pragma once
// A level laid exactly as the game lays it (the game booted headless over a resource folder, its
// data catalogue and its track generator), then drawn from straight above with every block
// numbered by its index in the level.
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/texture.h"
#include "engine/runtime/runtime.h"

namespace Engine {
class RenderSystem;
}

namespace Tolvar::Tools {

class MapError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct MapRider;

class LevelMap {
public:
    // Boots the game over `resources` (a preference store of its own in the temp folder).
    explicit LevelMap(const std::filesystem::path& resources);
    ~LevelMap();

    // The level set's levels ("Levels/<type>/<name>") and every part ("Parts/<kind>/<name>").
    std::vector<std::string> Levels() const;
    std::vector<std::string> Parts() const;

    // Lays "Levels/..." or "Parts/...", or the level of a list position ("2"). MapError when
    // nothing has that name.
    void Lay(const std::string& level);
    const std::string& Laid() const { return laid; }
    size_t BlockCount() const;

    // The laid level from above into a width x height picture (with a title line).
    bool Render(Engine::RenderSystem& renderer, int width, int height, Engine::Texture& out);
    // Every level of `paths` in turn on one sheet of tiles.
    bool RenderSheet(Engine::RenderSystem& renderer, const std::vector<std::string>& paths, int tileWidth,
                     int tileHeight, Engine::Texture& out);

private:
    const Engine::EngineShutdownGuard shutdown;
    Engine::Scene scene;
    std::unique_ptr<MapRider> rider;
    std::filesystem::path prefs;
    std::string laid;
    float length = 0;
};

}  // namespace Tolvar::Tools
