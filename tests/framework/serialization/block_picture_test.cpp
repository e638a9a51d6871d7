// A small block built from its description through the pools, rendered offscreen and probed
// through its physics colliders.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/layers.h"
#include "engine/core/scene.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_kinds.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material_loader.h"
#include "engine/render/primitives.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/resources/glb.h"
#include "engine/resources/image_codec.h"
#include "engine/resources/resources.h"
#include "framework/managers/pools_manager.h"
#include "framework/serialization/masked_pool.h"
#include "framework/serialization/poolable_block.h"
#include "framework/serialization/serialized_block_data.h"

using namespace Tolvar;
namespace fs = std::filesystem;

namespace {

// Puts a backslash before quotes and backslashes so that a JSON text can sit inside a string of
// another JSON: {"x":0} becomes {\"x\":0}. Newlines pass through unchanged, so callers must hand
// in text on a single line.
std::string Escape(const std::string& json) {
    std::string out;
    for (char c : json) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

// Kinds in bit order: Transform 0, MeshFilter 1, MeshRenderer 2, MeshCollider 3.
std::string Mask(uint8_t bits) {
    // The mask text is a single code point, 0x100 plus the bits. Mask(0xF) gives 0x10F, which
    // selects the four kinds, and Mask(0x1) gives 0x101, the Transform alone.
    return MaskText::FromCodePoints({0x100u + bits});
}

// The values travel as a string and not as a nested object, which is why they go through Escape
// first. The full name is built with the "Engine." prefix, so this suits engine kinds only.
std::string Values(const std::string& kind, const std::string& json) {
    return R"({"componentName":")" + kind + R"(","fullComponentName":"Engine.)" + kind +
           R"(","serializedJson":")" + Escape(json) + R"("})";
}

class BlockPicture : public ::testing::Test {
protected:
    // Order matters here: the kinds are registered before the config that lists them is used, and
    // the files are on disk before the managers start.
    void SetUp() override {
        Engine::RegisterPhysicsKinds();
        Engine::RegisterRenderKinds();
        Engine::RegisterMaterialResourceLoader();
        Engine::ComponentKinds::Register<PoolableBlock>();
        scene.EmplaceSystem<Engine::PhysicsWorld>(scene);

        // The process id keeps test processes that run side by side out of each other's
        // directories. A directory left under the same id is removed first, so stale files cannot
        // leak in.
        root = fs::temp_directory_path() / ("tolvar-block-picture-" + std::to_string(::getpid()));
        fs::remove_all(root);
        Engine::Mesh slab, crate;
        slab.SetName("Slab");
        crate.SetName("Crate");
        // The box is centred on its origin, so a slab 0.4 thick has its top at y = 0.2. The ray
        // test below relies on that.
        Engine::Primitives::Box(slab, {6, 0.4f, 10});
        Engine::Primitives::Box(crate, {1.5f, 1.5f, 1.5f});
        const std::vector<uint8_t> glb = Engine::EncodeGlb({&slab, &crate});
        Write("Models/fixture.glb", std::string(glb.begin(), glb.end()));
        Write("Materials/Road.json", R"({"shader": "Lit", "colors": {"_BaseColor": "#5A5F6B"}})");
        Write("Materials/Crate.json", R"({"shader": "Lit", "colors": {"_BaseColor": "#E8A33C"}})");
        Write("Prefabs/block.prefab", R"({"name": "block", "active": false, "components": [
            {"kind": "Tolvar.PoolableBlock"}, {"kind": "Engine.MeshFilter"}, {"kind": "Engine.MeshRenderer"}]})");
        // The order of serializationTypes fixes the bit numbers that Mask uses, so the two must
        // change together. The start counts match the block exactly: one bare root and two pieces
        // with a mesh.
        Write(
            "Settings/config.serialization.json",
            R"({"serializationTypes": ["Engine.Transform", "Engine.MeshFilter", "Engine.MeshRenderer", "Engine.MeshCollider"],
                  "componentMasksData": [{"mask": ")" +
                Mask(0x1) + R"(", "startElementsCount": 1},
                                         {"mask": ")" +
                Mask(0xF) + R"(", "startElementsCount": 2}]})");
        // The root has to point at the fixture's files before the two managers initialize.
        Engine::Resources::SetRoot(root.string());
        MaskedPoolsManager::Initialize();
        ComponentControllersManager::Initialize();
    }
    void TearDown() override {
        Engine::Resources::Reset();
        fs::remove_all(root);
    }
    void Write(const std::string& relative, const std::string& text) const {
        fs::create_directories((root / relative).parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete for the next step. Binary mode keeps the GLB bytes unaltered.
        std::ofstream(root / relative, std::ios::binary) << text;
    }
    // Describes one child of the root at the given sibling index. The mesh path names a mesh
    // inside the GLB after the percent sign, and the renderer and the collider use the same one,
    // so picture and physics show the same shape.
    std::string Piece(int index, const std::string& name, const std::string& mesh,
                      const std::string& material, float y, int layer) const {
        const std::string transform = R"({"localPosition":{"x":0,"y":)" + std::to_string(y) +
                                      R"(,"z":0},"name":")" + name + R"(","isEnabled":true,"layer":)" +
                                      std::to_string(layer) + "}";
        return R"({"pathToRootTransform":[)" + std::to_string(index) + R"(],"componentsMaskStr":")" +
               Mask(0xF) + R"(","componentsInfo":[)" + Values("Transform", transform) + "," +
               Values("MeshFilter", R"({"sharedMeshPath":"Models/fixture%)" + mesh + R"("})") + "," +
               Values("MeshRenderer", R"({"sharedMaterialPath":"Materials/)" + material + R"("})") + "," +
               Values("MeshCollider", R"({"sharedMeshPath":"Models/fixture%)" + mesh + R"("})") + "]}";
    }

    Engine::Scene scene;
    fs::path root;
};

}  // namespace

