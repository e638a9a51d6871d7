#pragma once
// The coin balance. It lives in memory from start-up (loaded from "currency", 0 when missing) and
// is written at every reset and every finish. Every change is written as well, so coins picked up
// or spent between two such moments survive the application being killed. Nothing here checks
// the sign or the sufficiency of the balance: the spending screens check before removing.
//
// Add/Remove raise CurrencyChanged(action); the WithAnimation forms raise
// CurrencyChangedWithAnimation(done), where done runs the action and then raises
// CurrencyChanged(none); the WithoutEvents forms raise nothing (rewards that animate the counter
// themselves). Each collected coin adds 1.
#include <cstdint>
#include <string_view>

#include "framework/director/init_once.h"
#include "framework/events/event_types.h"

namespace Tolvar::Application::Managers {

class CurrencyManager {
public:
    static constexpr std::string_view currencyStorageKey = "currency";
    static inline int32_t currency = 0;

    static void Initialize();

    static int32_t Get() { return currency; }
    static void Add(int32_t count, const Action& action = {});
    static void AddWithAnimation(int32_t count, const Action& action = {});
    static void AddWithoutEvents(int32_t count);
    static void Remove(int32_t count, const Action& action = {});
    static void RemoveWithAnimation(int32_t count, const Action& action = {});
    static void RemoveWithoutEvents(int32_t count);

    // Writes the balance under "currency" and flushes the store.
    static void Save();
    // Reads "currency" (0 when missing) and raises CurrencyChanged(none).
    static void Load();

    static void OnReset() { Save(); }
    static void OnFinishState() { Save(); }
    // A coin picked up while driving is kept in memory and written with the balance at the finish
    // or the next reset: a durable write per coin would stall the frames of a drive.
    static void OnCoinCollected();

private:
    static void Change(int32_t delta);
    static void RaiseAnimated(const Action& action);
    static inline InitOnce once;
};

}  // namespace Tolvar::Application::Managers
