// Purchases: validation replies, purchases and restores with and without a network, the invalid
// product, and the desktop's local store (the player confirms on a dialog, a purchase is durable
// before it is reported, a restore names each product once).
#include <gtest/gtest.h>

#include <fstream>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "framework/managers/storage_manager.h"
#include "framework/services/purchases/desktop_settings.h"
#include "framework/services/purchases/desktop_store.h"
#include "framework/services/purchases/purchases.h"
#include "game/boot/game_registration.h"
#include "services_fixture.h"

using namespace ServicesTest;
using Desktop::DesktopStore;
using Desktop::Dialog;
using Result = Purchases::Result;

namespace {

// Takes purchases from request to reply. The fixture puts in two offers and a network state the
// tests can switch, and the tests then drive Purchases with handlers of their own or with the
// desktop store. A purchase opens a dialog, a tap answers it, and the result reaches the callback
// at the next frame. Products have to be validated before they can be bought, so most tests begin
// with OpenStore(). The final test checks the desktop settings on their own, without the fixture.
class LocalStore : public ServicesWorld {
protected:
    void SetUp() override {
        ServicesWorld::SetUp();
        Application::RegisterGame();  // the shipped content names the game's settings classes
        // Purchases is static and shared by the whole process, so it is reset here and again in
        // TearDown to keep one test's products out of the next.
        Purchases::ResetForTests();
        // The content's configuration validates noads, coins.small and coins.large; this store
        // offers the first two.
        offers.store.products = {{"noads", "No adverts", "$2.99"},
                                 {"coins.small", "A bag of coins", "$0.99"}};
        Desktop::DesktopSettings::UseForTests(&offers);
        Online(true);
    }
    void TearDown() override {
        // The pointer handed over in SetUp leads to a member of this fixture, so it is withdrawn
        // before the fixture is destroyed.
        Desktop::DesktopSettings::UseForTests(nullptr);
        Purchases::ResetForTests();
        ServicesWorld::TearDown();
    }
    static void Online(bool online) {
        // Handlers are added with +=, so the previous one is dropped first; otherwise a switch to
        // offline would leave the online handler bound as well.
        Internet::ResetForTests();
        Internet::reachability += [online] { return online ? 2 : 0; };
    }
    // The desktop store, validated.
    void OpenStore() {
        // The store is bound before validation is asked for, or nobody would answer; the replies
        // are in the maps only after the frame.
        DesktopStore::Bind();
        Purchases::ValidateProducts();
        Frame();
    }
    // Buys through the dialog; the answer is delivered at the next frame.
    Result Buy(const std::string& id, int button = 0) {
        // None survives if no reply comes, which tells a missing answer from Failed. The callback
        // writes to this local by reference, so the reply must arrive before Buy returns.
        Result result = Result::None;
        Purchases::PurchaseProduct(id, [&](Result r) { result = r; });
        // The result of FindOffer is used unchecked, so `id` must be one of the fixture's offers.
        EXPECT_EQ(Dialog::ShowingTitle(), "Buy " + Desktop::DesktopSettings::FindOffer(id)->title + "?");
        // Button 0 confirms the purchase and button 1 cancels it.
        Tap(*Dialog::ButtonOf(button));
        Frame();
        return result;
    }

    Desktop::DesktopSettings offers;
};

}  // namespace

TEST_F(LocalStore, ValidationRepliesFillTheMapsAfresh) {
    std::vector<std::string> asked;
    // This handler only notes the ids and sends no replies, so the test can raise the replies
    // itself.
    Purchases::validateProducts += [&](const std::vector<std::string>& ids) { asked = ids; };
    Engine::Log::ClearCaptured();
    Purchases::ValidateProducts();
    EXPECT_EQ(asked, (std::vector<std::string>{"noads", "coins.small", "coins.large"}));
    EXPECT_NE(
        Engine::Log::Captured().find("There are any <b>native dependency</b> to resolve in-app purchases."),
        std::string::npos);
    Events::PurchaseValidProductReceived.Call("noads", "No adverts", "$2.99");
    Events::PurchaseInvalidProductReceived.Call("coins.large");
    EXPECT_TRUE(Purchases::IsProductValid("noads"));
    EXPECT_FALSE(Purchases::IsProductValid("coins.large"));
    EXPECT_EQ(Purchases::GetValidProducts().at("noads").price, "$2.99");
    EXPECT_EQ(Purchases::GetInvalidProducts().count("coins.large"), 1u);
    // Within one validation a second valid reply for the same id is an error, not an update of the
    // title or price.
    EXPECT_THROW(Events::PurchaseValidProductReceived.Call("noads", "again", "$1"), std::invalid_argument);
    // Asking again empties both maps before any reply, and they stay empty because the bound
    // handler sends none.
    Purchases::ValidateProducts();
    EXPECT_TRUE(Purchases::GetValidProducts().empty() && Purchases::GetInvalidProducts().empty());
}

