/*
 * Sets up a scene that shows one block or template at a time and draws it with a camera that
 * orbits it. The constructor registers the component kinds and loaders, then fills the pools that
 * blocks are built from. Show first hides the old subject, then builds the new one as either a
 * pooled block or a template instance. The subject's visible meshes give the points used for
 * framing and the bounds from which Render sets fog and shadow range.
 */
#include "tools/block_viewer/block_stage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/input.h"
#include "engine/physics/physics_kinds.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/material_loader.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/ui/ui_system.h"
#include "framework/framework_registration.h"
#include "framework/managers/prefab_template.h"
#include "framework/serialization/masked_pool.h"
#include "framework/serialization/poolable_block.h"
#include "framework/serialization/serialized_block_data.h"
#include "game/boot/game_registration.h"

namespace Tolvar::Tools {

namespace {

// The size test comes first because the subtraction would wrap around for a string shorter than
// the tail.
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// "Data/Blocks/Base/Block.4.json" -> "Data/Blocks/Base/Block.4" (only the file kinds we read).
std::string WithoutFileExtension(std::string path) {
    // The loop goes on after a match, so "A.prefab.json" loses both endings, while "A.json.prefab"
    // loses only the last. Other dotted parts such as ".4" stay.
    for (const char* ext : {".json", ".prefab"})
        if (EndsWith(path, ext))
            path.resize(path.size() - std::string(ext).size());
    return path;
}

// rfind with position 0 can match only at the start, which makes it a prefix test.
int SetOrder(const std::string& path) {
    if (path.rfind("Data/Blocks/Start/", 0) == 0)
        return 0;
    if (path.rfind("Data/Blocks/Finish/", 0) == 0)
        return 2;
    return 1;
}

// The first box is copied outright, so the starting value of into never widens the result. After
// that the two opposite corners of an axis-aligned box are enough to take in all of it.
void Encapsulate(Engine::Bounds& into, bool& any, const Engine::Bounds& b) {
    if (!any) {
        into = b;
        any = true;
        return;
    }
    into.Encapsulate(b.Min());
    into.Encapsulate(b.Max());
}

}  // namespace

BlockStage::BlockStage(const std::filesystem::path& resources, const std::string& scheme) {
    Engine::RegisterPhysicsKinds();
    Engine::RegisterRenderKinds();
    Engine::RegisterUiKinds();
    RegisterFramework();          // the framework's kinds, serializers and loaders: templates may use any
    Application::RegisterGame();  // the game's: blocks carry its markers and entities
    scene.EmplaceSystem<Engine::PhysicsWorld>(scene);
    // Before the overlay parses the templates: a template's renderer loads its material then.
    Engine::RegisterMaterialResourceLoader();
    overlay = std::make_unique<ResourceOverlay>(resources);
    SerializedBlockData::RegisterLoader();
    RegisterTemplateLoader();
    try {
        // Filling the pools reads the resource files, so this must come after the overlay and the
        // loaders are in place. A failure is rethrown with the folder named, because a wrong
        // folder is a likely cause.
        MaskedPoolsManager::Initialize();
        ComponentControllersManager::Initialize();
    } catch (const std::exception& e) {
        throw ViewerError(overlay->Explain(e.what()) + " (resource folder " + overlay->Folder().string() +
                          ")");
    }
    look = ViewerLook::Load(scheme);

    Engine::SceneObject& sunObject = scene.CreateObject("Sun");
    sun = &sunObject.AddComponent<Engine::Light>();
    sun->type = Engine::LightType::Directional;
    sun->shadows = Engine::LightShadows::Soft;
    sun->shadowStrength = 0.55f;

    Engine::SceneObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    camera = &cameraObject.AddComponent<Engine::Camera>();
    camera->fieldOfView = 40;
    camera->nearClipPlane = 0.2f;
    camera->farClipPlane = 2000;
    // Applied last, since the look needs both the sun and the camera to exist.
    look.Apply(sun, camera);
}

// The body runs before any member is destroyed, so the block is released while the scene and the
// overlay still exist.
BlockStage::~BlockStage() {
    Hide();
}

std::vector<std::string> BlockStage::ListBlocks() const {
    std::vector<std::string> out;
    for (const std::string& path : Engine::Resources::ListFolder(blocksFolder)) out.push_back(path);
    // The stable sort moves only the start and finish sets; within each set the folder listing's
    // order remains.
    std::stable_sort(out.begin(), out.end(),
                     [](const std::string& a, const std::string& b) { return SetOrder(a) < SetOrder(b); });
    return out;
}

void BlockStage::Show(const std::string& asked) {
    // The old subject goes even if the new one then fails to load, so after an error the stage is
    // empty.
    Hide();
    const std::string path = WithoutFileExtension(asked);
    try {
        if (path.rfind("Prefabs/", 0) == 0)
            ShowTemplate(path);
        else
            ShowBlock(path);
    } catch (const ViewerError&) {
        // These messages are already written for the user and pass through unchanged. Both Show
        // helpers throw theirs before building anything, so there is nothing to hide.
        throw;
    } catch (const std::exception& e) {
        // Clears whatever was stored before the failure, so that no half-built subject stays in
        // the scene.
        Hide();
        throw ViewerError(overlay->Explain(e.what()));
    }
    // Set only on success, and without the file extension, whichever way the path was asked for.
    subject = path;
}

void BlockStage::ShowBlock(const std::string& path) {
    auto* data = Engine::Resources::Load<SerializedBlockData>(path);
    if (!data) {
        // A null result alone can't tell a missing path from a file of another kind, so the
        // message is chosen by a second lookup.
        const bool there = Engine::Resources::Exists(path);
        throw ViewerError(
            "'" + path + "': " +
            (there ? std::string("not a block description (a .json file)")
                   : "no such block description in " + overlay->Folder().string() + " (--list shows them)"));
    }
    // Empty element data marks a description that has not been prepared yet; showing the same
    // block again skips this step.
    if (data->elementsData.empty())
        data->Initialize();  // once per description, as the game does
    block = PoolableBlock::Create(*data);
}

void BlockStage::ShowTemplate(const std::string& path) {
    const auto* t = Engine::Resources::Load<PrefabTemplate>(path);
    if (!t)
        throw ViewerError("'" + path + "': no such template in " + overlay->Folder().string());
    instance = &t->Instantiate(scene);
    instance->SetActive(true);
}

// A block is given up through its own Destroy, while a template instance is removed from the scene
// directly. Clearing both pointers makes a second call harmless.
void BlockStage::Hide() {
    if (block)
        block->Destroy();
    if (instance)
        scene.DestroyImmediate(*instance);
    block = nullptr;
    instance = nullptr;
    subject.clear();
}

// Every renderer returned has a filter with a non-empty mesh; SubjectPoints relies on this and
// doesn't check again. The pointers are good only while the subject is shown.
std::vector<const Engine::MeshRenderer*> BlockStage::VisibleMeshes() const {
    std::vector<const Engine::MeshRenderer*> out;
    const Engine::SceneObject* top = block ? &block->Object() : instance;
    if (!top)
        return out;
    std::vector<Engine::MeshRenderer*> renderers;
    top->GetComponentsInChildren(renderers);
    for (const Engine::MeshRenderer* r : renderers) {
        const auto* filter = r->Object().GetComponent<Engine::MeshFilter>();
        if (r->IsVisible() && filter && filter->sharedMesh && !filter->sharedMesh->vertices.empty())
            out.push_back(r);
    }
    return out;
}

Engine::Bounds BlockStage::SubjectBounds() const {
    Engine::Bounds box;
    bool any = false;
    for (const Engine::MeshRenderer* r : VisibleMeshes()) Encapsulate(box, any, r->WorldBounds());
    // With nothing visible the box reaches 1 each way, so framing and fog still have a size to
    // work with.
    if (!any)
        box.extents = {1, 1, 1};
    return box;
}

std::vector<Engine::Vector3> BlockStage::SubjectPoints() const {
    std::vector<Engine::Vector3> points;
    for (const Engine::MeshRenderer* r : VisibleMeshes()) {
        const Engine::Transform& t = r->Object().GetTransform();
        for (const Engine::Vector3& v : r->Object().GetComponent<Engine::MeshFilter>()->sharedMesh->vertices)
            points.push_back(t.TransformPoint(v));
    }
    if (points.empty()) {  // nothing visible: a unit box about the origin
        // The lowest three bits of i choose the signs of x, y and z: i = 5 is binary 101 and gives
        // (1, -1, 1).
        for (int i = 0; i < 8; ++i)
            points.push_back({i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f});
    }
    return points;
}

void BlockStage::FrameSubject(float aspect) {
    // Fits the actual vertices and not the corners of the bounds, which may stick out where the
    // subject has no geometry.
    orbit.Frame(SubjectPoints(), camera->fieldOfView, aspect);
}

void BlockStage::Render(Engine::RenderSystem& renderer, int width, int height,
                        const Engine::DrawList2D* overlayList) {
    // The pose is set first so that the frame is drawn from the current orbit.
    orbit.Apply(camera->GetTransform());
    const Engine::Bounds box = SubjectBounds();
    const float radius = std::max(1.0f, box.extents.Magnitude());
    // Haze only beyond the subject; shadows over all of it.
    Engine::RenderSettings::fogStartDistance = orbit.distance + radius;
    // With distance 10 and radius 2 the fog runs from 12 to 26 and the wanted shadow range is 13.
    Engine::RenderSettings::fogEndDistance = orbit.distance + radius * 8;
    const float wanted = orbit.distance + radius * 1.5f;
    // The quality level is replaced only when the range moves by more than a tenth, so small zooms
    // leave it alone: from 13, a change must exceed 1.3. The range starts at 0, so the first frame
    // sets it.
    if (std::fabs(wanted - shadowDistance) > shadowDistance * 0.1f) {
        shadowDistance = wanted;
        Engine::QualitySettings q;
        q.name = "Viewer";
        q.msaaSamples = 4;
        q.shadowResolution = 4096;
        q.shadowDistance = shadowDistance;
        Engine::QualityLevels::Set({q});
    }
    Engine::Screen::SetSize(width, height);
    renderer.RenderFrame(scene, overlayList, width, height);
}

}  // namespace Tolvar::Tools
