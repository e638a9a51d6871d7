/*
 * Checks physics data and its reuse: material files, the collision trees built for meshes,
 * component kinds created by name, and steps that allocate nothing once warm. The mesh tests watch
 * two numbers: CachedMeshShapes is how many trees are held now, while BuiltMeshShapes is a running
 * total, so a test notes it first and compares against that. Edits to a mesh reach a collider
 * through MarkChanged followed by SetSharedMesh. SyncTransforms then brings the physics world up
 * to date without running a step.
 */
#include <filesystem>
#include <fstream>

#include "engine/physics/rigidbody_2d.h"
#include "engine/resources/resources.h"
#include "engine/testing/alloc_counter.h"
#include "physics_fixture.h"

namespace PhysicsTest {

using AssetsTest = PhysicsFixture;

TEST(PhysicMaterialTest, ParsesFieldsAndNamesTheFileAndFieldOnErrors) {
    // A combine mode may be given by name or by number; 3 reads as Maximum.
    auto m = ParsePhysicMaterial(R"({"dynamicFriction": 0.05, "staticFriction": 0.1, "bounciness": 0.2,
                                     "frictionCombine": "Minimum", "bounceCombine": 3})",
                                 "Physics/Ice.physicmaterial.json");
    EXPECT_FLOAT_EQ(m->dynamicFriction, 0.05f);
    EXPECT_FLOAT_EQ(m->staticFriction, 0.1f);
    EXPECT_FLOAT_EQ(m->bounciness, 0.2f);
    EXPECT_EQ(m->frictionCombine, PhysicMaterialCombine::Minimum);
    EXPECT_EQ(m->bounceCombine, PhysicMaterialCombine::Maximum);
    // Each pair holds a broken document and the text its error must contain. The error must also
    // name the file, so a bad asset can be traced from the message alone.
    const char* bad[][2] = {{R"({"bounciness": "high"})", "bounciness"},
                            {R"({"frictionCombine": "Sometimes"})", "frictionCombine"},
                            {R"({"staticFriction": -1})", "staticFriction"},
                            {R"({"dynamicFriction": )", "invalid JSON"}};
    for (const auto& b : bad) {
        try {
            ParsePhysicMaterial(b[0], "Physics/Bad.json");
            ADD_FAILURE() << b[0];
        } catch (const ResourceError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("Physics/Bad.json"), std::string::npos) << what;
            EXPECT_NE(what.find(b[1]), std::string::npos) << what;
        }
    }
    // The higher-numbered combine mode wins.
    EXPECT_FLOAT_EQ(
        PhysicMaterial::Combine(0.2f, PhysicMaterialCombine::Average, 0.6f, PhysicMaterialCombine::Minimum),
        0.2f);
    // Maximum outranks Multiply, so the result is the larger value 0.6 and not the product 0.12.
    EXPECT_FLOAT_EQ(
        PhysicMaterial::Combine(0.2f, PhysicMaterialCombine::Maximum, 0.6f, PhysicMaterialCombine::Multiply),
        0.6f);
    EXPECT_FLOAT_EQ(
        PhysicMaterial::Combine(0.2f, PhysicMaterialCombine::Average, 0.6f, PhysicMaterialCombine::Average),
        0.4f);
}

