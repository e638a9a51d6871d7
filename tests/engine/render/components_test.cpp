// Renderer components as plain data: they must work with no GL at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/input.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/material_loader.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/resources/resources.h"
#include "engine/testing/alloc_counter.h"

namespace Engine {
namespace {

// Looks a kind up by its short name and then by the full name stored in that entry. Both must lead
// to the same pointer, so the registry holds one entry under two keys, not two copies.
TEST(RenderKinds, RegisteredByShortAndFullName) {
    RegisterRenderKinds();
    for (const char* name :
         {"Camera", "Light", "MeshFilter", "MeshRenderer", "SpriteRenderer", "LineRenderer", "TrailRenderer",
          "ParticleSystem", "ParticleSystemRenderer", "TextMesh"}) {
        const ComponentKind* k = ComponentKinds::Find(name);
        ASSERT_NE(k, nullptr) << name;
        EXPECT_EQ(ComponentKinds::Find(k->fullName), k) << k->fullName;
        // A kind without a create function could be found by name but never built from it.
        EXPECT_NE(k->create, nullptr) << name;
    }
}

// Covers the two levels of material data: one instance per name in the library, shared by its
// users, and property blocks that change the look of a single renderer.
TEST(Materials, SharedByNameAndOverriddenPerRenderer) {
    Material& road = MaterialLibrary::GetOrCreate("Road");
    road.SetMainColor({0.5f, 0.5f, 0.5f, 1});
    // Addresses are compared, not values: a second request under the same name must hand back the
    // very same material, or an edit through one reference would not reach the others.
    EXPECT_EQ(&MaterialLibrary::GetOrCreate("Road"), &road);
    EXPECT_EQ(MaterialLibrary::Find("Road"), &road);
    // Find does not create: an unknown name gives null, while GetOrCreate would have added it.
    EXPECT_EQ(MaterialLibrary::Find("Missing"), nullptr);

    Scene scene;
    MeshRenderer& r = scene.CreateObject().AddComponent<MeshRenderer>();
    r.SetSharedMaterial(&road);
    MaterialPropertyBlock block;
    block.SetColor("_FinalColor", {1, 1, 1, 0.5f});
    r.SetPropertyBlock(block);
    // The first call sets the block of the renderer as a whole, this one a block for slot 1. Both
    // are in place so that clearing has two kinds to remove.
    r.SetPropertyBlock(block, 1);
    EXPECT_TRUE(r.HasPropertyBlock());
    // The override stays with the renderer; had it been written into the shared material, other
    // users of "Road" would change too.
    EXPECT_FALSE(road.HasProperty("_FinalColor"));
    MaterialPropertyBlock back;
    r.GetPropertyBlock(back);
    EXPECT_FLOAT_EQ(back.GetColor("_FinalColor").a, 0.5f);
    // Has to drop the slot blocks along with the general one, which is why slot 1 is looked at
    // separately below.
    r.ClearPropertyBlocks();
    EXPECT_FALSE(r.HasPropertyBlock());
    EXPECT_EQ(r.SlotPropertyBlock(1), nullptr);
}

// Resolved() turns named properties into fixed fields plus a bit mask, has, that tells which were
// set. It is asked again after the edits, so a result kept from before them would show up as a
// stale colour.
TEST(Materials, ShaderValuesFollowEditsAndAcceptTheOlderNames) {
    Material m;
    Texture t;
    m.SetColor("_Color", {1, 0, 0, 1});
    m.SetTexture("_MainTex", &t);
    const ShaderValues& a = m.Resolved();
    // An exact comparison of the mask: the older names must fill the base colour and base map bits
    // and leave the others unset.
    EXPECT_EQ(a.has, ShaderValues::BaseColor | ShaderValues::BaseMap);
    EXPECT_EQ(a.baseColor, (Color{1, 0, 0, 1}));
    EXPECT_EQ(a.baseMap, &t);
    m.SetMainColor({0, 0, 1, 1});  // "_BaseColor" wins over "_Color"
    m.SetVector("_BaseMap_ST", {2, 2, 0, 0});
    const ShaderValues& b = m.Resolved();
    EXPECT_EQ(b.baseColor, (Color{0, 0, 1, 1}));
    EXPECT_EQ(b.baseMapST, (Vector4{2, 2, 0, 0}));
    EXPECT_TRUE(b.has & ShaderValues::BaseMapST);
    // A bit stays clear as long as its property was never set.
    EXPECT_FALSE(b.has & ShaderValues::FinalColor);
}

TEST(Materials, ParsesADescriptionFile) {
    // Static, so the lambda can name it without a capture; only a lambda without captures converts
    // to a plain function pointer.
    static Texture roadTexture;
    auto resolve = [](const std::string& path, void*) -> const Texture* {
        return path == "Textures/road" ? &roadTexture : nullptr;
    };
    auto m = ParseMaterialJson(R"({"shader": "Unlit", "blend": "alpha", "doubleSided": true,
        "colors": {"_BaseColor": "#FF000080", "_FinalColor": [1, 1, 1]},
        "floats": {"_Smoothness": 0.25}, "vectors": {"_BaseMap_ST": [2, 2, 0, 0]},
        "textures": {"_BaseMap": "Textures/road"}})",
                               "Materials/Road.material.json", resolve);
    EXPECT_EQ(m->shader, "Unlit");
    EXPECT_TRUE(m->IsTransparent());
    EXPECT_TRUE(m->doubleSided);
    // The last two hex digits are alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(m->MainColor().a, 128 / 255.0f, 1e-3f);
    // The file gives this colour three numbers only, so alpha has to come out as 1.
    EXPECT_FLOAT_EQ(m->GetColor("_FinalColor").a, 1.0f);
    EXPECT_FLOAT_EQ(m->GetFloat("_Smoothness"), 0.25f);
    EXPECT_FLOAT_EQ(m->GetVector("_BaseMap_ST").x, 2.0f);
    EXPECT_EQ(m->GetTexture("_BaseMap"), &roadTexture);
}

