/*
 * Gives each image test a small GL renderer and a new scene, with helpers to fill the scene and
 * read the picture back. SetUp creates the offscreen context first, then the renderer on top of
 * it, and then resets the static state that tests share. The helpers add objects to the scene,
 * while the fixture owns the materials and meshes that they point to. Render draws one frame and
 * returns it as a texture, and Distance compares its pixels with expected colours.
 */
#pragma once
// Offscreen GL for image tests. Creating the context must work here (SDL's offscreen driver on
// Mesa); if it does not, the test fails loudly instead of skipping.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/input.h"
#include "engine/core/scene.h"
#include "engine/core/texture.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/primitives.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_globals.h"

namespace Engine::Testing {

class GlFixture : public ::testing::Test {
protected:
    static constexpr int Size = 96;

    void SetUp() override {
        RegisterRenderKinds();
        PlatformOptions o;
        o.width = Size;
        o.height = Size;
        // A fatal failure in SetUp keeps the test body from running, so tests can rely on a
        // working renderer.
        ASSERT_TRUE(platform.Create(o, PlatformMode::Offscreen)) << "no GL context: " << platform.Error();
        ASSERT_TRUE(renderer.Initialize(true)) << "no GL renderer: " << renderer.Error();
        Screen::SetSize(Size, Size);
        Input::Reset();
        // Leaves one level with default settings, whatever levels an earlier test installed.
        QualityLevels::Set({QualitySettings{}});
        RenderSettings::Reset();
        Shader::ResetGlobals();
    }

    Camera& AddCamera(Vector3 position, Vector3 lookAt, Color background = {0.2f, 0.3f, 0.4f, 1}) {
        SceneObject& o = scene.CreateObject("Camera");
        o.GetTransform().SetPosition(position);
        // Must follow SetPosition, since the direction to the target depends on where the camera
        // stands.
        o.GetTransform().LookAt(lookAt);
        Camera& c = o.AddComponent<Camera>();
        c.backgroundColor = background;
        c.farClipPlane = 500;
        return c;
    }
    // The light shines along the object's forward axis: angles of zero mean along +z, and 90 about
    // x means straight down.
    Light& AddSun(Vector3 euler, float intensity = 1.0f) {
        SceneObject& o = scene.CreateObject("Sun");
        o.GetTransform().SetEulerAngles(euler);
        Light& l = o.AddComponent<Light>();
        l.type = LightType::Directional;
        l.intensity = intensity;
        return l;
    }
    Material& AddMaterial(Color c, const char* shader = "Lit") {
        auto m = std::make_unique<Material>(shader);
        m->SetMainColor(c);
        // Held by unique_ptr, so references handed out earlier stay valid when the vector grows.
        materials.push_back(std::move(m));
        return *materials.back();
    }
    // Every call makes a new mesh of 12 triangles. To have boxes drawn as instances of one mesh,
    // call it once and reuse the result.
    Mesh& BoxMesh(Vector3 size = {1, 1, 1}) {
        meshes.push_back(std::make_unique<Mesh>());
        Primitives::Box(*meshes.back(), size);
        return *meshes.back();
    }
    MeshRenderer& AddMesh(Mesh& mesh, Material& material, Vector3 position, int layer = 0) {
        SceneObject& o = scene.CreateObject("Mesh");
        o.SetLayer(layer);
        o.GetTransform().SetPosition(position);
        // The component stores a plain pointer, so the mesh must stay alive as long as frames are
        // rendered.
        o.AddComponent<MeshFilter>().sharedMesh = &mesh;
        MeshRenderer& r = o.AddComponent<MeshRenderer>();
        r.SetSharedMaterial(&material);
        return r;
    }
    // With TOLVAR_TEST_IMAGES set to a folder, every picture is also written there, to be looked at.
    Texture Render(const DrawList2D* overlay = nullptr) {
        // Draws the scene as it stands without stepping it, so time and particles do not advance
        // between two calls.
        renderer.RenderFrame(scene, overlay, Size, Size);
        Texture t;
        EXPECT_TRUE(renderer.CaptureFrame(t));
        if (const char* dir = std::getenv("TOLVAR_TEST_IMAGES"); dir && *dir) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            // The counter starts at 1 for each test, so its pictures are numbered in the order
            // they were rendered.
            WritePngFile(std::string(dir) + "/" + info->name() + "_" + std::to_string(++pictures) + ".png",
                         t);
        }
        return t;
    }

    // Members are destroyed in reverse order, so the scene and then the renderer are gone before
    // the platform with its GL context.
    Platform platform;
    RenderSystem renderer;
    Scene scene;
    std::vector<std::unique_ptr<Material>> materials;
    std::vector<std::unique_ptr<Mesh>> meshes;
    int pictures = 0;
};

// Sum of the differences in red, green and blue; alpha is left out. For channels from 0 to 1 it
// runs from 0 to 3: black against (0.2, 0.3, 0.4) gives 0.9.
inline float Distance(Color a, Color b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

}  // namespace Engine::Testing
