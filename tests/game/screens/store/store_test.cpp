// The store over the shipped content, headless: what the screen shows for the owned cars, the
// upgrade button's state from the balance and the network, paying in coins or by an advert,
// selecting a car (and leaving by the selected one), and the showroom and tiles' renderers.
#include <gtest/gtest.h>

#include <string>

#include "../../game_fixture.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "framework/events/events.h"
#include "framework/managers/storage_manager.h"
#include "framework/services/adverts/adverts.h"
#include "framework/services/device/internet.h"
#include "game/entities/car/car.h"
#include "game/entities/skins/car_skin_controller.h"
#include "game/entities/skins/models_renderer.h"
#include "game/events/events.h"
#include "game/managers/currency_manager.h"
#include "game/managers/models_renderer_manager.h"
#include "game/managers/skin_manager.h"
#include "game/managers/states_manager.h"
#include "game/screens/store/store.h"
#include "game/screens/store/store_scene.h"
#include "game/screens/store/store_widgets.h"

namespace {

using Tolvar::Application::Entities::ModelsRenderer;
using Tolvar::Application::Entities::StoreElement;
using Tolvar::Application::Entities::StoreScene;
using Tolvar::Application::Entities::StoreUpgradeButton;
using Tolvar::Application::Managers::CurrencyManager;
using Tolvar::Application::Managers::ModelsRendererManager;
using Tolvar::Application::Managers::SkinManager;
using Tolvar::Application::Managers::StatesManager;
using Tolvar::Application::Screens::Store;
using Tolvar::Managers::StorageManager;
using ButtonState = StoreUpgradeButton::State;

// Replaces the answer instead of adding a second one. The value is captured by copy because the
// lambda outlives this call. In these tests 0 stands for offline and 2 for online.
void SetReachability(int value) {
    Tolvar::Internet::reachability.Clear();
    Tolvar::Internet::reachability.Add([value] { return value; });
}

// A missing holder or mesh becomes a text, so a comparison fails with a readable message instead
// of a crash.
std::string MeshOf(const Engine::MeshFilter* holder) {
    return holder && holder->sharedMesh ? holder->sharedMesh->Name() : std::string("(none)");
}

class StoreScreen : public GameTest::BootedGame {
protected:
    // Stored before the boot: three owned cars, with car 3 current and two steps up on its wheels.
    // The price of 500 and the wheel mesh expected below follow from this.
    void BeforeBoot() override {
        StorageManager::SetString("unlockedCarIndexes", "[0, 3, 1]");
        StorageManager::SetInt("currentCarDataIndex", 3);
        StorageManager::SetInt("wheels3", 2);
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) scene.RunFrame(1.0f / 60);
    }
    // Enters the store and runs half a second of frames before looking for the screen.
    Store& Open() {
        Run(2);
        StatesManager::ChangeState(StatesManager::State::Store);
        Run(30);
        // The screen under the canvas (the template's prototype is never laid out).
        std::vector<Store*> all;
        // The search also finds the template's prototype. It has no tiles, which is how the loop
        // tells the two apart.
        scene.FindComponents(all, true);
        for (Store* s : all)
            if (!s->storeElements.empty())
                return *s;
        ADD_FAILURE() << "no store screen";
        return *all.front();
    }
    // Calls the button's handlers directly, so whatever lies over the button plays no part here.
    static void Tap(Tolvar::Entities::Button& b) {
        const Engine::PointerEventData data;
        b.OnPointerDown(data);
        b.OnPointerUp(data);
        b.OnPointerClick(data);
    }
};