// Pairs a broken description with the text its error must contain. Nested fields are named by
// their dotted path, such as colors._BaseColor, and an unknown key is an error as well, not
// something to skip.
TEST(Materials, BadDescriptionsNameTheFileAndField) {
    const struct {
        const char* json;
        const char* field;
    } cases[] = {
        {R"({"shader": 3})", "'shader'"},
        {R"({"blend": "glow"})", "'blend'"},
        {R"({"colors": {"_BaseColor": "red"}})", "'colors._BaseColor'"},
        {R"({"floats": {"_X": "a"}})", "'floats._X'"},
        {R"({"shine": 1})", "'shine'"},
        {R"({"colors": )", "not valid JSON"},
    };
    for (const auto& c : cases) {
        try {
            ParseMaterialJson(c.json, "Materials/Bad.material.json");
            // Reached only when nothing was thrown. It records the failure and lets the loop go on
            // to the remaining cases.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("Materials/Bad.material.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.field), std::string::npos) << what;
        }
    }
}

// Projects a point to the screen and back, then checks the centre ray and the directions of the
// axes. The camera is moved and turned about two axes, so a lost translation or rotation cannot
// cancel out.
TEST(Camera, ScreenAndWorldPointsRoundTrip) {
    Screen::SetSize(540, 960);
    Scene scene;
    SceneObject& o = scene.CreateObject("Main Camera");
    o.SetTag("MainCamera");
    o.GetTransform().SetPosition({1, 2, -10});
    o.GetTransform().SetEulerAngles({10, 20, 0});
    Camera& cam = o.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &cam);

    const Vector3 world{3, 1, 5};
    const Vector3 screen = cam.WorldToScreenPoint(world);
    // The way back works because z of the screen point carries the depth; x and y alone would only
    // fix a ray.
    const Vector3 back = cam.ScreenToWorldPoint(screen);
    EXPECT_NEAR(back.x, world.x, 1e-3f);
    EXPECT_NEAR(back.y, world.y, 1e-3f);
    EXPECT_NEAR(back.z, world.z, 1e-3f);

    // Half of 540 by 960 is (270, 480), so this ray must run along the camera's forward axis. A
    // dot product of 1 needs equal directions and unit length.
    const Ray centre = cam.ScreenPointToRay({270, 480});
    const Vector3 fwd = o.GetTransform().Forward();
    EXPECT_NEAR(Vector3::Dot(centre.direction, fwd), 1.0f, 1e-4f);
    // A point straight ahead lands in the middle of the screen, z = its distance.
    const Vector3 ahead = cam.WorldToScreenPoint(o.GetTransform().Position() + fwd * 7);
    EXPECT_NEAR(ahead.x, 270, 0.01f);
    EXPECT_NEAR(ahead.y, 480, 0.01f);
    EXPECT_NEAR(ahead.z, 7, 1e-4f);
    // Up on screen is up in the world (origin bottom-left).
    EXPECT_GT(cam.WorldToScreenPoint(o.GetTransform().Position() + fwd * 7 + o.GetTransform().Up()).y, 480);
    // The tag alone is not enough: a camera on an inactive object no longer counts as the main
    // one.
    o.SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