TEST_F(BlockPicture, RendersAndCollidesAsDescribed) {
    const int road = Engine::Layers::NameToLayer("Road");
    // The path [-1] marks the root element, while [0] and [1] are its first and second child.
    const std::string json = R"({"size":{"x":6,"y":1,"z":10,"w":10},"maskElementsData":[
        {"pathToRootTransform":[-1],"componentsMaskStr":")" +
                             Mask(0x1) + R"(","componentsInfo":[)" +
                             Values("Transform", R"({"name":"fixture","isEnabled":true})") + "]}," +
                             Piece(0, "slab", "Slab", "Road", 0, road) + "," +
                             Piece(1, "crate", "Crate", "Crate", 1.0f, 0) + "]}";
    auto data = SerializedBlockData::FromJson(json, "fixture.json");
    data->Initialize();
    PoolableBlock* block = PoolableBlock::Create(*data);
    ASSERT_NE(block->Root(), nullptr);

    // Physics: straight down onto the slab's road surface, and the crate above it.
    scene.RunFrame(0.02f);
    Engine::Physics::SyncTransforms();
    Engine::RaycastHit hit;
    // At x = 2.5 and z = 3 the ray is outside the crate, which reaches 0.75 from the centre, but
    // over the slab, which reaches 3 and 5. The layer mask also limits the hit to the road layer.
    ASSERT_TRUE(Engine::Physics::Raycast({2.5f, 10, 3}, {0, -1, 0}, hit, 50, 1u << road));
    EXPECT_NEAR(hit.point.y, 0.2f, 1e-3f);
    EXPECT_EQ(hit.collider->Object().Name(), "slab");
    // Without a mask the nearest collider must win. The crate's centre is at y = 1 and its half
    // height is 0.75, so its top is at 1.75, above the slab.
    ASSERT_TRUE(Engine::Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 50));
    EXPECT_EQ(hit.collider->Object().Name(), "crate");
    EXPECT_NEAR(hit.point.y, 1.75f, 1e-3f);

    // Picture: the crate's orange in the middle of the frame, the road grey below it.
    Engine::Platform platform;
    Engine::PlatformOptions options;
    options.width = options.height = 128;
    ASSERT_TRUE(platform.Create(options, Engine::PlatformMode::Offscreen)) << platform.Error();
    Engine::RenderSystem renderer;
    ASSERT_TRUE(renderer.Initialize(true)) << renderer.Error();
    Engine::SceneObject& cam = scene.CreateObject("camera");
    cam.GetTransform().SetPosition({0, 6, -9});
    // Aiming at the crate's centre puts the crate on the middle pixel, which is read below.
    cam.GetTransform().LookAt({0, 1, 0});
    cam.AddComponent<Engine::Camera>().backgroundColor = {0.55f, 0.75f, 0.95f, 1};
    Engine::SceneObject& sun = scene.CreateObject("sun");
    sun.GetTransform().SetEulerAngles({50, 30, 0});
    sun.AddComponent<Engine::Light>().type = Engine::LightType::Directional;
    renderer.RenderFrame(scene, nullptr, 128, 128);
    Engine::Texture frame;
    ASSERT_TRUE(renderer.CaptureFrame(frame));
    // The picture goes to the build directory, so it outlives TearDown, which deletes only the
    // temporary root.
    fs::create_directories(fs::path(TOLVAR_BINARY_DIR) / "pictures");
    Engine::WritePng(frame, (fs::path(TOLVAR_BINARY_DIR) / "pictures" / "fixture_block.png").string());

    const Engine::Color middle = frame.GetPixel(64, 64);
    // The material's red is 0xE8 and its blue 0x3C, a wide gap, so a margin of 0.2 leaves room for
    // the lighting.
    EXPECT_GT(middle.r, middle.b + 0.2f) << "expected the orange crate in the middle";
    // Rows count upwards from the bottom, so row 20 is below the middle. The road's red and blue
    // are close (0x5A and 0x6B), whereas the background's differ by 0.4, so a pixel that missed
    // the road would fail.
    const Engine::Color low = frame.GetPixel(64, 20);
    EXPECT_LT(std::fabs(low.r - low.b), 0.2f) << "expected the grey road below";
}
