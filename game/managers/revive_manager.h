#pragma once
// A failed attempt may be revived: the level restarts from the block the car was on, with a fresh
// load loaded at once, at most revivesCount times per level.
//
// Available only outside a scenario, off the tutorial, with revives enabled, fewer than
// revivesCount used in this level, and the level progress within [reviveMinLevelProgress,
// reviveMaxLevelProgress]. The spawn point follows the car: every change of its current block
// (forward or back) stores that block's position and the player's previous target direction.
//
// Revive() marks the request and raises RequestCustomReset. The next pre-reset consumes the
// request (keeping the revived flag and the count); a pre-reset without one clears both. At the
// reset of a revived attempt the new player faces spawnDirection and its car stands 1.1 m over the
// spawn point (the block's height, 0 on the ground) turned the same way.
//
// The first revive ever is free when isShowReviveFirstTimeForFree is set: "freeRevive" in the
// store (its default that setting) says whether it is still there; after it, a revive costs a
// rewarded advert ("ad_rewarded_revive").
#include <cstdint>
#include <functional>

#include "engine/core/vector.h"
#include "framework/director/init_once.h"

namespace Tolvar::Application::Managers {

class ReviveManager {
public:
    static constexpr const char* freeReviveStorageKey = "freeRevive";
    static constexpr float spawnHeight = 1.1f;

    static inline bool isReviveRequested = false;
    // The current level is being replayed after a revive.
    static inline bool isCurrentLevelRevived = false;
    // Revives used in this level.
    static inline int32_t currentIndex = 0;
    static inline Engine::Vector3 spawnPosition;
    static inline Engine::Vector3 spawnDirection{0, 0, 1};

    static void Initialize();

    static bool IsAvailable();
    static void Revive();
    static bool IsEnabled();
    static int32_t GetRevivesAllowedCount();
    static bool IsFreeReviveAvailable();
    static void MakeFreeReviveUnavailable();
    // What accepting the offer does: the free revive while there is one, else a rewarded advert;
    // Revive() on success. done(false) when the advert was refused or not watched (the offer stays).
    static void Take(const std::function<void(bool revived)>& done);

    static void OnPreReset();
    static void OnReset();
    static void OnPlayerChangedCurrentBlock();

private:
    static inline InitOnce once;
};

}  // namespace Tolvar::Application::Managers