TEST_F(AssetsTest, MaterialLoadsFromTheResourceStoreAndChangesSliding) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "tolvar_physics_materials";
    std::filesystem::create_directories(root / "Physics");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before Load reads it. Load is given the path without the .json ending.
    std::ofstream(root / "Physics" / "Ice.physicmaterial.json")
        << R"({"dynamicFriction": 0, "staticFriction": 0, "frictionCombine": "Minimum"})";
    Resources::SetRoot(root.string());
    const PhysicMaterial* ice = Resources::Load<PhysicMaterial>("Physics/Ice.physicmaterial");
    ASSERT_NE(ice, nullptr);
    EXPECT_EQ(ice->frictionCombine, PhysicMaterialCombine::Minimum);

    // Two boxes pushed along the ground: the one on ice slides much further.
    SceneObject& g = Ground();
    (void)g;
    SceneObject& rough = Box({-3, 0.5f, 0});
    SceneObject& slick = Box({3, 0.5f, 0});
    slick.GetComponent<BoxCollider>()->SetSharedMaterial(ice);
    // Both boxes settle on the ground before they are pushed, so the comparison measures sliding
    // and not landing.
    Step(10);
    rough.GetComponent<Rigidbody>()->SetVelocity({0, 0, 5});
    slick.GetComponent<Rigidbody>()->SetVelocity({0, 0, 5});
    Step(100);
    EXPECT_LT(rough.GetTransform().Position().z, 3.5f);
    // Without friction, 5 m/s over 100 steps of 0.02 s covers about 10 m, so 9 leaves a little
    // room for losses.
    EXPECT_GT(slick.GetTransform().Position().z, 9.0f);
    Resources::Reset();
}

TEST_F(AssetsTest, RoadMeshShapeIsBuiltOncePerMeshAndRebuiltWhenItChanges) {
    Mesh road;
    road.vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    // One submesh with two triangles that share the diagonal from vertex 0 to vertex 2. Both are
    // wound the same way.
    road.subMeshes = {{0, 2, 1, 0, 3, 2}};
    std::vector<MeshCollider*> colliders;
    for (int i = 0; i < 3; ++i) {
        SceneObject& o = scene.CreateObject("block");
        // The road is 10 wide and the blocks stand 20 apart, so each ray below can meet only its
        // own block.
        o.GetTransform().SetPosition({20.0f * i, 0, 0});
        colliders.push_back(&o.AddComponent<MeshCollider>());
        colliders.back()->SetSharedMesh(&road);
    }
    world->SyncTransforms();
    EXPECT_EQ(world->CachedMeshShapes(), 1);
    // Each block sees the road under it.
    for (int i = 0; i < 3; ++i) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({20.0f * i, 2, 0}, {0, -1, 0}, hit));
        // The tree is shared, yet a hit must still name the collider that was struck.
        EXPECT_EQ(hit.collider, colliders[static_cast<size_t>(i)]);
        EXPECT_NEAR(hit.distance, 2.0f, 1e-4f);
    }
    // Edited mesh: the next rebuild makes a new shape from the new vertices.
    for (Vector3& v : road.vertices) v.y = 1.0f;
    road.MarkChanged();
    // All three colliders take the edited mesh, so none is left holding the old version. The ray
    // that follows must see the new height without an explicit SyncTransforms.
    for (MeshCollider* c : colliders) c->SetSharedMesh(&road);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 2, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.distance, 1.0f, 1e-4f);
    EXPECT_EQ(world->CachedMeshShapes(), 1);  // the old version's shape went with its last user
}

