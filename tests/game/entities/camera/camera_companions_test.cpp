// The camera's companions: the ground slab under the view (on the plane at yOffset, far edge on
// the far plane or, looking steeply down, on the view's top edges), the rig turning towards the
// player's target heading only once a point on a turning block was found, and the camera trigger
// (the user's car only, once, its own framing or back to the driving or hold-boost one).
#include "../characters/driving_fixture.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "framework/managers/scenes_manager.h"
#include "game/entities/camera/camera_ground.h"
#include "game/entities/camera/camera_main.h"
#include "game/entities/camera/camera_trigger.h"
#include "game/entities/camera/camera_turn.h"
#include "game/managers/hold_boost_manager.h"
#include "game/managers/settings_manager.h"

namespace CarTest {

using Tolvar::Application::Managers::HoldBoostManager;

// Fixture for the parts around the main camera. It writes a settings file with two framings and
// offers two builders: one for a complete rig, one for a trigger with a framing of its own. The
// tests call UpdateMesh, LateUpdate and OnTriggerEnter by hand and run frames only where a tween
// has to play out, so each check sees the effect of known calls.
class CameraCompanions : public DrivingWorld {
protected:
    void SetUp() override {
        DrivingWorld::SetUp();
        // The two framings differ in every field, so a single number tells which one was taken: z
        // -9 is the driving view, z -11 the hold boost's.
        Write("Settings/settings.application.json",
              R"({"$type": "Tolvar.Application.Settings.Application", "cameraPositionDamping": [1, 1, 1],
                  "game": {"offset": [0, 6, -9], "rotation": [24, 0, 0], "fov": 60},
                  "holdBoost": {"offset": [0, 5, -11], "rotation": [20, 0, 0], "fov": 70}})");
    }
    void TearDown() override {
        // The manager's camera pointer is static and outlives the test. It is cleared before the
        // base fixture tears down, so it cannot be left pointing at a rig of the old scene.
        Tolvar::Managers::CameraManager::camera = nullptr;
        DrivingWorld::TearDown();
    }

    // Builds the rig as three nested objects, rig, holder and camera, before CameraMain is added
    // and Create runs. Registering the rig with CameraManager comes last.
    Ent::CameraMain& MakeRig() {
        SceneObject& rig = scene.CreateObject("camera.main");
        SceneObject& holder = scene.CreateObject("holder", &rig.GetTransform());
        holder.AddComponent<Node>();
        SceneObject& camera = scene.CreateObject("camera", &holder.GetTransform());
        camera.AddComponent<Node>();
        camera.AddComponent<Engine::Camera>();
        Ent::CameraMain& main = rig.AddComponent<Ent::CameraMain>();
        main.Create(true);
        main.Subscribe();
        Tolvar::Managers::CameraManager::camera = &main;
        return main;
    }

    // The framing given here matches neither of the settings' ones: y 9 against 6 and 5, z -6
    // against -9 and -11. With restore set, the tests expect these numbers to be passed over for
    // the settings' framing.
    Ent::CameraTrigger& Trigger(bool restore) {
        SceneObject& o = scene.CreateObject("trigger");
        Ent::CameraTrigger& t = o.AddComponent<Ent::CameraTrigger>();
        t.restoreToDefault = restore;
        t.offset = {0, 9, -6};
        t.rotation = {40, 0, 0};
        t.fov = 50;
        t.time = 0.2f;
        t.easing = Engine::Ease::Linear;
        return t;
    }
};

TEST_F(CameraCompanions, GroundSlabCoversTheViewOnItsPlane) {
    struct Case {
        const char* name;
        float pitch;
        bool farPlaneEdges;
    };
    for (const Case c : {Case{"chase view: the far plane meets the ground", 24, true},
                         Case{"looking steeply down: the view's top edges do", 80, false}}) {
        SceneObject& eye = scene.CreateObject("eye");
        // The eye stands off the origin and is yawed by 30 degrees, and the slab's object has a
        // position of its own. Mixing up local and world space would therefore show in the vertex
        // checks.
        eye.GetTransform().SetPosition({3, 6, -9});
        eye.GetTransform().SetEulerAngles({c.pitch, 30, 0});
        Engine::Camera& camera = eye.AddComponent<Engine::Camera>();
        camera.farClipPlane = 120;
        SceneObject& o = scene.CreateObject("ground");
        o.GetTransform().SetPosition({1, 2, 3});
        o.AddComponent<Engine::MeshFilter>();
        Ent::CameraGround& ground = o.AddComponent<Ent::CameraGround>();
        // Awake is called by hand, after the MeshFilter is in place and before the first
        // UpdateMesh.
        ground.Awake();
        ground.UpdateMesh(&camera);
        const Engine::Mesh& mesh = ground.GetMesh();
        ASSERT_EQ(mesh.vertices.size(), 8u) << c.name;
        // The index list is the same fixed table in both cases; only the vertex positions depend
        // on the view.
        EXPECT_EQ(mesh.subMeshes.at(0), std::vector<uint32_t>(Ent::CameraGround::triangles.begin(),
                                                              Ent::CameraGround::triangles.end()));
        // Vertices 0 to 3 are the top face and vertex i + 4 lies straight below vertex i, so 1
        // pairs with 5. The mesh holds local positions, hence TransformPoint before comparing
        // heights in the world.
        for (int i = 0; i < 4; ++i) {
            const Vector3 top = o.GetTransform().TransformPoint(mesh.vertices[i]);
            const Vector3 bottom = o.GetTransform().TransformPoint(mesh.vertices[i + 4]);
            EXPECT_NEAR(top.y, ground.yOffset, 1e-3) << c.name << " vertex " << i;
            EXPECT_NEAR(bottom.y, ground.yOffset - ground.thickness, 1e-3) << c.name << " vertex " << i + 4;
            EXPECT_NEAR(bottom.x, top.x, 1e-3);
            EXPECT_NEAR(mesh.normals[i].y, 1, 1e-6);
        }
        // Near corners on the view's bottom edges; far ones on the far plane or the top edges.
        const Vector3 v0 = camera.WorldToViewportPoint(o.GetTransform().TransformPoint(mesh.vertices[0]));
        const Vector3 v1 = camera.WorldToViewportPoint(o.GetTransform().TransformPoint(mesh.vertices[1]));
        // In viewport space x and y run from 0 to 1 starting at the bottom left, and z is the
        // distance along the view. Vertex 0 is thus the bottom left corner, and vertex 1 the far
        // corner on the same left edge.
        EXPECT_NEAR(v0.x, 0, 1e-3) << c.name;
        EXPECT_NEAR(v0.y, 0, 1e-3) << c.name;
        EXPECT_NEAR(v1.x, 0, 1e-3) << c.name;
        if (c.farPlaneEdges)
            EXPECT_NEAR(v1.z, camera.farClipPlane, 0.05f) << c.name;
        else
            EXPECT_NEAR(v1.y, 1, 1e-3) << c.name;
        // Both objects go at once, so the second case starts without the first one's camera and
        // slab.
        scene.DestroyImmediate(o);
        scene.DestroyImmediate(eye);
    }
}

