/*
 * Plays the part of a store: requests arrive through the purchase slots and replies go out as
 * native messages. Purchase asks the player and lets Record write the list, Restore replays that
 * list, and validation looks only at the offers. The list lives as JSON text in the preference
 * store, so each read parses it anew. Fields in a message are separated by '|'.
 */
#include "framework/services/purchases/desktop_store.h"

#include <ctime>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "framework/managers/storage_manager.h"
#include "framework/services/bridge/desktop_dialog.h"
#include "framework/services/bridge/native_messages.h"
#include "framework/services/purchases/desktop_settings.h"
#include "framework/services/purchases/purchases.h"

namespace Tolvar::Desktop {

using Managers::StorageManager;
using nlohmann::json;

namespace {

// The stored list, or nullopt-like false when it is there but unreadable.
bool Read(std::vector<DesktopStore::Bought>& out) {
    out.clear();
    const std::string text = StorageManager::GetString(DesktopStore::purchasesKey);
    if (text.empty())
        return true;
    const json stored = json::parse(text, nullptr, false);
    if (!stored.is_array())
        return false;
    for (const json& b : stored) {
        // One bad entry rejects the whole list, and out may already hold earlier entries, so
        // callers clear it on false. A missing time reads as 0.
        if (!b.is_object() || !b.contains("id") || !b["id"].is_string())
            return false;
        out.push_back({b["id"].get<std::string>(), b.value("time", int64_t{0})});
    }
    return true;
}

// Counts the dialog on screen as well as those queued, so a new one raises the total in either
// case.
int DialogsPending() {
    return static_cast<int>(Dialog::Waiting()) + (Dialog::IsShowing() ? 1 : 0);
}

void Purchase(const std::string& productId) {
    const StoreOffer* offer = DesktopSettings::FindOffer(productId);
    if (!offer) {
        Engine::Log::Warning("desktop store: ", productId, " is not offered (", DesktopSettings::filePath,
                             ")");
        NativeMessages::Post("OnPurchase", "Failed");
        return;
    }
    const int before = DialogsPending();
    // The callback may run after this function has returned, so it holds its own copy of the id.
    // Button 0 is "Buy"; any other answer counts as cancelled.
    Dialog::Show("Buy " + offer->title + "?",
                 "Price: " + offer->price + ". This is a local store: no money changes hands.",
                 {"Buy", "Cancel"}, [productId](int button) {
                     if (button != 0) {
                         NativeMessages::Post("OnPurchase", "Cancelled");
                         return;
                     }
                     NativeMessages::Post("OnPurchase",
                                          DesktopStore::Record(productId) ? "Succeed" : "Failed");
                 });
    // An unchanged count is taken to mean that no dialog was raised and the callback will not
    // reply, so the failure is posted here. With none open, a raised dialog moves the count from 0
    // to 1.
    if (DialogsPending() == before)
        NativeMessages::Post("OnPurchase", "Failed");  // nowhere to ask the player
}

void Restore() {
    std::vector<DesktopStore::Bought> bought = DesktopStore::Purchases();
    std::set<std::string> told;
    // insert() reports false for an id already told: purchases a, b, a give replies for a and b
    // only.
    for (const DesktopStore::Bought& b : bought)
        if (told.insert(b.id).second)
            NativeMessages::Post("OnRestore", "Succeed|" + b.id);
    if (told.empty())
        NativeMessages::Post("OnRestore", "Failed");
}

}  // namespace

std::vector<DesktopStore::Bought> DesktopStore::Purchases() {
    std::vector<Bought> bought;
    if (!Read(bought)) {
        Engine::Log::Error("desktop store: the preference store's ", purchasesKey,
                           " is unreadable; nothing restored");
        bought.clear();
    }
    return bought;
}

bool DesktopStore::Record(const std::string& productId) {
    std::vector<Bought> bought;
    // The exact old text is held for the rollback below, even when it cannot be parsed.
    const std::string before = StorageManager::GetString(purchasesKey);
    if (!Read(bought)) {
        // Keep what cannot be read where nothing overwrites it, then start a new list.
        if (!StorageManager::HasKey(unreadableKey))
            StorageManager::SetString(unreadableKey, before);
        Engine::Log::Error("desktop store: the preference store's ", purchasesKey,
                           " is unreadable; kept under ", unreadableKey, " and a new list started");
        bought.clear();
    }
    bought.push_back({productId, static_cast<int64_t>(std::time(nullptr))});
    json list = json::array();
    for (const Bought& b : bought) list.push_back({{"id", b.id}, {"time", b.time}});
    StorageManager::SetString(purchasesKey, list.dump());
    // Only a successful save counts as a purchase. On failure the key goes back to its old text,
    // readable or not; if that was empty, the key is removed.
    if (Engine::Prefs::Save())
        return true;
    // Not durable: keep nothing of it, so the player is not told of a purchase that may vanish.
    if (before.empty())
        StorageManager::Remove(purchasesKey);
    else
        StorageManager::SetString(purchasesKey, before);
    Engine::Log::Error("desktop store: the purchase of ", productId,
                       " could not be saved; reported as failed");
    return false;
}

void DesktopStore::Bind() {
    NativeMessages::Initialize();
    Tolvar::Purchases::Initialize();
    Tolvar::Purchases::validateProducts += [](const std::vector<std::string>& productIds) {
        for (const std::string& id : productIds) {
            const StoreOffer* offer = DesktopSettings::FindOffer(id);
            // Example reply: "ValidProductReceived|gems|Gems|1.99". An id holding '|' would shift
            // those fields, so it is never reported as valid, even if a test's unchecked settings
            // offer it.
            if (offer && id.find('|') == std::string::npos)
                NativeMessages::Post("OnPurchase",
                                     "ValidProductReceived|" + id + "|" + offer->title + "|" + offer->price);
            else
                NativeMessages::Post("OnPurchase", "InvalidProductReceived|" + id);
        }
    };
    Tolvar::Purchases::purchaseProduct += &Purchase;
    Tolvar::Purchases::restoreProducts += &Restore;
}

void BindPurchases() {
    DesktopStore::Bind();
}

}  // namespace Tolvar::Desktop
