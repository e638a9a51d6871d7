/*
 * Holds the game's events as one macro that applies a caller's macro X to each entry, so
 * declarations and listings cannot drift apart. The registry class expands it once with a
 * declaring macro to get its members, and Members() expands it again with a listing macro to get
 * an array of pointers to them. The order of the entries therefore sets the order of both. The two
 * included headers bring in the argument types, and those of the game are only declared there,
 * which is enough for passing them by pointer or reference.
 */
#pragma once
// Every member of the game registry, with its argument types: X(name, args...).
#include "framework/events/event_types.h"
#include "game/events/event_types.h"

// X must accept a name alone as well as a name with one or more types: CargoLoadStarted passes no
// type, StoreCarUpgraded passes two. Types are spelled from the global namespace so that they
// resolve wherever the list is expanded. Notes inside the list must be block comments, because the
// backslashes join the lines before comments are removed and a line comment would swallow every
// later entry. Each line but the last needs its backslash. A type with a comma outside
// parentheses, such as a two-argument template, would be split into two arguments; give it an
// alias first.
#define TOLVAR_GAME_EVENTS(X)                                                            \
    /* Cargo */                                                                          \
    X(CargoLoadStarted)                                                                  \
    X(CargoLoadFinished)                                                                 \
    X(CargoUnloadStarted)                                                                \
    X(CargoUnloadFinished)                                                               \
    X(FirstCargoCollected)                                                               \
    X(CargoExploded, ::Tolvar::Application::Entities::Cargo*)                            \
    X(CargoParticleExplosionCreated, ::Tolvar::Application::Entities::Particle*)         \
    X(CargoCollidesWithCargo, ::Tolvar::Application::Entities::Cargo*)                   \
    X(CargoCollisionWithCar)                                                             \
    X(CargoCollisionWithTube, float)                                                     \
    X(FinishProgressFinishFilled)                                                        \
    /* Player and track */                                                               \
    X(PlayerCreated)                                                                     \
    X(PlayerFinishedAndStopped)                                                          \
    X(PlayerCollisionWithGround)                                                         \
    X(PlayerCollisionWithRoad)                                                           \
    X(PlayerCollisionWithCar)                                                            \
    X(PlayerCollisionWithSand)                                                           \
    X(PlayerCollisionWithIce)                                                            \
    X(PlayerCollisionWithBoost)                                                          \
    X(PlayerCrashed)                                                                     \
    X(PlayerChangedCurrentBlock)                                                         \
    X(RoadBlockGenerated)                                                                \
    X(LiftActivated)                                                                     \
    X(LiftDeactivated)                                                                   \
    /* Input */                                                                          \
    X(PointerDown)                                                                       \
    X(PointerUp)                                                                         \
    X(PointerMove)                                                                       \
    X(ControlEnabled, bool)                                                              \
    X(EscapeButtonClicked)                                                               \
    /* Launch, boosts and time */                                                        \
    X(LaunchStartRequest)                                                                \
    X(LaunchStarted)                                                                     \
    X(LaunchFinished)                                                                    \
    X(HoldBoostStarted)                                                                  \
    X(HoldBoostFinished)                                                                 \
    X(HoldBoostPreFinished)                                                              \
    X(HoldBoostBecameAvailable)                                                          \
    X(HoldBoostBecameUnavailable)                                                        \
    X(SlowMotionStarted)                                                                 \
    X(SlowMotionFinished)                                                                \
    X(TimeScaleChanged, float)                                                           \
    /* Game states */                                                                    \
    X(PreloadState)                                                                      \
    X(MenuState)                                                                         \
    X(GameState)                                                                         \
    X(FinishState)                                                                       \
    X(ReviveState)                                                                       \
    X(RateState)                                                                         \
    X(SettingsState)                                                                     \
    X(StoreState)                                                                        \
    X(ChestRoomState)                                                                    \
    X(LuckyState)                                                                        \
    X(StateChanged)                                                                      \
    X(Clear)                                                                             \
    X(RequestCustomReset)                                                                \
    /* Currency and progress */                                                          \
    X(CoinCollected)                                                                     \
    X(CurrencyChanged, const ::Tolvar::Action&)                                          \
    X(CurrencyChangedWithAnimation, const ::Tolvar::Action&)                             \
    X(SkinProgressAccumulated)                                                           \
    X(SkinProgressFinishFilled)                                                          \
    X(NextCarAnimationShowFinished)                                                      \
    X(StarAnimationFinished, float)                                                      \
    X(LuckyBoxOpened)                                                                    \
    /* Chests */                                                                         \
    X(ChestsPopupShowRequest)                                                            \
    X(ChestsPopupShown)                                                                  \
    X(ChestsPopupHidden)                                                                 \
    X(ChestShowStarted)                                                                  \
    X(ChestShown)                                                                        \
    X(ChestOpened, const ::Tolvar::Application::ChestReward&)                            \
    X(ChestBestRewardOpened)                                                             \
    /* Store and garage */                                                               \
    X(StoreButtonClicked)                                                                \
    X(StoreBackButtonClicked)                                                            \
    X(StoreUpgradeButtonClicked)                                                         \
    X(StoreCarSelected, int)                                                             \
    X(StoreCarUpgraded, int, ::Tolvar::Application::UpgradeType)                         \
    X(StorePageChanged, int)                                                             \
    X(DeniedPurchase)                                                                    \
    X(GarageOpenStarted)                                                                 \
    X(GarageOpenFinished)                                                                \
    /* Scenarios */                                                                      \
    X(ScenarioStopStarted)                                                               \
    X(ScenarioStopFinished)                                                              \
    X(ScenarioAccepted)                                                                  \
    X(ScenarioCancelled)                                                                 \
    X(PlayerEnterMonsterStadium)                                                         \
    X(MonsterRaceStartTimerTicked, int)                                                  \
    X(MonsterRaceStarted)                                                                \
    X(MonsterRaceBotWin)                                                                 \
    X(MonsterRacePlayerWin)                                                              \
    X(MonsterRaceFadeFinished)                                                           \
    X(PistolShoot, ::Tolvar::Application::Entities::Pistol*)                             \
    /* Rating, settings and toggles */                                                   \
    X(RateAccepted, int)                                                                 \
    X(RateCancelled)                                                                     \
    X(SettingsChanged)                                                                   \
    X(ToggleSwitchedOn)                                                                  \
    X(ToggleSwitchedOff)                                                                 \
    X(ToggleButtonOn)                                                                    \
    X(ToggleButtonOff)                                                                   \
    /* Tutorial */                                                                       \
    X(TutorialStepSucceed, ::Tolvar::Entities::Node*)                                    \
    X(TutorialStepFailed)                                                                \
    X(TutorialTriggerConnected)                                                          \
    X(TutorialPlayerStoppedCar)                                                          \
    /* Effects */                                                                        \
    X(ParticleDustFinished)