// A slab that follows the view is edited every few frames: its collider refits the one tree it
// owns in place (nothing built, nothing allocated), and what rests on it rises with it.
TEST_F(AssetsTest, AMeshEditedInPlaceRefitsItsOwnTree) {
    Mesh slab;
    slab.vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    slab.subMeshes = {{0, 2, 1, 0, 3, 2}};
    SceneObject& ground = scene.CreateObject("slab");
    MeshCollider& collider = ground.AddComponent<MeshCollider>();
    collider.SetSharedMesh(&slab);
    SceneObject& box = Box({0, 0.5f, 0});
    Step(30);
    // Taken after the first build, so any further build during the edits shows up as a difference.
    const uint64_t built = PhysicsWorld::BuiltMeshShapes();
    uint64_t heap = 0;
    for (int lift = 1; lift <= 3; ++lift) {
        for (Vector3& v : slab.vertices) v.y = 0.1f * static_cast<float>(lift);
        slab.MarkChanged();
        // The scope is read before Step, so only the reassignment and the sync are counted, not
        // the simulation.
        const Testing::AllocScope scope;
        collider.SetSharedMesh(&slab);
        world->SyncTransforms();
        heap += scope.Allocations();
        Step(30);
    }
    EXPECT_EQ(PhysicsWorld::BuiltMeshShapes(), built);
    EXPECT_EQ(heap, 0u);
    RaycastHit hit;
    // The ray at (3, 3) misses the box at the origin. The last lift puts the surface at 0.3, so
    // the distance is 2 - 0.3 = 1.7, and the box centre rises from 0.5 to 0.8.
    ASSERT_TRUE(Physics::Raycast({3, 2, 3}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, &collider);
    EXPECT_NEAR(hit.distance, 1.7f, 1e-4f);
    EXPECT_NEAR(box.GetTransform().Position().y, 0.8f, 0.02f);

    // A different vertex count cannot be refitted: the tree is built again.
    slab.vertices.push_back({0, 0.3f, 0});
    slab.MarkChanged();
    collider.SetSharedMesh(&slab);
    world->SyncTransforms();
    EXPECT_EQ(PhysicsWorld::BuiltMeshShapes(), built + 1);
    ASSERT_TRUE(Physics::Raycast({3, 2, 3}, {0, -1, 0}, hit));
    // No triangle uses the fifth vertex, so the surface has not moved although the tree is new.
    EXPECT_NEAR(hit.distance, 1.7f, 1e-4f);
}

// A pooled block's road collider goes back to its pool and comes out again, or is destroyed and
// made anew: a collider keeps its own tree across the first, a pinned mesh keeps it across both.
TEST_F(AssetsTest, CollidersBuiltAgainOnAPinnedMeshBuildNoNewTree) {
    Mesh road, loose;
    for (Mesh* m : {&road, &loose}) {
        m->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
        m->subMeshes = {{0, 2, 1, 0, 3, 2}};
    }
    // Only road is pinned. The two meshes have equal geometry, so any difference in the build
    // counts comes from the pin.
    road.Pin();
    auto block = [&](Mesh& mesh, float x) -> SceneObject& {
        SceneObject& o = scene.CreateObject("block");
        o.GetTransform().SetPosition({x, 0, 0});
        o.AddComponent<MeshCollider>().SetSharedMesh(&mesh);
        return o;
    };
    SceneObject* a = &block(road, 0);
    SceneObject* b = &block(loose, 30);
    world->SyncTransforms();
    const uint64_t built = PhysicsWorld::BuiltMeshShapes();
    // Equal vertices do not make the meshes share a tree: the cache goes by mesh, not by content.
    EXPECT_EQ(world->CachedMeshShapes(), 2);

    for (SceneObject* o : {a, b}) o->SetActive(false);  // back in the pool
    world->SyncTransforms();
    for (SceneObject* o : {a, b}) o->SetActive(true);
    world->SyncTransforms();
    EXPECT_EQ(PhysicsWorld::BuiltMeshShapes(), built);

    // Immediate destruction releases the colliders now; no frame runs here to finish a deferred
    // one. Both pointers are dead afterwards and are set again below.
    scene.DestroyImmediate(*a);
    scene.DestroyImmediate(*b);
    world->SyncTransforms();
    EXPECT_EQ(world->CachedMeshShapes(), 1);  // the pinned road's tree waits for its next user
    a = &block(road, 0);
    b = &block(loose, 30);
    world->SyncTransforms();
    EXPECT_EQ(PhysicsWorld::BuiltMeshShapes(), built + 1);  // only the unpinned mesh again
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 2, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, a->GetComponent<MeshCollider>());
    EXPECT_NEAR(hit.distance, 2.0f, 1e-4f);
    // Ends the hold on the tree before road goes out of scope.
    road.Unpin();
}