// The tiles follow the stored list and not the car numbers: tile 1 shows car 3 and tile 2 shows
// car 1.
TEST_F(StoreScreen, ShowsATileForEachOwnedCarInUnlockOrderWithTheCurrentOneSelected) {
    Store& store = Open();
    ASSERT_GE(store.storeElements.size(), static_cast<size_t>(SkinManager::GetSkinsCount()));
    const std::vector<int> expected{0, 3, 1};
    // The screen has at least a tile for each skin, so the loop runs past the owned cars and
    // checks that the spare tiles are hidden.
    for (size_t i = 0; i < store.storeElements.size(); ++i) {
        StoreElement* tile = store.storeElements[i];
        const bool shown = i < expected.size();
        EXPECT_EQ(tile->Object().ActiveInHierarchy(), shown) << i;
        if (!shown)
            continue;
        EXPECT_EQ(tile->carIndex, expected[i]);
        // The two outlines are opposites: the selected one is on for car 3 alone, the passive one
        // for the other owned cars.
        EXPECT_EQ(tile->outlineSeleted->Object().ActiveSelf(), expected[i] == 3) << i;
        EXPECT_EQ(tile->outlinePassive->Object().ActiveSelf(), expected[i] != 3) << i;
    }
    ASSERT_NE(StoreScene::instance, nullptr);
    EXPECT_TRUE(StoreScene::instance->Object().ActiveInHierarchy());
    EXPECT_EQ(StoreScene::instance->ActiveCarIndex(), 3);
    // Ties the showroom to the save: two steps on the wheels give car 3 this mesh.
    EXPECT_EQ(MeshOf(StoreScene::instance->activeCar->skinController->wheels[0]), "WheelStar");
}

TEST_F(StoreScreen, SelectingAnotherCarDrivesItAndTappingTheSelectedOneLeaves) {
    Store& store = Open();
    // The first tap on tile 0 selects car 0, and the showroom and outlines follow at once. The
    // same tile tapped again is then the selected one and leads back to the menu.
    Tap(*store.storeElements[0]);
    EXPECT_EQ(SkinManager::currentCarDataIndex, 0);
    EXPECT_EQ(StoreScene::instance->ActiveCarIndex(), 0);
    EXPECT_TRUE(store.storeElements[0]->outlineSeleted->Object().ActiveSelf());
    EXPECT_FALSE(store.storeElements[1]->outlineSeleted->Object().ActiveSelf());
    Run(2);
    Tap(*store.storeElements[0]);
    Run(2);
    EXPECT_EQ(StatesManager::currentState, StatesManager::State::Menu)
        << "the selected car's tile leaves the store";
    EXPECT_FALSE(StoreScene::instance->Object().ActiveInHierarchy());
}

TEST_F(StoreScreen, TheUpgradeButtonPaysWithMoreCoinsThanThePriceElseOffersAnAdvertWhenOnline) {
    Store& store = Open();
    StoreUpgradeButton& button = *store.upgradeButton;
    const int price = SkinManager::GetCurrentSkinUpgrades()->GetPrice();  // 2 steps: 500
    ASSERT_EQ(price, 500);
    struct Case {
        int coins;
        int reachability;
        ButtonState state;
    };
    // Having exactly the price is not enough: 501 coins pay for 500, but 500 do not. Short of
    // coins, the network decides between the advert and a disabled button.
    for (const Case& c : {Case{501, 0, ButtonState::ForMoneyEnabled}, Case{500, 2, ButtonState::ForAd},
                          Case{500, 0, ButtonState::ForMoneyDisabled}}) {
        SetReachability(c.reachability);
        CurrencyManager::currency = c.coins;
        // The balance and the network were changed behind the button's back, so it is told to work
        // out its state again.
        button.UpdateStatus();
        EXPECT_EQ(button.state, c.state) << c.coins << " coins, reachability " << c.reachability;
        EXPECT_EQ(button.forAdParent->Object().ActiveSelf(), c.state == ButtonState::ForAd);
    }

    // Paying: the coins go, one group goes up a level, both are stored.
    SetReachability(0);
    // 800 less 500 leaves 300, and the steps go from 2 to 3. The next price is 700, so with no
    // network the button ends up disabled.
    CurrencyManager::currency = 800;
    button.UpdateStatus();
    Tap(button);
    EXPECT_EQ(CurrencyManager::currency, 300);
    EXPECT_EQ(SkinManager::GetCurrentSkinUpgrades()->GetTotalUpgradesCount(), 3);
    EXPECT_EQ(StorageManager::GetInt("currency", -1), 300);
    EXPECT_EQ(button.state, ButtonState::ForMoneyDisabled) << "700 now, 300 left";

    // An advert that does not pay out upgrades nothing; one that does upgrades for free.
    bool rewarded = false;
    Tolvar::Incentivized::show.Clear();
    // Answers at once with the current value of `rewarded`, captured by reference, so one hook
    // serves both the refused and the rewarded tap.
    Tolvar::Incentivized::show.Add([&](const std::string& tag, Tolvar::Incentivized::Completion done) {
        EXPECT_EQ(tag, "ad_rewarded_free_upgrade");
        done(rewarded);
    });
    // With 300 coins against a price of 700, going online turns the disabled button into the
    // advert's.
    SetReachability(2);
    button.UpdateStatus();
    ASSERT_EQ(button.state, ButtonState::ForAd);
    Tap(button);
    EXPECT_EQ(SkinManager::GetCurrentSkinUpgrades()->GetTotalUpgradesCount(), 3);
    rewarded = true;
    Tap(button);
    EXPECT_EQ(SkinManager::GetCurrentSkinUpgrades()->GetTotalUpgradesCount(), 4);
    EXPECT_EQ(CurrencyManager::currency, 300);
}