TEST_F(LocalStore, TheDesktopStoreAnswersFromItsOffers) {
    OpenStore();
    // Three products are asked for and two are offered: noads and coins.small come back valid,
    // coins.large invalid.
    EXPECT_EQ(Purchases::GetValidProducts().size(), 2u);
    EXPECT_EQ(Purchases::GetValidProducts().at("coins.small").title, "A bag of coins");
    EXPECT_EQ(Purchases::GetInvalidProducts().count("coins.large"), 1u);
    // The native message path trims the package identifier a phone's store adds.
    Events::SetPackageIdentifier("com.example.cargo");
    NativeMessages::Post("OnPurchase", "InvalidProductReceived|com.example.cargo.extra");
    Frame();
    // "com.example.cargo.extra" without the package identifier and the dot after it leaves
    // "extra".
    EXPECT_EQ(Purchases::GetInvalidProducts().count("extra"), 1u);
}

TEST_F(LocalStore, WithoutANetworkNothingIsAsked) {
    OpenStore();
    int asked = 0;
    // These counters are added beside the store's own handlers, so a request that got past the
    // network check would raise `asked`.
    Purchases::purchaseProduct += [&](const std::string&) { ++asked; };
    Purchases::restoreProducts += [&] { ++asked; };
    Online(false);
    std::vector<std::pair<Result, std::string>> replies;
    Purchases::PurchaseProduct("noads", [&](Result r) { replies.push_back({r, "purchase"}); });
    Purchases::PurchaseProduct("not.validated", [&](Result r) { replies.push_back({r, "purchase"}); });
    Purchases::RestoreProducts([&](Result r, const std::string& id) { replies.push_back({r, id}); });
    // No frame has run, so the failures were delivered during the calls. The network is checked
    // before the product: "not.validated" gets Failed here, whereas online an invalid product
    // throws.
    EXPECT_EQ(replies,
              (std::vector<std::pair<Result, std::string>>{
                  {Result::Failed, "purchase"}, {Result::Failed, "purchase"}, {Result::Failed, ""}}));
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(Dialog::IsShowing());
}

TEST_F(LocalStore, AnInvalidProductIsRefusedBeforeTheStoreIsAsked) {
    OpenStore();
    // The first id was reported invalid by the store, the second was never part of a validation;
    // both must throw from the call itself.
    for (const char* id : {"coins.large", "never.configured"}) {
        try {
            Purchases::PurchaseProduct(id, [](Result) { ADD_FAILURE() << "no reply expected"; });
            ADD_FAILURE() << "no error for " << id;
        } catch (const InvalidProductException& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("You are trying to purchase a product which is not valid: ") + id);
        }
    }
    EXPECT_FALSE(Dialog::IsShowing());
}

TEST_F(LocalStore, APurchaseIsDurableBeforeItIsReported) {
    OpenStore();
    bool keptWhenTold = false;
    Purchases::PurchaseProduct("noads", [&](Result r) {
        // A failed ASSERT leaves only this lambda. `keptWhenTold` then stays false, so the check
        // after the frame fails too, as it does when no reply comes at all.
        ASSERT_EQ(r, Result::Succeed);
        // As if the process died right now: the file alone must hold the purchase.
        Engine::Prefs::Reset();
        Engine::Prefs::Open(PrefsPath());
        const auto bought = DesktopStore::Purchases();
        keptWhenTold = bought.size() == 1 && bought[0].id == "noads";
    });
    Tap(*Dialog::ButtonOf(0));
    Frame();
    EXPECT_TRUE(keptWhenTold);
}

