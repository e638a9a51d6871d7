/*
 * Lays a game level without a player and draws it from straight above, with its blocks numbered,
 * as one picture or as a sheet of tiles. The constructor boots the game on a resource folder with
 * throwaway preferences. Lay picks a level or part and has the game's own generator place its
 * blocks, then Render frames whatever is laid and captures it, so Lay comes first. RenderSheet
 * runs that pair for each path. The blocks, the current level and the rider live in the game's
 * static managers, so two maps alive in one process would disturb each other.
 */
#include "tools/level_map/level_map.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "engine/core/input.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/resources/resources.h"
#include "framework/entities/camera.h"
#include "framework/managers/scenes_manager.h"
#include "framework/serialization/poolable_block.h"
#include "framework/services/desktop_bindings.h"
#include "game/boot/boot.h"
#include "game/entities/environment/scene_light.h"
#include "game/generation/block_info.h"
#include "game/generation/blocks_controller.h"
#include "game/generation/generators.h"
#include "game/generation/level_data.h"
#include "game/managers/data_manager.h"
#include "game/managers/generation_manager.h"
#include "game/managers/player_manager.h"
#include "game/managers/schemes_manager.h"
#include "game/managers/settings_manager.h"
#include "game/managers/states_manager.h"
#include "tools/block_viewer/labels.h"