TEST_F(CameraCompanions, TurnWaitsForAPointOnATurningBlock) {
    Player& player = MakePlayer({0, 0.6f, 0});
    SceneObject& rig = scene.CreateObject("rig");
    Ent::CameraTurn& turn = rig.AddComponent<Ent::CameraTurn>();
    StatesManager::currentState = GameState::Game;
    // This is the heading the rig should turn to. It is set before the first LateUpdate, so only
    // the missing point can hold the rig back.
    player.previousRotation = Engine::Quaternion::Euler(0, 90, 0);
    turn.LateUpdate();
    EXPECT_NEAR(Engine::Quaternion::Angle(rig.GetTransform().Rotation(), Engine::Quaternion::Identity()), 0,
                1e-3)
        << "no point found on a turning block yet";
    player.isPointAvailableSincePlayerRun = true;
    turn.LateUpdate();
    // A normalised blend of 3% per frame: a little under 3% of the arc.
    const float first =
        Engine::Quaternion::Angle(rig.GetTransform().Rotation(), Engine::Quaternion::Identity());
    // From 0 towards 90 degrees, 3% of the way gives y = 0.03 * 0.707 = 0.0212 and w = 0.97 +
    // 0.0212 = 0.9912, an angle of about 2.45 degrees, where 3% of the arc would be 2.7.
    EXPECT_GT(first, 2.0f);
    EXPECT_LT(first, 2.8f);
    // Each call covers a share of what is left, so the heading closes in gradually; after 400
    // calls the remainder is far below the tolerance.
    for (int i = 0; i < 400; ++i) turn.LateUpdate();
    EXPECT_NEAR(rig.GetTransform().EulerAngles().y, 90, 0.5f);
}

TEST_F(CameraCompanions, TriggerReframesForTheUserCarOnly) {
    Player& player = MakePlayer({0, 0.6f, 0});
    Ent::CameraMain& rig = MakeRig();
    rig.SetCameraState(Tolvar::Application::Managers::SettingsManager::settings().game);
    Ent::CameraTrigger& own = Trigger(false);

    // A bot's car: nothing, and the trigger stays armed.
    TestCar bot = MakeCar<Car>({5, 0.6f, 0});
    // The handler is given the car's collider directly, so no physics contact is needed. Whose car
    // it is decides the outcome.
    own.OnTriggerEnter(*bot.car->Object().GetComponent<Engine::Collider>());
    EXPECT_TRUE(own.Enabled());
    EXPECT_FALSE(rig.IsInCameraTrigger());

    own.OnTriggerEnter(*player.car->Object().GetComponent<Engine::Collider>());
    EXPECT_FALSE(own.Enabled()) << "fires once, until its block is built again";
    EXPECT_TRUE(rig.IsInCameraTrigger());
    Step(30);
    EXPECT_NEAR(rig.camera->GetTransform().LocalPosition().y, 9, 1e-3);
    EXPECT_NEAR(rig.GetFieldOfView(), 50, 0.5f);

    // Back to the driving view, or to the hold boost's while it runs.
    for (const bool boosted : {false, true}) {
        // The hold boost state is static and the loop does not set it back, so the pass without
        // boost has to come first.
        if (boosted)
            HoldBoostManager::currentState = &HoldBoostManager::startedState;
        Ent::CameraTrigger& back = Trigger(true);
        // Sets the flag as a reframing trigger would leave it, so the restoring trigger has
        // something to clear.
        rig.SetIsInCameraTrigger(true);
        back.OnTriggerEnter(*player.car->Object().GetComponent<Engine::Collider>());
        EXPECT_FALSE(rig.IsInCameraTrigger());
        Step(30);
        EXPECT_NEAR(rig.camera->GetTransform().LocalPosition().z, boosted ? -11 : -9, 1e-3) << boosted;
    }
}

}  // namespace CarTest
