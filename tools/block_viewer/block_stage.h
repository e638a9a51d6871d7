#pragma once
// The viewer's scene: the block machinery set up as the game sets it up (component kinds, a
// physics world, masked pools, component controllers, entity pools), a sun with shadows and an
// orbit camera. It shows one subject at a time: a block description built through
// PoolableBlock::Create and released back to the pools, or a template instantiated.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/scene.h"
#include "tools/block_viewer/orbit_camera.h"
#include "tools/block_viewer/resource_overlay.h"
#include "tools/block_viewer/viewer_look.h"

namespace Engine {
class Camera;
class Light;
class MeshRenderer;
class RenderSystem;
struct DrawList2D;
}  // namespace Engine

namespace Tolvar {
class PoolableBlock;
}

namespace Tolvar::Tools {

class BlockStage {
public:
    static constexpr const char* blocksFolder = "Data/Blocks";

    // Mounts the resource folder (see ResourceOverlay) and prepares the pools. `scheme` as
    // ViewerLook::Load takes it.
    explicit BlockStage(const std::filesystem::path& resources, const std::string& scheme = {});
    ~BlockStage();

    // Every block description under "Data/Blocks": the start set first, the finish set last.
    std::vector<std::string> ListBlocks() const;

    // Shows "Data/Blocks/..." (any other path is taken as a block description too) or
    // "Prefabs/..." (a template); the previous subject goes first. ViewerError when the path
    // names nothing, or the file is malformed (the message names it).
    void Show(const std::string& path);
    void Hide();
    const std::string& Subject() const { return subject; }
    PoolableBlock* Block() const { return block; }
    // World bounds of the subject's visible meshes, and their vertices in world space.
    Engine::Bounds SubjectBounds() const;
    std::vector<Engine::Vector3> SubjectPoints() const;

    // Points the orbit at the subject's bounds for a frame of this aspect.
    void FrameSubject(float aspect);
    OrbitCamera& Orbit() { return orbit; }
    Engine::Camera& Camera() const { return *camera; }
    Engine::Scene& Scene() { return scene; }
    const ResourceOverlay& Resources() const { return *overlay; }
    const ViewerLook& Look() const { return look; }

    // Camera pose, shadow range and fog follow the orbit; then one frame is drawn.
    void Render(Engine::RenderSystem& renderer, int width, int height, const Engine::DrawList2D* overlayList);

private:
    void ShowBlock(const std::string& path);
    void ShowTemplate(const std::string& path);
    std::vector<const Engine::MeshRenderer*> VisibleMeshes() const;

    std::unique_ptr<ResourceOverlay> overlay;  // outlives the scene, whose objects use its assets
    Engine::Scene scene;
    ViewerLook look;
    OrbitCamera orbit;
    Engine::Camera* camera = nullptr;
    Engine::Light* sun = nullptr;
    PoolableBlock* block = nullptr;
    Engine::SceneObject* instance = nullptr;
    std::string subject;
    float shadowDistance = 0;
};

}  // namespace Tolvar::Tools
