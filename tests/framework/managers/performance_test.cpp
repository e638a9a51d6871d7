// Rendering configurations: the stored choice applied at start-up (clamped), stepping down and
// up by the measured frame rate with the upgrade lock, bad configuration files named, and the
// content's own configurations changing what the renderer draws.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/primitives.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "framework/events/events.h"
#include "framework/managers/performance_manager.h"
#include "framework/managers/render_pipeline.h"
#include "framework/managers/storage_manager.h"
#include "framework/settings/data_asset.h"

using namespace Tolvar;
using namespace Tolvar::Managers;
namespace fs = std::filesystem;

namespace {

// Every index announced by PipelineChanged, in order. It lives at file scope because the handler
// that fills it captures nothing.
std::vector<int> changes;

// Gives each test an empty resource folder with its own configurations and a fresh preferences
// database. Tests write the configuration files first and only then call
// PerformanceManager::Initialize, which reads them.
class Pipelines : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("tolvar-pipelines-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "res/Pipelines");
        Engine::Resources::SetRoot((root / "res").string());
        Engine::Prefs::Open((root / "prefs.sqlite").string());
        Engine::Time::Reset();
        changes.clear();
        // The unary plus turns the lambda into a plain function pointer, which works only while it
        // captures nothing.
        Events::PipelineChanged += +[](int index) { changes.push_back(index); };
    }
    // The manager is reset first, then the preferences and resources let go of the folder, and
    // only then is it deleted.
    void TearDown() override {
        PerformanceManager::ResetForTests();
        Engine::Prefs::Reset();
        Engine::Resources::Reset();
        fs::remove_all(root);
    }
    // Writes files 0_level, 1_level and so on, each with a render scale 0.1 lower than the one
    // before: 1.0, 0.9, 0.8. The number leading the name matches the index the configuration gets,
    // so index 0 is the richest and stepping down means a higher index. A scale that gets too
    // small is refused, so the count has to stay low.
    void Configurations(int count) const {
        for (int i = 0; i < count; ++i)
            Write("Pipelines/" + std::to_string(i) + "_level.json",
                  R"({"$type": "Tolvar.Managers.RenderPipeline", "renderScale": )" +
                      std::to_string(1.0 - 0.1 * i) + "}");
    }
    // The stream is a temporary and is closed at the end of its statement, so the rescan finds a
    // finished file.
    void Write(const std::string& path, const std::string& text) const {
        std::ofstream(root / "res" / path) << text;
        Engine::Resources::Rescan();
    }
    // One measurement: 300 frames at this frame rate.
    static void Measure(float fps) {
        // No real time passes: the manager sees only this frame time, 0.02 s for 50 frames a
        // second, and the Update calls that count as frames. PerformanceManager::frames calls make
        // exactly one measurement, provided the count stood at zero.
        Engine::Time::state.unscaledDeltaTime = 1.0f / fps;
        for (int i = 0; i < PerformanceManager::frames; ++i) Events::Update.Call();
    }

    fs::path root;
};

}  // namespace

TEST_F(Pipelines, StartUpAppliesTheStoredChoiceClamped) {
    // With three configurations the valid choices are 0 to 2. Nothing stored means 2, a stored 7
    // is pulled down to 2 and a stored -4 up to 0.
    const struct {
        int stored;  // -1: nothing stored
        int applied;
    } cases[] = {{-1, 2}, {7, 2}, {0, 0}, {1, 1}, {-4, 0}};
    Configurations(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // The previous row's choice lives both in the manager and in the preferences, so both are
        // cleared before the next start-up.
        PerformanceManager::ResetForTests();
        changes.clear();
        Engine::Prefs::DeleteAll();
        if (c.stored != -1)
            StorageManager::SetInt("currentPipeline", c.stored);
        PerformanceManager::Initialize();
        EXPECT_EQ(PerformanceManager::GetCurrentPipeline(), c.applied);
        // Start-up announces the choice exactly once, also when nothing was stored.
        EXPECT_EQ(changes, std::vector<int>{c.applied});
        // Each configuration becomes a quality level under its file's name, and the engine's
        // current level has to follow the manager's choice.
        EXPECT_EQ(Engine::QualityLevels::Count(), 3);
        EXPECT_EQ(Engine::QualityLevels::CurrentIndex(), c.applied);
        EXPECT_EQ(Engine::QualityLevels::Current().name, std::to_string(c.applied) + "_level");
    }
}

