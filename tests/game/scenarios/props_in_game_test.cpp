// The scenarios' props with the game's own templates: the blast at the bank's door, the robbers'
// shots, and the offer screen's progress bar while a scenario is driven.
#include <gtest/gtest.h>

#include "../game_fixture.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/light.h"
#include "framework/managers/pools_manager.h"
#include "game/entities/particles/particle_family.h"
#include "game/entities/props/pistol.h"
#include "game/entities/ui/progress_bar.h"
#include "game/events/events.h"
#include "game/managers/levels_manager.h"
#include "game/managers/scenarios_manager.h"
#include "game/managers/states_manager.h"
#include "game/scenarios/bank_blocks.h"
#include "game/screens/scenario_game.h"
#include "game/screens/scenario_game_monster.h"
#include "game/screens/screen_finder.h"

namespace {

using namespace Tolvar::Application;
using Managers::ScenariosManager;
using Managers::StatesManager;
using Tolvar::Managers::PoolsManager;

// These tests boot the whole game, set off a prop or a screen through a static event or a direct
// call, and then look for the outcome where the game keeps it: active elements in PoolsManager for
// blasts and shots, and isCreated for screens. Time passes only when a test runs frames, so a
// check straight after a call sees the first moment of an effect. The running flag, scenario type
// and game state are static and shared with the live game, so tests that assign them must put them
// back.
int shots = 0;
void OnShot(Entities::Pistol*) {
    ++shots;
}

class ScenarioProps : public GameTest::BootedGame {
protected:
    // The scenario flags outlive the scene, so they are cleared here even when an assertion ends a
    // test early; otherwise the next test would boot with a scenario already running.
    void TearDown() override {
        ScenariosManager::isScenarioRunning = false;
        ScenariosManager::currentScenarioType = ScenarioType::None;
        BootedGame::TearDown();
    }
    // Runs enough whole steps to cover the given time, so 0.05 s at the default step takes three
    // frames. The small margin stops rounding in the running sum from adding one more: 0.5 s is 25
    // frames, not 26.
    void Frames(float seconds, float step = 0.02f) {
        for (float t = 0; t < seconds - 1e-4f; t += step) scene.RunFrame(step);
    }
};

TEST_F(ScenarioProps, TheBankDoorIsBlownOutInABlastThatFlashesAndGoesBack) {
    Engine::SceneObject& o = scene.CreateObject("door");
    o.GetTransform().SetPosition({-5, 0, 15});
    o.AddComponent<Engine::BoxCollider>();
    auto& body = o.AddComponent<Engine::Rigidbody>();
    auto& door = o.AddComponent<Scenarios::BankDoor>();
    door.explosionForce = 300;
    // The door is set off by the event alone, so it has to be subscribed before ScenarioAccepted
    // is called.
    door.Subscribe();
    door.Create(true);
    // The door must be held still until the blast; without this check, the body being free
    // afterwards would prove nothing.
    ASSERT_TRUE(body.IsKinematic());
    Events::ScenarioAccepted.Call();
    EXPECT_FALSE(body.IsKinematic());
    EXPECT_GT(body.Velocity().x, 0) << "out of the bank, towards the road";
    const auto blasts = PoolsManager::GetPoolActiveElements<Entities::ParticleBlow>();
    ASSERT_EQ(blasts.size(), 1u);
    Entities::ParticleBlow& blast = *blasts.front();
    EXPECT_LT(Engine::Vector3::Distance(blast.GetTransform().Position(),
                                        {-5, Scenarios::BankDoor::blastHeight, 15}),
              1e-3f);
    ASSERT_NE(blast.point, nullptr) << "the template's light";
    // No frame has run since the event, so the light is still at about full strength.
    EXPECT_NEAR(blast.point->intensity, Entities::ParticleBlow::flashIntensity, 0.2f);
    Frames(blast.lightTime + 0.1f);
    EXPECT_NEAR(blast.point->intensity, 0, 1e-3f) << "the flash has died down";
    EXPECT_TRUE(blast.Object().ActiveSelf()) << "the smoke still hangs";
    // This comes on top of the frames already run, so the blast's age is past its lifetime by
    // lightTime plus 0.1 s. Its object is switched off and not deleted, which is why the reference
    // can still be read.
    Frames(Entities::ParticleBlow::lifeTime);
    EXPECT_FALSE(blast.Object().ActiveSelf()) << "back in its pool";
    door.Unsubscribe();
}

TEST_F(ScenarioProps, APistolShotFliesAlongThePistolForASecond) {
    Engine::SceneObject& o = scene.CreateObject("pistol");
    // Half a turn about the vertical axis points the pistol's forward along -z, so the expected
    // velocity below has a negative z.
    o.GetTransform().SetPositionAndRotation({0, 1, 0}, Engine::Quaternion::Euler(0, 180, 0));
    auto& pistol = o.AddComponent<Entities::Pistol>();
    shots = 0;
    Events::PistolShoot += &OnShot;
    pistol.StartShoot();
    Events::PistolShoot -= &OnShot;
    EXPECT_EQ(shots, 1);
    const auto flying = PoolsManager::GetPoolActiveElements<Entities::Projectile>();
    ASSERT_EQ(flying.size(), 1u);
    Entities::Projectile& shot = *flying.front();
    ASSERT_NE(shot.rb, nullptr);
    EXPECT_LT(Engine::Vector3::Distance(shot.rb->Velocity(), {0, 0, -Entities::Projectile::defaultVelocity}),
              1e-3f)
        << "backwards, at the police behind";
    // Passing z = -20 within half a second takes a speed above 40 units a second. Under normal
    // gravity the shot would have dropped over a metre by then, far outside the 0.05 allowed on y.
    Frames(0.5f);
    EXPECT_LT(shot.GetTransform().Position().z, -20) << "flying straight (no drop)";
    EXPECT_NEAR(shot.GetTransform().Position().y, 1, 0.05f);
    // Brings the flight to 1.1 s, just past the second a shot lasts.
    Frames(0.6f);
    EXPECT_FALSE(shot.Object().ActiveSelf()) << "back in its pool";
    // A pistol put away (the side away from the police) stays quiet.
    pistol.SetEnabled(false);
    pistol.StartShoot();
    // The first shot has already gone back to the pool, so anything active here could only have
    // come from the disabled pistol.
    EXPECT_TRUE(PoolsManager::GetPoolActiveElements<Entities::Projectile>().empty());
}

TEST_F(ScenarioProps, EachScenarioShowsItsProgressBarOnlyWhileItIsDriven) {
    auto* bank = Screens::FindScreen<Screens::ScenarioGameBank>(scene);
    auto* monster = Screens::FindScreen<Screens::ScenarioGameMonster>(scene);
    ASSERT_NE(bank, nullptr);
    ASSERT_NE(monster, nullptr);
    struct Case {
        const char* what;
        StatesManager::State state;
        bool running;
        ScenarioType type;
        bool bankShown, monsterShown;
    };
    // Neighbouring rows single out the conditions: the offered and the driven robbery differ only
    // in the running flag, and the finish differs from the driven robbery only in the state. A bar
    // needs the flag, its own scenario type and the Game state together.
    const Case cases[] = {
        {"a plain level", StatesManager::State::Game, false, ScenarioType::None, false, false},
        {"the robbery offered, not taken", StatesManager::State::Game, false, ScenarioType::Bank, false,
         false},
        {"the robbery driven", StatesManager::State::Game, true, ScenarioType::Bank, true, false},
        {"the race driven", StatesManager::State::Game, true, ScenarioType::Monster, false, true},
        {"the robbery's finish", StatesManager::State::Finish, true, ScenarioType::Bank, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScenariosManager::isScenarioRunning = c.running;
        ScenariosManager::currentScenarioType = c.type;
        // The state is assigned directly, without going through a state change, so the event on
        // the next line is what makes the screens decide.
        StatesManager::currentState = c.state;
        Events::ScenarioStopFinished.Call();
        EXPECT_EQ(bank->isCreated, c.bankShown);
        EXPECT_EQ(monster->isCreated, c.monsterShown);
        // Out of Game (a world without cargo would fail a driven level), and cleared for the next.
        StatesManager::currentState = StatesManager::State::Menu;
        bank->InstantHide();
        monster->InstantHide();
    }
    // A stop opening while the robbery runs puts the bar away.
    ScenariosManager::isScenarioRunning = true;
    ScenariosManager::currentScenarioType = ScenarioType::Bank;
    StatesManager::currentState = StatesManager::State::Game;
    Events::ScenarioStopFinished.Call();
    // The bar must really be up first, or finding it hidden at the end would prove nothing.
    ASSERT_TRUE(bank->isCreated);
    Events::ScenarioStopStarted.Call();
    StatesManager::currentState = StatesManager::State::Menu;
    // The bar is given 0.3 s to go away, so it is not required to vanish at the event itself.
    Frames(0.3f);
    EXPECT_FALSE(bank->isCreated);
}

}  // namespace
