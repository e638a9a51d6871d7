// The tween manager's start-up configuration, and pause / resume with the application through
// the director (focus and pause notifications both arrive on a trip to the background).
#include "framework/tweens/tweens_manager.h"

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "framework/director/startup.h"
#include "framework/entities/tweener.h"
#include "framework/events/events.h"

namespace {

TEST(TweensManager, ConfiguresTheLibraryOnce) {
    Tolvar::Managers::TweensManager::Initialize();
    Tolvar::Managers::TweensManager::Initialize();
    EXPECT_EQ(Engine::Tweens::TweenCapacity(), 500);
    EXPECT_EQ(Engine::Tweens::SequenceCapacity(), 100);
    EXPECT_EQ(Engine::Tweens::DefaultEase(), Engine::Ease::Linear);
    EXPECT_EQ(Tolvar::Events::ApplicationPaused.SubscriberCount(), 1);
}

TEST(TweensManager, BackgroundTripPausesAndResumesTweens) {
    Engine::Scene scene;
    // The tween manager alone: the full framework lists would read the game's content, whose
    // settings name classes a framework program does not know.
    static const Tolvar::ManagerEntry managers[] = {
        {"TweensManager", &Tolvar::Managers::TweensManager::Initialize}};
    Tolvar::BootConfig config;
    config.useFrameworkLists = false;
    config.managers = managers;
    Tolvar::Boot(scene, config);
    auto& node = scene.CreateObject("node").AddComponent<Tolvar::Entities::Tweener>();
    node.MoveLocal(1.0f, 10, 0, 0);
    node.Sequence();
    scene.RunFrame(0.1f);
    const float before = node.GetLocalPositionX();
    EXPECT_GT(before, 0.0f);
    Engine::Application::RaiseFocus(false);
    Engine::Application::RaisePause(true);
    for (int i = 0; i < 3; ++i) scene.RunFrame(0.1f);
    EXPECT_FLOAT_EQ(node.GetLocalPositionX(), before);
    Engine::Application::RaisePause(false);
    Engine::Application::RaiseFocus(true);
    scene.RunFrame(0.1f);
    EXPECT_GT(node.GetLocalPositionX(), before);
}

}  // namespace