TEST_F(LocalStore, CancelledOrUnsavedPurchasesKeepNothing) {
    OpenStore();
    EXPECT_EQ(Buy("noads", 1), Result::Cancelled);
    EXPECT_TRUE(DesktopStore::Purchases().empty());
    // A store that cannot be written: Failed, and nothing that could vanish later.
    std::ofstream(root / "blocked") << "not a folder";
    Engine::Prefs::Reset();
    // "blocked" is a plain file, so no folder or database can be made beneath it and the
    // preferences fall back to memory.
    Engine::Prefs::Open((root / "blocked" / "prefs.sqlite").string());
    ASSERT_TRUE(Engine::Prefs::InMemoryOnly());
    EXPECT_EQ(Buy("noads"), Result::Failed);
    // The purchase must not linger in memory either, or it would count as bought until the process
    // ends although Failed was reported.
    EXPECT_FALSE(Managers::StorageManager::HasKey(DesktopStore::purchasesKey));
}

TEST_F(LocalStore, RestoreNamesEveryProductBoughtOnce) {
    OpenStore();
    std::vector<std::pair<Result, std::string>> restored;
    auto restore = [&] {
        restored.clear();
        Purchases::RestoreProducts([&](Result r, const std::string& id) { restored.push_back({r, id}); });
        Frame();
    };
    restore();
    // With nothing bought a restore still replies, once, with Failed and an empty id.
    EXPECT_EQ(restored, (std::vector<std::pair<Result, std::string>>{{Result::Failed, ""}}));
    ASSERT_EQ(Buy("coins.small"), Result::Succeed);
    ASSERT_EQ(Buy("noads"), Result::Succeed);
    ASSERT_EQ(Buy("coins.small"), Result::Succeed);
    Restart();
    // The validated products are forgotten and asked for again, so what is restored can come only
    // from the store's saved list.
    Purchases::ResetForTests();
    OpenStore();
    restore();
    // Bought were coins.small, noads and coins.small again; the replies name two products, in the
    // order of their first purchase.
    EXPECT_EQ(restored, (std::vector<std::pair<Result, std::string>>{{Result::Succeed, "coins.small"},
                                                                     {Result::Succeed, "noads"}}));
    // The saved list still has all three purchases: repeats are left out of the replies, not out
    // of the storage.
    EXPECT_EQ(DesktopStore::Purchases().size(), 3u);
}

TEST_F(LocalStore, AnUnreadableListIsKeptAsideNotOverwritten) {
    OpenStore();
    Managers::StorageManager::SetString(DesktopStore::purchasesKey, "{broken");
    ASSERT_EQ(Buy("noads"), Result::Succeed);
    // Buying over text that cannot be parsed moves that text to another key and starts a new list,
    // which then holds just the new purchase.
    EXPECT_EQ(Managers::StorageManager::GetString(DesktopStore::unreadableKey), "{broken");
    ASSERT_EQ(DesktopStore::Purchases().size(), 1u);
}

TEST(DesktopSettingsFile, BadOffersNameTheField) {
    // In a native message '|' divides the fields, so an id "a|b" would turn
    // "ValidProductReceived|a|b|A|$1" into five fields where four are expected. For a repeated id
    // the error names the later entry, index 1.
    const struct {
        Desktop::DesktopSettings settings;
        const char* message;
    } cases[] = {
        {{{{{"a", "A", "$1"}, {"a", "B", "$2"}}}, {}},
         "field 'store.products[1].id': \"a\" is offered twice"},
        {{{{{"a|b", "A", "$1"}}}, {}}, "field 'store.products[0].id': must not hold '|'"},
        {{{{{"a", "", "$1"}}}, {}}, "field 'store.products[0].title': is empty"},
        {{{}, {"Player", "../elsewhere.sqlite"}}, "field 'services.fileName'"},
        {{{}, {"", "services.sqlite"}}, "field 'services.player': is empty"},
    };
    for (const auto& c : cases) {
        try {
            c.settings.Check("Settings/settings.desktop");
            // Reached only when Check accepts a bad row, since a refusal jumps to the handler
            // below.
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // The path given to Check has to come back in the message, so that the reader knows
            // which file to correct.
            EXPECT_NE(std::string(e.what()).find("Settings/settings.desktop"), std::string::npos);
        }
    }
}