// Runs the usual frame loop with a renderer that was started without GL. The simulation must go on
// and cameras are still counted, while nothing is drawn and no picture can be captured.
TEST(NullRenderer, KeepsComponentsWorkingWithoutGL) {
    RegisterRenderKinds();
    Scene scene;
    scene.CreateObject("Camera").AddComponent<Camera>();
    SceneObject& fx = scene.CreateObject("Smoke");
    ParticleSystem& ps = fx.AddComponent<ParticleSystem>();
    fx.AddComponent<ParticleSystemRenderer>();
    ps.rateOverTime = 30;
    RenderSystem renderer;
    ASSERT_TRUE(renderer.Initialize(false));
    EXPECT_FALSE(renderer.HasGL());
    // 30 steps of 1/30 s make one second, so a rate of 30 emits about 30 particles. The check
    // below asks for more than 20, which leaves room for rounding at the start and end.
    for (int i = 0; i < 30; ++i) {
        scene.RunFrame(1.0f / 30);
        renderer.RenderFrame(scene);
    }
    EXPECT_EQ(renderer.Stats().cameras, 1);
    EXPECT_EQ(renderer.Stats().drawCalls, 0);
    EXPECT_GT(ps.ParticleCount(), 20);
    Texture t;
    EXPECT_FALSE(renderer.CaptureFrame(t));
}

TEST(Particles, EmitBurstStopAndClear) {
    Scene scene;
    ParticleSystem& ps = scene.CreateObject().AddComponent<ParticleSystem>();
    // Stops the system and removes its particles, so the settings below take effect from an empty
    // start at Play().
    ps.Stop(true);
    ps.rateOverTime = 10;
    ps.startLifetime = 10;
    ps.bursts = {{0.5f, 7}};
    ps.looping = false;
    ps.duration = 2;
    ps.useAutoRandomSeed = false;
    ps.Play();
    for (int i = 0; i < 100; ++i) ps.Simulate(0.01f);  // 1 s
    // One second at 10 per second gives 10, and the burst at 0.5 s adds 7.
    EXPECT_EQ(ps.ParticleCount(), 10 + 7);
    for (int i = 0; i < 150; ++i) ps.Simulate(0.01f);  // past the 2 s duration
    EXPECT_FALSE(ps.IsEmitting());
    // Emission ended at 2 s: 2 x 10 plus a single burst, as the system does not loop. The clock is
    // at 2.5 s, well short of the 10 s lifetime, so none has died yet.
    EXPECT_EQ(ps.ParticleCount(), 20 + 7);
    ps.Stop(true);
    EXPECT_EQ(ps.ParticleCount(), 0);
    // Not emitting is not the same as not alive: the system counts as finished here because its
    // particles were cleared too.
    EXPECT_FALSE(ps.IsAlive());
}

TEST(Particles, DieAfterTheirLifetimeAndMoveWithStartSpeed) {
    Scene scene;
    ParticleSystem& ps = scene.CreateObject().AddComponent<ParticleSystem>();
    ps.Stop(true);
    // With emission off, the five from Emit() are the only particles. The zero-sized box then
    // starts them all at one point, which makes their position predictable.
    ps.emissionEnabled = false;
    ps.shape = ParticleShape::Box;
    ps.boxSize = {0, 0, 0};
    ps.startSpeed = 2;
    ps.startLifetime = 1;
    ps.Play();
    ps.Emit(5);
    ps.Simulate(0.5f);
    ASSERT_EQ(ps.ParticleCount(), 5);
    // Speed 2 for 0.5 s is 1 m.
    EXPECT_NEAR(ps.ParticleAt(0).position.z, 1.0f, 1e-4f);  // box shape emits along +z
    // Brings the age to 1.1 s, past the lifetime of 1 s.
    ps.Simulate(0.6f);
    EXPECT_EQ(ps.ParticleCount(), 0);
}

TEST(Particles, RunningSystemAllocatesNothing) {
    Scene scene;
    ParticleSystem& ps = scene.CreateObject().AddComponent<ParticleSystem>();
    ps.maxParticles = 200;
    ps.rateOverTime = 500;  // saturates the pool
    ps.bursts = {{0.1f, 20}};
    ps.shape = ParticleShape::Sphere;
    ps.Play();
    // Runs before the counting starts, so buffers that are set up on first use do not count
    // against the steady state.
    ps.Simulate(0.1f);
    Testing::AllocScope scope;
    // 600 steps are 10 s at about 8 new particles per step, so the pool of 200 is refilled as
    // particles die. A full pool must hold the count at its limit instead of growing.
    for (int i = 0; i < 600; ++i) ps.Simulate(1.0f / 60);
    EXPECT_EQ(scope.Allocations(), 0u);
    EXPECT_EQ(ps.ParticleCount(), 200);
}