TEST_F(Pipelines, MeasuredFrameRateStepsTheChoice) {
    // All rows start at 2 of five configurations. In these rows 49 and below steps down at once,
    // 50 to 58 leaves the count as it is, and 59 and above counts as good. The middling row has
    // three good, three middling and four good measurements, so the seventh good one is the tenth
    // overall, and it climbs to 1. After a step down climbing is locked, but further steps down
    // are not.
    const struct {
        const char* name;
        std::vector<float> fps;  // one measurement each
        std::vector<int> after;  // the choice after each
    } cases[] = {
        {"slow steps down at once, then never climbs back",
         {40, 60, 60, 60, 60, 60, 60, 60, 60},
         {3, 3, 3, 3, 3, 3, 3, 3, 3}},
        {"slow again steps further", {45, 49}, {3, 4}},
        {"the seventh good measurement climbs, the sixth does not",
         {60, 60, 60, 60, 60, 60, 60},
         {2, 2, 2, 2, 2, 2, 1}},
        {"the count starts again after a climb",
         {59, 59, 59, 59, 59, 59, 59, 59, 59, 59, 59, 59, 59, 59},
         {2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 0}},
        {"middling measurements keep the count",
         {60, 60, 60, 55, 50, 58, 60, 60, 60, 60},
         {2, 2, 2, 2, 2, 2, 2, 2, 2, 1}},
        {"a slow one clears the count and locks", {60, 60, 60, 60, 60, 48, 60}, {2, 2, 2, 2, 2, 3, 3}},
    };
    Configurations(5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the count and the lock of the previous row; the cleared preferences bring the
        // start back to 2.
        PerformanceManager::ResetForTests();
        Engine::Prefs::DeleteAll();
        PerformanceManager::Initialize();
        PerformanceManager::StartAnalysis();
        changes.clear();
        std::vector<int> after;
        for (float fps : c.fps) {
            Measure(fps);
            // Read after each measurement, not just at the end, so a step that comes one
            // measurement early or late is caught.
            after.push_back(PerformanceManager::GetCurrentPipeline());
        }
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(Engine::QualityLevels::CurrentIndex(), c.after.back());
        if (c.after.back() != 2)
            EXPECT_EQ(StorageManager::GetInt("currentPipeline"), c.after.back());
    }
}

// Shows first that a stopped analysis ignores even 10 frames a second, then that a resume restarts
// the frame count. The 200 frames before and the 200 after would make 400, more than the 300 of a
// measurement, yet nothing changes. Only the next 100 complete 300 since the resume, and the
// choice steps to 3.
TEST_F(Pipelines, StoppedOrResumedTheCountersWait) {
    Configurations(4);
    PerformanceManager::Initialize();
    PerformanceManager::StopAnalysis();
    Measure(10);
    EXPECT_EQ(PerformanceManager::GetCurrentPipeline(), 2);
    // Running: a trip to the background throws away the frames counted so far.
    PerformanceManager::StartAnalysis();
    Engine::Time::state.unscaledDeltaTime = 1.0f / 10;
    for (int i = 0; i < 200; ++i) Events::Update.Call();
    Events::ApplicationResumed.Call();
    for (int i = 0; i < 200; ++i) Events::Update.Call();
    EXPECT_EQ(PerformanceManager::GetCurrentPipeline(), 2);
    for (int i = 0; i < 100; ++i) Events::Update.Call();
    EXPECT_EQ(PerformanceManager::GetCurrentPipeline(), 3);
    // Written, not flushed: a process that dies now keeps the old choice.
    Engine::Prefs::Reset();
    Engine::Prefs::Open((root / "prefs.sqlite").string());
    // The step to 3 had been written, but the reopened file doesn't have it, so the next start
    // would begin from the default again.
    EXPECT_FALSE(StorageManager::HasKey("currentPipeline"));
}

TEST_F(Pipelines, BadConfigurationsNameTheFileAndTheField) {
    // The rows cover a value outside its range, values the renderer can't take, a misspelt key, a
    // wrong type and cut-off text. The last one has no field to name, so only the file is
    // expected.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"$type": "Tolvar.Managers.RenderPipeline", "renderScale": 0.1})",
         "field 'renderScale': must be between"},
        {R"({"$type": "Tolvar.Managers.RenderPipeline", "shadowResolution": 1000})",
         "field 'shadowResolution'"},
        {R"({"$type": "Tolvar.Managers.RenderPipeline", "msaaSamples": 3})", "field 'msaaSamples'"},
        {R"({"$type": "Tolvar.Managers.RenderPipeline", "shadow": true})", "field 'shadow'"},
        {R"({"$type": "Tolvar.Managers.RenderPipeline", "shadows": 1})", "field 'shadows'"},
        {R"({"$type": "Tolvar.Managers.RenderPipeline", )", "Pipelines/0_bad"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Each row writes to the same path, so the manager and the loaded resources are dropped
        // first; otherwise a row could be answered with the previous row's content.
        PerformanceManager::ResetForTests();
        Engine::Resources::UnloadAll();
        Write("Pipelines/0_bad.json", c.text);
        try {
            PerformanceManager::Initialize();
            FAIL() << "no error";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // Checked apart from the field, because with several configurations in the folder a
            // field name alone wouldn't tell which file to mend.
            EXPECT_NE(std::string(e.what()).find("0_bad"), std::string::npos) << e.what();
        }
    }
}

