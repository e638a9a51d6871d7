// The orbit camera: framing keeps every point in view and centred; the pointer orbits, the wheel
// or a pinch zooms.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/input.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "tools/block_viewer/orbit_camera.h"

using namespace Tolvar::Tools;
using Engine::Vector3;

TEST(OrbitCamera, FramingFitsAndCentresThePoints) {
    Engine::RegisterRenderKinds();
    const struct {
        float yaw, pitch, width, height;
        std::vector<Vector3> points;
    } cases[] = {
        {-32,
         36,
         400,
         200,
         {{-20, -0.5f, -20}, {20, -0.5f, 20}, {-3, 0.6f, 0}, {3, 0.6f, 10}}},  // a wide slab
        {0, 20, 200, 400, {{0, 0, 0}, {0, 12, 0}, {1, 0, 1}}},                 // a tall mast
        {90, 60, 300, 300, {{5, 1, 5}, {6, 1, 5}, {5, 2, 9}}},                 // off the origin
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.yaw);
        Engine::Screen::SetSize(static_cast<int>(c.width), static_cast<int>(c.height));
        Engine::Scene scene;
        Engine::Camera& camera = scene.CreateObject("camera").AddComponent<Engine::Camera>();
        camera.fieldOfView = 40;
        OrbitCamera orbit;
        orbit.yaw = c.yaw;
        orbit.pitch = c.pitch;
        orbit.Frame(c.points, camera.fieldOfView, c.width / c.height, 0.9f);
        orbit.Apply(camera.GetTransform());
        float minX = 1, maxX = 0, minY = 1, maxY = 0;
        for (const Vector3& p : c.points) {
            const Vector3 v = camera.WorldToViewportPoint(p);
            EXPECT_GT(v.z, 0.0f);
            minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
        }
        EXPECT_GE(minX, 0.04f);
        EXPECT_LE(maxX, 0.96f);
        EXPECT_GE(minY, 0.04f);
        EXPECT_LE(maxY, 0.96f);
        EXPECT_NEAR(minX + maxX, 1.0f, 0.01f);  // centred both ways
        EXPECT_NEAR(minY + maxY, 1.0f, 0.01f);
        EXPECT_NEAR(std::max(maxX - minX, maxY - minY), 0.9f, 0.01f);  // and as large as the margin allows
    }
}

TEST(OrbitCamera, PointerOrbitsAndWheelOrPinchZooms) {
    OrbitCamera orbit;
    orbit.distance = 20;
    const float yaw = orbit.yaw, pitch = orbit.pitch;
    Engine::Input::Reset();
    Engine::Input::BeginFrame();
    Engine::Input::FeedPointerDown({100, 100});
    orbit.FollowInput();
    Engine::Input::BeginFrame();
    Engine::Input::FeedPointerMove({150, 80});  // right and down: turn right, look down more
    orbit.FollowInput();
    EXPECT_NEAR(orbit.yaw, yaw + 50 * orbit.degreesPerPixel, 1e-4f);
    EXPECT_NEAR(orbit.pitch, pitch + 20 * orbit.degreesPerPixel, 1e-4f);
    EXPECT_EQ(orbit.distance, 20.0f);

    // A pinch moves the finger too, but only zooms.
    Engine::Input::BeginFrame();
    Engine::Input::FeedZoom(2);
    Engine::Input::FeedPointerMove({190, 80});
    orbit.FollowInput();
    EXPECT_NEAR(orbit.yaw, yaw + 50 * orbit.degreesPerPixel, 1e-4f);
    EXPECT_LT(orbit.distance, 20.0f);
    Engine::Input::BeginFrame();
    Engine::Input::FeedPointerUp({190, 80});
    orbit.FollowInput();

    // Zoom stays within its range, and the pitch never turns over the top.
    for (float steps : {1000.0f, -1000.0f}) {
        orbit.Zoom(steps);
        EXPECT_GE(orbit.distance, orbit.minDistance);
        EXPECT_LE(orbit.distance, orbit.maxDistance);
    }
    orbit.Drag({0, -10000});
    EXPECT_LE(orbit.pitch, 89.0f);
}