TEST(Trail, DropsPointsByDistanceAndForgetsOldOnes) {
    Scene scene;
    TrailRenderer& trail = scene.CreateObject().AddComponent<TrailRenderer>();
    trail.time = 1.0f;
    trail.minVertexDistance = 0.5f;
    Testing::AllocScope scope;
    // Samples lie 0.25 m apart and the minimum is 0.5 m, so about every second one leaves a point:
    // 0, 0.5 and so on to 2.5, six in all. The bounds of 5 and 7 allow for the oldest point, whose
    // age is just reaching the limit, and for the moving head.
    for (int i = 0; i <= 10; ++i) trail.Sample({0, 0, i * 0.25f}, i * 0.1);  // 2.5 m in 1 s
    EXPECT_EQ(scope.Allocations(), 0u);
    EXPECT_GE(trail.PointCount(), 5);
    EXPECT_LE(trail.PointCount(), 7);
    EXPECT_NEAR(trail.PointAt(trail.PointCount() - 1).position.z, 2.5f, 1e-5f);
    // Four seconds later the earlier points are all older than the 1 s limit; at most the new
    // sample remains.
    trail.Sample({0, 0, 2.5f}, 5.0);
    EXPECT_LE(trail.PointCount(), 1);
}

TEST(Line, PositionsAreClampedToTheCount) {
    Scene scene;
    LineRenderer& line = scene.CreateObject().AddComponent<LineRenderer>();
    line.SetPositionCount(2);
    line.SetPosition(1, {1, 2, 3});
    line.SetPosition(5, {9, 9, 9});  // out of range: ignored
    EXPECT_EQ(line.GetPosition(1), (Vector3{1, 2, 3}));
    // Reading past the count gives a zero vector, not an error.
    EXPECT_EQ(line.GetPosition(5), Vector3{});
}

// An index outside the three levels is pulled to the nearest valid one: 7 becomes 2 and -3 becomes
// 0. The levels run from best to cheapest.
TEST(QualityLevels, SwitchClampsAndCounts) {
    QualityLevels::SetDefaults();
    ASSERT_EQ(QualityLevels::Count(), 3);
    const uint32_t v = QualityLevels::Version();
    QualityLevels::SetCurrent(7);
    EXPECT_EQ(QualityLevels::CurrentIndex(), 2);
    EXPECT_EQ(QualityLevels::Current().name, "Low");
    EXPECT_FALSE(QualityLevels::Current().shadows);
    // The version changes with the switch, so code that keeps values derived from the settings can
    // notice by comparing numbers.
    EXPECT_NE(QualityLevels::Version(), v);
    QualityLevels::SetCurrent(-3);
    EXPECT_EQ(QualityLevels::Current().name, "High");
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

// Goes the whole way from a file on disk through the resource store to the material library, once
// with a good file and once with a bad one.
TEST(MaterialResources, LoadFromTheStoreAndJoinTheLibrary) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "tolvar_material_test";
    std::filesystem::create_directories(root / "Materials");
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the load below reads it.
    std::ofstream(root / "Materials" / "Road.json") << R"({"colors": {"_BaseColor": "#336699"}})";
    std::ofstream(root / "Materials" / "Bad.json") << R"({"colors": {"_BaseColor": 5}})";
    Resources::SetRoot(root.string());
    // The root and the loader must both be in place before the first Load of a material.
    RegisterMaterialResourceLoader();
    Material* road = Resources::Load<Material>("Materials/Road");
    ASSERT_NE(road, nullptr);
    // The library name is the last part of the resource path. An earlier test in the same process
    // may have made its own "Road", so this also asks that the name now leads to the loaded one.
    EXPECT_EQ(MaterialLibrary::Find("Road"), road);
    // The last pair of "#336699" is blue: 0x99 is 153, and 153 / 255 is 0.6.
    EXPECT_NEAR(road->MainColor().b, 0x99 / 255.0f, 1e-4f);
    try {
        Resources::Load<Material>("Materials/Bad");
        ADD_FAILURE() << "bad material accepted";
    } catch (const ResourceError& e) {
        // The message must name both the file and the field, so that a bad asset can be found from
        // the error alone.
        EXPECT_NE(std::string(e.what()).find("Bad.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("colors._BaseColor"), std::string::npos) << e.what();
    }
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace Engine
