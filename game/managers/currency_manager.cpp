/*
 * Changes the coin balance in memory, writes it to the store and announces it. Change is the
 * common step of the Add and Remove forms, which differ in the event raised after it, while
 * collected coins bypass it and wait for a later save. Load raises CurrencyChanged, so listeners
 * already subscribed get the starting balance.
 */
#include "game/managers/currency_manager.h"

#include "framework/managers/storage_keys.h"
#include "framework/managers/storage_manager.h"
#include "game/events/events.h"

namespace Tolvar::Application::Managers {

using ::Tolvar::Managers::StorageManager;

void CurrencyManager::Initialize() {
    once.Run([] {
        ::Tolvar::Events::Reset += &OnReset;
        Events::FinishState += &OnFinishState;
        Events::CoinCollected += &OnCoinCollected;
        Load();
    });
}

void CurrencyManager::Change(int32_t delta) {
    currency += delta;
    // Written at once: a kill before the next reset or finish loses nothing.
    Save();
}

void CurrencyManager::OnCoinCollected() {
    currency += 1;
    Events::CurrencyChanged.Call(Action{});
}

void CurrencyManager::Add(int32_t count, const Action& action) {
    Change(count);
    Events::CurrencyChanged.Call(action);
}

void CurrencyManager::AddWithAnimation(int32_t count, const Action& action) {
    // The balance is final and stored before the animation begins, so Get already returns the new
    // amount while the counter still moves.
    Change(count);
    RaiseAnimated(action);
}

void CurrencyManager::AddWithoutEvents(int32_t count) {
    Change(count);
}

void CurrencyManager::Remove(int32_t count, const Action& action) {
    Change(-count);
    Events::CurrencyChanged.Call(action);
}

void CurrencyManager::RemoveWithAnimation(int32_t count, const Action& action) {
    Change(-count);
    RaiseAnimated(action);
}

void CurrencyManager::RemoveWithoutEvents(int32_t count) {
    Change(-count);
}

void CurrencyManager::RaiseAnimated(const Action& action) {
    // Holds its own copy of the action, so a listener may call it after this method has returned.
    // CurrencyChanged follows once the listener does call it.
    const Action done = [action] {
        if (action)
            action();
        Events::CurrencyChanged.Call(Action{});
    };
    Events::CurrencyChangedWithAnimation.Call(done);
}

void CurrencyManager::Save() {
    StorageManager::SetInt(currencyStorageKey, currency);
    StorageManager::Save();
}

void CurrencyManager::Load() {
    currency = StorageManager::GetInt(::Tolvar::Managers::StorageKeys::currency);
    Events::CurrencyChanged.Call(Action{});
}

}  // namespace Tolvar::Application::Managers