TEST_F(AssetsTest, KindsAreRegisteredByShortAndFullName) {
    for (const char* name : {"BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider",
                             "WheelCollider", "Rigidbody", "Rigidbody2D", "FixedJoint", "HingeJoint",
                             "CharacterJoint", "ConfigurableJoint", "Engine.HingeJoint"})
        EXPECT_NE(ComponentKinds::Find(name), nullptr) << name;
    SceneObject& o = scene.CreateObject("data");
    // Creation by kind returns the base type, so the cast proves that the registered kind builds
    // the real class. GetComponent must then find that same object by type.
    Component* c = o.AddComponent(*ComponentKinds::Find("Rigidbody2D"));
    auto* rb2 = dynamic_cast<Rigidbody2D*>(c);
    ASSERT_NE(rb2, nullptr);
    rb2->velocity = {1, 2};
    rb2->bodyType = RigidbodyType2D::Kinematic;
    EXPECT_EQ(o.GetComponent<Rigidbody2D>()->velocity, (Vector2{1, 2}));
}

// Once warm, a driving step with contacts, triggers and wheels allocates nothing: the second
// identical drive over the same ground reuses everything the first one grew.
TEST_F(AssetsTest, WarmStepsAllocateNothing) {
    Ground({200, 1, 200}, {0, 0, 0}, "road");
    Car car = MakeCar({0, 0.6f, -50});
    SceneObject& pad = scene.CreateObject("pad");
    pad.GetTransform().SetPosition({0, 0.5f, -40});
    BoxCollider& t = pad.AddComponent<BoxCollider>();
    t.SetSize({10, 1, 2});
    t.SetIsTrigger(true);
    // Reserved up front so that growth of the log is not counted as an allocation by the step.
    pad.AddComponent<Recorder>().log.reserve(64);
    std::vector<SceneObject*> boxes;
    for (int i = 0; i < 5; ++i) boxes.push_back(&Box({-3.0f + 1.5f * i, 3, -45}, {0.5f, 0.5f, 0.5f}, 2.0f));
    uint64_t heap = 0, bullet = 0;
    // Both passes measure, but the second overwrites heap and bullet, so only the warm pass is
    // checked. Positions and velocities are put back first to make the drives match.
    for (int pass = 0; pass < 2; ++pass) {
        car.root->GetTransform().SetPositionAndRotation({0, 0.6f, -50}, Quaternion::Identity());
        car.body->SetVelocity({});
        car.body->SetAngularVelocity({});
        for (int i = 0; i < 5; ++i) {
            boxes[static_cast<size_t>(i)]->GetTransform().SetPositionAndRotation({-3.0f + 1.5f * i, 3, -45},
                                                                                 Quaternion::Identity());
            boxes[static_cast<size_t>(i)]->GetComponent<Rigidbody>()->SetVelocity({});
        }
        for (WheelCollider* w : car.wheels) w->SetMotorTorque(300);
        Step(20);
        const Testing::AllocScope scope;
        // Bullet's allocations have their own running total, so the pass takes the difference.
        const uint64_t bulletBefore = PhysicsWorld::BulletAllocationCount();
        for (int i = 0; i < 100; ++i) {
            // The centre of mass switches between 0.1 and 0.2 every ten steps and the steering
            // runs from 0 to 9, so changing these values mid-drive must not allocate either.
            car.body->SetCenterOfMass({0, i % 20 < 10 ? 0.1f : 0.2f, 0});
            car.wheels[0]->SetSteerAngle(static_cast<float>(i % 10));
            Step();
        }
        heap = scope.Allocations();
        bullet = PhysicsWorld::BulletAllocationCount() - bulletBefore;
    }
    EXPECT_EQ(heap, 0u);
    EXPECT_EQ(bullet, 0u);
    // Two enters over the two passes show that the car really reached the trigger, so the zero
    // counts do not come from an idle drive.
    EXPECT_GE(pad.GetComponent<Recorder>()->Count("enter:car"), 2);
}

}  // namespace PhysicsTest