namespace Tolvar::Tools {

using Engine::Vector3;
namespace Managers = Tolvar::Application::Managers;
namespace Generation = Tolvar::Application::Generation;

// Stands at the start: the generator lays the whole level for it (the block limit stops it).
struct MapRider : Managers::TrackRider {
    // The position stays at the origin, so laying never depends on travel, and there is no ground
    // element to report because nothing drives.
    Vector3 GetPosition() const override { return {}; }
    Vector3 GetCarPosition() const override { return {}; }
    Generation::BlockInfo* GetCurrentGroundElement() const override { return nullptr; }
    Generation::BlockInfo* GetPreviousGroundElement() const override { return nullptr; }
};

namespace {

const Engine::Color kInk{0.13f, 0.15f, 0.2f};
const Engine::Color kPaper{0.925f, 0.94f, 0.955f};
const Engine::Color kBadge{1, 0.83f, 0.25f};

// This is the generator's own list, not a copy, so the next Lay changes it. A block's index here
// is the number drawn on it.
std::vector<PoolableBlock*>& LaidBlocks() {
    return Managers::GenerationManager::blocks().blocksGenerator().elements;
}

Generation::BlockInfo* InfoOf(PoolableBlock* block) {
    return block->Object().GetComponentInChildren<Generation::BlockInfo>(true);
}

// The middle of a block's player line, where its number goes.
Vector3 LabelPoint(PoolableBlock* block) {
    // A block without info or without a player line is labelled at its own position, so it still
    // gets a number.
    const Generation::BlockInfo* info = InfoOf(block);
    if (!info || info->playerNavigationPoints.empty())
        return block->GetTransform().Position();
    // Takes the point halfway through the list: index 2 of five points, and also index 2 of four.
    return info->playerNavigationPoints[info->playerNavigationPoints.size() / 2]->Position();
}

// `yTop` counts down from the upper edge while texture rows count up from the bottom, hence the
// flip: in a texture 100 high, `yTop` 0 is row 99. Nothing is clipped, so the rectangle must lie
// inside.
void Fill(Engine::Texture& t, int x, int yTop, int w, int h, Engine::Color c) {
    for (int y = 0; y < h; ++y)
        for (int x0 = 0; x0 < w; ++x0) t.SetPixel(x + x0, t.height - 1 - (yTop + y), c);
}

// Both textures store rows bottom first, so only the tile's lowest row needs placing and the rest
// follow upward. For a sheet 640 high, a tile 300 high and `yTop` 20, row 0 goes to 320 and row
// 299 to 619. The copy assumes four values per pixel and a tile wholly inside the sheet.
void Blit(Engine::Texture& sheet, const Engine::Texture& tile, int x, int yTop) {
    for (int row = 0; row < tile.height; ++row) {
        const int sheetRow = sheet.height - (yTop + tile.height) + row;
        std::copy_n(&tile.pixels[static_cast<size_t>(row) * tile.width * 4], tile.width * 4,
                    &sheet.pixels[(static_cast<size_t>(sheetRow) * sheet.width + x) * 4]);
    }
}

std::vector<std::string> PathsOf(const std::vector<Generation::PartData*>& parts) {
    std::vector<std::string> out;
    for (const Generation::PartData* p : parts) out.push_back(p->Path());
    return out;
}

}  // namespace

LevelMap::LevelMap(const std::filesystem::path& resources) : rider(std::make_unique<MapRider>()) {
    // Checked before any global state is touched. The destructor does not run when a constructor
    // throws, so there must be nothing to undo yet.
    if (!std::filesystem::is_directory(resources))
        throw MapError("the resource folder " + resources.string() + " does not exist");
    Engine::RegisterEngineModules();
    Engine::Resources::SetRoot(resources.string());
    // The process id keeps maps running side by side in different processes off each other's file.
    // Ids get reused, so a file left under the same name is removed before opening.
    prefs = std::filesystem::temp_directory_path() /
            ("tolvar-level-map-" + std::to_string(::getpid()) + ".sqlite");
    std::filesystem::remove(prefs);
    Engine::Prefs::Open(prefs.string());
    Desktop::Configure({false, ""});  // no consent dialog, no adverts
    Engine::AddEngineSystems(scene);
    Tolvar::Application::Boot(scene);
    // The manager holds a plain pointer, while this object owns the rider.
    Managers::PlayerManager::trackRider = rider.get();
    // Everything at once: the block limit ends the laying, not the distance.
    Managers::SettingsManager::settings().generationBlocksDistance = 1 << 20;
}

LevelMap::~LevelMap() {
    // Cleared here because the destructor body runs before the members are destroyed; the manager
    // would otherwise be left pointing at a dead rider.
    Managers::PlayerManager::trackRider = nullptr;
    Engine::Prefs::Reset();
    std::filesystem::remove(prefs);
}

std::vector<std::string> LevelMap::Levels() const {
    return PathsOf(Managers::DataManager::GetLevelsData());
}

// Lists the parts set by set, in the order of `partSets`. A path found in two sets appears twice.
std::vector<std::string> LevelMap::Parts() const {
    std::vector<std::string> out;
    for (const auto& set : Managers::DataManager::partSets)
        for (const std::string& p : PathsOf(Managers::DataManager::levels[set.key])) out.push_back(p);
    return out;
}

size_t LevelMap::BlockCount() const {
    return LaidBlocks().size();
}

// Takes either a zero-based number into Levels() or the full path of a level or part. An unknown
// name throws before the current level changes, so the previous map stays laid.
void LevelMap::Lay(const std::string& name) {
    std::string path = name;
    const std::vector<std::string> levels = Levels();
    // The empty check is needed because all_of is true for an empty range, and stoul throws on an
    // empty string.
    if (!name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        const size_t index = std::stoul(name);
        // With 30 levels, 29 is the last valid number and 30 throws.
        if (index >= levels.size())
            throw MapError("level " + name + ": the level set has " + std::to_string(levels.size()) +
                           " levels");
        path = levels[index];
    }
    // The search covers parts as well as levels and does not stop at a match, so if two sets hold
    // the same path the later one wins.
    Generation::PartData* part = nullptr;
    for (const auto& [key, set] : Managers::DataManager::levels)
        for (Generation::PartData* p : set)
            if (p->Path() == path)
                part = p;
    if (!part)
        throw MapError("'" + name + "': no such level or part (--list shows them)");
    // A part is laid like a level of its own blocks.
    auto* level = dynamic_cast<Generation::LevelData*>(part);
    // Static because `currentLevelData` keeps pointing at it after this method returns; a local
    // would dangle. Each part laid overwrites the one before.
    static Generation::LevelData partLevel;
    if (!level) {
        partLevel.data = part->GetData();
        partLevel.scheme = part->GetScheme();
        partLevel.SetPath(part->Path());
        // Comes after the data is filled in, so the distance is that of this part's blocks and not
        // of the part laid before.
        partLevel.CalculateDistance(true);
        level = &partLevel;
    }
    level->Prepare();
    // The state change and the reset below take no level as an argument, so the level has to be
    // prepared and current before either runs.
    Managers::DataManager::currentLevelData = level;
    Managers::StatesManager::ChangeState(Managers::StatesManager::State::Game, true);
    // As at a reset: every cursor back at the origin, then laid (the rocks as far as they reach).
    Managers::GenerationManager::OnPostReset();
    // Kept for the title strip that Render draws.
    laid = path;
    length = level->GetDistance();
    const std::string scheme = level->GetScheme().empty() ? "Schemes/Game/meadow" : level->GetScheme();
    // A scheme name that is not loaded skips this block, so the look stays as it was.
    if (Managers::SchemesManager::schemes.count(scheme)) {
        // Flat and clear from above: the scheme's colours and light, no fog, no world bend.
        Managers::SchemesManager::Look look;
        look.fog = false;
        look.worldBend = {};
        ::Tolvar::Entities::Camera* camera = ::Tolvar::Managers::CameraManager::camera;
        Managers::SchemesManager::SetCurrentScheme(scheme);
        Managers::SchemesManager::ApplyLook(
            Managers::SchemesManager::GetScheme(scheme), look,
            Managers::SceneManager::light ? Managers::SceneManager::light->GetLight() : nullptr,
            camera ? camera->GetCamera() : nullptr);
    }
}

// Draws whatever the last Lay placed. It takes over the game's main camera and gives back just its
// viewport; the projection, clip planes and pose stay as set here. The result is false when the
// capture fails.
bool LevelMap::Render(Engine::RenderSystem& renderer, int width, int height, Engine::Texture& out) {
    ::Tolvar::Entities::Camera* entity = ::Tolvar::Managers::CameraManager::camera;
    Engine::Camera* camera = entity ? entity->GetCamera() : nullptr;
    if (!camera)
        throw MapError("the resource folder has no main camera template (Prefabs/Cameras/camera.main)");
    // A narrow picture (a sheet's tile) stacks the name over the count, so the two never meet.
    const bool narrow = width < 480;
    // The strip grows with the picture but has a floor to keep its text legible. A picture 1280 by
    // 720 gets 51 pixels, which leaves 669 for the map.
    const int title = narrow ? std::max(36, height / 8) : std::max(24, height / 14);
    const int mapHeight = height - title;

    // Frame every block's line (and a road's width around it) from straight above.
    Vector3 low{1e9f, 0, 1e9f}, high{-1e9f, 0, -1e9f};
    for (PoolableBlock* block : LaidBlocks()) {
        // The block's own position goes in first, so a block without a player line still widens
        // the frame.
        std::vector<Vector3> points{block->GetTransform().Position()};
        if (const Generation::BlockInfo* info = InfoOf(block))
            for (const Engine::Transform* t : info->playerNavigationPoints) points.push_back(t->Position());
        for (const Vector3& p : points) {
            low = {std::min(low.x, p.x), 0, std::min(low.z, p.z)};
            high = {std::max(high.x, p.x), 0, std::max(high.z, p.z)};
        }
    }
    // With nothing laid the bounds still hold their inverted starting values, so they collapse to
    // the origin and the view shows just the margin.
    if (LaidBlocks().empty())
        low = high = {};
    const float aspect = static_cast<float>(width) / mapHeight;
    const float margin = 14;
    camera->orthographic = true;
    // The orthographic size is half the view's height, so half the width is divided by the aspect
    // to compare with it. A map 40 wide and 300 long at 1280 by 669 needs max(150, 10.5) + 14 =
    // 164.
    camera->orthographicSize = std::max((high.z - low.z) / 2, (high.x - low.x) / 2 / aspect) + margin;
    camera->nearClipPlane = 1;
    camera->farClipPlane = 600;
    // The viewport is counted from the bottom, so the map takes the lower part and leaves the top
    // for the title.
    camera->rect = {0, 0, 1, static_cast<float>(mapHeight) / height};
    Engine::Transform& eye = camera->GetTransform();
    // From a height of 300, the clip planes at 1 and 600 take in heights from 299 down to -300.
    eye.SetPosition({(low.x + high.x) / 2, 300, (low.z + high.z) / 2});
    eye.SetEulerAngles({90, 0, 0});

    Engine::Screen::SetSize(width, height);
    Engine::DrawList2D list;
    Engine::Font& font = LabelFont();
    // A number about a third of a short block long, and never smaller than text stays readable.
    const float pixelsPerMetre = mapHeight / (2 * camera->orthographicSize);
    // This is half the badge's width. In the 1280 by 720 example a metre is about 2.04 pixels, so
    // the block limit of 7.1 wins over 720 / 34 = 21.2 and stays just above the floor of 7.
    const float badge = std::max(7.0f, std::min(height / 34.0f, 3.5f * pixelsPerMetre));
    for (size_t i = 0; i < LaidBlocks().size(); ++i) {
        // The camera's pose, size and viewport must all be final by now, since the label positions
        // are projected through them.
        const Vector3 s = camera->WorldToScreenPoint(LabelPoint(LaidBlocks()[i]));
        const Engine::Rect box{s.x - badge, s.y - badge * 0.7f, badge * 2, badge * 1.4f};
        AddPanel(list, box, kBadge);
        AddText(list, font, std::to_string(i), box, badge * 0.95f, Engine::TextAnchor::MiddleCenter, kInk);
    }
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    AddPanel(list, {0, h - title, w, static_cast<float>(title)}, kPaper);
    // A narrow picture names the level without its folder.
    const std::string name = narrow ? laid.substr(laid.rfind('/') + 1) : laid;
    const std::string count =
        std::to_string(LaidBlocks().size()) + " blocks, " + std::to_string(std::lround(length)) + " m";
    const float t = static_cast<float>(title);
    if (narrow) {
        AddText(list, font, name, {8, h - t / 2, w - 16, t / 2}, t * 0.36f, Engine::TextAnchor::MiddleLeft, kInk);
        AddText(list, font, count, {8, h - t, w - 16, t / 2}, t * 0.3f, Engine::TextAnchor::MiddleLeft, kInk);
    } else {
        // Both texts get the full strip and are kept apart by their alignment alone, which relies
        // on the picture being wide.
        AddText(list, font, name, {8, h - t, w - 16, t}, t * 0.55f, Engine::TextAnchor::MiddleLeft, kInk);
        AddText(list, font, count, {8, h - t, w - 16, t}, t * 0.45f, Engine::TextAnchor::MiddleRight, kInk);
    }
    // A first frame lets new components start; the second is the picture.
    for (int i = 0; i < 2; ++i) {
        scene.RunFrame(1.0f / 60);
        renderer.RenderFrame(scene, &list, width, height);
    }
    // Restores the full viewport, so later frames are not confined to the map's area.
    camera->rect = {0, 0, 1, 1};
    return renderer.CaptureFrame(out);
}

// Stops at the first tile that cannot be captured and returns false, leaving `out` partly filled.
// Afterwards the last path handled is still the one laid.
bool LevelMap::RenderSheet(Engine::RenderSystem& renderer, const std::vector<std::string>& paths,
                           int tileWidth, int tileHeight, Engine::Texture& out) {
    const int n = static_cast<int>(paths.size());
    // Roughly square, with at most five columns: 7 paths give 3 by 3, and 30 give 5 columns and 6
    // rows. An empty list still gives one blank cell, so the sheet never has a negative gap or a
    // division by zero.
    const int columns = std::max(1, std::min(5, static_cast<int>(std::ceil(std::sqrt(n)))));
    const int rows = std::max(1, (n + columns - 1) / columns);
    const int gap = 12, margin = 20;
    // Seven tiles of 400 by 300 make 40 + 1200 + 24 = 1264 by 40 + 900 + 24 = 964.
    out.Resize(margin * 2 + columns * tileWidth + (columns - 1) * gap,
               margin * 2 + rows * tileHeight + (rows - 1) * gap);
    Fill(out, 0, 0, out.width, out.height, kPaper);
    Engine::Texture tile;
    for (int i = 0; i < n; ++i) {
        Lay(paths[static_cast<size_t>(i)]);
        if (!Render(renderer, tileWidth, tileHeight, tile))
            return false;
        // Fills row by row from the top left, in the order of `paths`.
        Blit(out, tile, margin + (i % columns) * (tileWidth + gap),
             margin + (i / columns) * (tileHeight + gap));
    }
    // Blit writes straight into the pixel array, so the change is announced once, after the last
    // tile.
    out.MarkChanged();
    return true;
}

}  // namespace Tolvar::Tools