// The content's configurations on the real renderer: the richest draws the sun's shadow map and
// the particles, the cheapest draws neither and a smaller picture (scaled up to the screen).
TEST(ContentPipelines, EachConfigurationChangesWhatTheRendererDraws) {
    // The kinds are registered before anything is loaded. After that the order matters too: the
    // platform comes first, offscreen and without a window, then the renderer that draws through
    // it, and the preferences are opened before the manager reads the stored choice from them.
    Engine::RegisterRenderKinds();  // the resources are the build's (the test runner's root)
    Engine::Platform platform;
    Engine::PlatformOptions options;
    options.width = options.height = 96;
    ASSERT_TRUE(platform.Create(options, Engine::PlatformMode::Offscreen)) << platform.Error();
    Engine::RenderSystem renderer;
    ASSERT_TRUE(renderer.Initialize(true)) << renderer.Error();
    Engine::Prefs::Open((fs::temp_directory_path() / ("tolvar-cp-" + std::to_string(::getpid()))).string());
    PerformanceManager::Initialize();
    const auto& pipelines = PerformanceManager::GetPipelines();
    // Asserted, not merely expected, because index 2 is used right below.
    ASSERT_GE(pipelines.size(), 3u);
    EXPECT_TRUE(pipelines[2]->shadows && pipelines[2]->particles && pipelines[2]->renderScale == 1.0f)
        << "a new player starts on a full configuration";

    Engine::Scene scene;
    Engine::SceneObject& cam = scene.CreateObject("Camera");
    cam.GetTransform().SetPosition({0, 4, -6});
    cam.GetTransform().LookAt({0, 0, 0});
    cam.AddComponent<Engine::Camera>().farClipPlane = 100;
    Engine::SceneObject& sun = scene.CreateObject("Sun");
    sun.GetTransform().SetEulerAngles({50, 30, 0});
    Engine::Light& light = sun.AddComponent<Engine::Light>();
    light.type = Engine::LightType::Directional;
    light.shadows = Engine::LightShadows::Soft;
    Engine::Mesh box, ground;
    Engine::Primitives::Box(box, {1, 1, 1});
    Engine::Primitives::Plane(ground, 10, 10, 1, 1);
    Engine::Material grey("Lit");
    // The box is one unit high and raised by half of that, so it stands above the ground plane and
    // has something to cast its shadow on. Both share one material.
    for (auto [mesh, y] : {std::pair{&box, 0.5f}, std::pair{&ground, 0.0f}}) {
        Engine::SceneObject& o = scene.CreateObject("Mesh");
        o.GetTransform().SetPosition({0, y, 0});
        o.AddComponent<Engine::MeshFilter>().sharedMesh = mesh;
        o.AddComponent<Engine::MeshRenderer>().SetSharedMaterial(&grey);
    }
    Engine::SceneObject& fx = scene.CreateObject("Fx");
    fx.GetTransform().SetPosition({1.5f, 0.5f, 0});
    fx.AddComponent<Engine::ParticleSystem>().rateOverTime = 40;
    fx.AddComponent<Engine::ParticleSystemRenderer>();
    // Runs one simulated second, 30 frames of 1/30 s, so that the particle system has had time to
    // emit before anything is drawn.
    for (int i = 0; i < 30; ++i) scene.RunFrame(1.0f / 30);

    // What one configuration drew, copied out because the renderer is used again for the next one.
    struct Drawn {
        int drawCalls, shadowDrawCalls;
        Engine::Texture picture;
    };
    // Switches the configuration and draws the scene once without advancing it, so any difference
    // between two results comes from the configuration and not from moving particles. The
    // statistics and the picture are taken right after their frame.
    auto draw = [&](int index) {
        PerformanceManager::ChangePipeline(index);
        renderer.RenderFrame(scene, nullptr, 96, 96);
        Drawn d{renderer.Stats().drawCalls, renderer.Stats().shadowDrawCalls, {}};
        EXPECT_TRUE(renderer.CaptureFrame(d.picture));
        return d;
    };
    const Drawn full = draw(2);
    const Drawn low = draw(static_cast<int>(pipelines.size()) - 1);
    // These are conditions on the content: if the last configuration still had shadows, particles
    // or full scale, the comparisons below would prove nothing.
    ASSERT_FALSE(pipelines.back()->shadows || pipelines.back()->particles);
    ASSERT_LT(pipelines.back()->renderScale, 1.0f);
    // Shadow draws have their own counter. That is why drawCalls may differ by exactly one, the
    // particles, even though the full configuration also draws the shadow map.
    EXPECT_GT(full.shadowDrawCalls, 0);
    EXPECT_EQ(low.shadowDrawCalls, 0);
    EXPECT_EQ(full.drawCalls, low.drawCalls + 1) << "the particles are one draw";
    // The lower scale applies to the drawing only; the captured picture still has the 96 pixels
    // asked for, and its contents differ from the full one.
    EXPECT_EQ(low.picture.width, 96) << "the picture keeps the screen's size";
    EXPECT_NE(full.picture.pixels, low.picture.pixels);
    PerformanceManager::ResetForTests();
    Engine::Prefs::Reset();
}