TEST_F(StoreScreen, AFullyUpgradedCarHidesTheUpgradeButtonAndAnotherCarShowsItAgain) {
    StorageManager::SetInt("wheels3", 2);
    Store& store = Open();
    // Puts all four groups of the current car at level 2 directly, leaving nothing to buy.
    SkinManager::GetCurrentSkinUpgrades()->upgradeIndexes = {2, 2, 2, 2};
    store.upgradeButton->UpdateStatus();
    EXPECT_FALSE(store.upgradeButton->Object().ActiveSelf());
    // Car 1 has no upgrades stored by the fixture, so selecting it brings the button back.
    Tolvar::Application::Events::StoreCarSelected.Call(1);
    EXPECT_TRUE(store.upgradeButton->Object().ActiveSelf());
}

// The renderer is made on the first request, shows one car at a time, and switches its camera off
// once there is nothing left to draw.
TEST_F(StoreScreen, TheModelsRendererShowsOnlyTheAskedCarInItsStoredUpgrades) {
    Run(2);
    EXPECT_EQ(ModelsRendererManager::modelsRenderer, nullptr) << "made at the first picture asked for";
    ModelsRenderer* renderer = ModelsRendererManager::GetModelsRenderer();
    ASSERT_NE(renderer, nullptr);
    ASSERT_EQ(renderer->cars.size(), static_cast<size_t>(SkinManager::GetSkinsCount()));
    Engine::RenderTexture texture(64, 64);
    // A request is carried out by the next frame, so each one is followed by a frame before its
    // result is checked.
    ModelsRendererManager::RenderCar(&texture, 3);
    Run(1);
    EXPECT_EQ(renderer->ShownCar(), 3);
    for (size_t i = 0; i < renderer->cars.size(); ++i)
        EXPECT_EQ(renderer->cars[i]->Object().ActiveSelf(), i == 3) << i;
    EXPECT_EQ(MeshOf(renderer->cars[3]->wheels[0]), "WheelStar");
    EXPECT_EQ(renderer->camera->targetTexture, &texture);
    ModelsRendererManager::RenderCar(&texture, 99);
    Run(1);
    EXPECT_EQ(renderer->ShownCar(), -1) << "an index outside the collection shows no car";
    // The empty request was served in the frame before; one more frame and the renderer is idle.
    Run(1);
    EXPECT_TRUE(renderer->IsIdle());
    EXPECT_FALSE(renderer->camera->Enabled());
}

}  // namespace
