/*
 * Keeps the framework's events in a single macro list from which both their declarations and the
 * lookup table are generated, so the two cannot drift apart. The Events class expands it with
 * TOLVAR_DECLARE_EVENT, and Events::Members expands it again with TOLVAR_LIST_EVENT. An entry
 * added here therefore reaches Members and Find without further edits, and the order of entries is
 * the order in which Members returns them. The included header declares the classes that entries
 * name as pointer arguments.
 */
#pragma once
// Every member of the framework registry, with its argument types: X(name, args...).
#include "framework/events/event_types.h"

// X receives the event name and then zero or more types, so it must accept an empty rest:
// X(Update) passes none, X(LevelFailed, int, int) passes two. Nothing separates the entries, so
// X's expansion has to bring its own semicolon or comma. Notes inside the list must use the block
// form, because the backslashes join all lines into one and a line comment would swallow the
// remaining entries. Class types are written from the global scope, so they resolve alike wherever
// the list is expanded. Changing an entry's types also changes the handler signature its
// subscribers must have.
#define TOLVAR_FRAMEWORK_EVENTS(X)                                                 \
    /* Application lifecycle */                                                    \
    X(ApplicationLoaded)                                                           \
    X(ApplicationStarted)                                                          \
    X(ApplicationFinished)                                                         \
    X(ApplicationResumed)                                                          \
    X(ApplicationPaused, bool)                                                     \
    X(Update)                                                                      \
    X(LateUpdate)                                                                  \
    X(PreReset)                                                                    \
    X(Reset)                                                                       \
    X(PostReset)                                                                   \
    /* Buttons */                                                                  \
    X(ButtonDown)                                                                  \
    X(ButtonUp)                                                                    \
    X(ButtonClicked)                                                               \
    /* Levels and stages */                                                        \
    X(LevelStarted, int)                                                           \
    X(LevelFinished, int)                                                          \
    X(LevelFailed, int, int)                                                       \
    X(LevelSucceed, int, int)                                                      \
    X(StageStarted, int, int)                                                      \
    X(StageFailed, int, int)                                                       \
    X(StageSucceed, int, int)                                                      \
    X(StageFinished, int, int)                                                     \
    /* Screens */                                                                  \
    X(ScreenShowed, const std::string&)                                            \
    X(ScreenHidden, const std::string&)                                            \
    X(ScreenStartShowing, ::Tolvar::Screens::Screen*)                              \
    X(ScreenFinishShowing, ::Tolvar::Screens::Screen*)                             \
    X(ScreenStartHidding, ::Tolvar::Screens::Screen*)                              \
    X(ScreenFinishHidding, ::Tolvar::Screens::Screen*)                             \
    /* Popups */                                                                   \
    X(PopupShowed, const std::string&)                                             \
    X(PopupHidden, const std::string&)                                             \
    X(PopupStartShowing, ::Tolvar::Popups::Popup*)                                 \
    X(PopupFinishShowing, ::Tolvar::Popups::Popup*)                                \
    X(PopupStartHidding, ::Tolvar::Popups::Popup*)                                 \
    X(PopupFinishHidding, ::Tolvar::Popups::Popup*)                                \
    /* Music and sound */                                                          \
    X(MusicEnabled)                                                                \
    X(MusicDisabled)                                                               \
    X(MusicPaused)                                                                 \
    X(MusicResumed)                                                                \
    X(MusicStopped)                                                                \
    X(EditorMusicSettingsChanged)                                                  \
    X(SoundEnabled)                                                                \
    X(SoundDisabled)                                                               \
    /* Vibration */                                                                \
    X(VibrationEnabled)                                                            \
    X(VibrationDisabled)                                                           \
    X(VibrationStateChanged)                                                       \
    X(EditorVibrationSettingsChanged)                                              \
    /* Gyroscope */                                                                \
    X(GyroscopeEnabled)                                                            \
    X(GyroscopeDisabled)                                                           \
    X(GyroscopeStateChanged)                                                       \
    /* Internet */                                                                 \
    X(InternetEnabled)                                                             \
    X(InternetDisabled)                                                            \
    X(EditorInternetSettingsChanged)                                               \
    /* Notifications and privacy */                                                \
    X(NotificationsPermissionsAccepted)                                            \
    X(NotificationsPermissionsRejected)                                            \
    X(EditorNotificationsSettingsChanged)                                          \
    X(PrivacyAccepted)                                                             \
    X(PrivacyRejected)                                                             \
    /* Ads and publisher */                                                        \
    X(AdShowed)                                                                    \
    X(AdHidden)                                                                    \
    X(AdEnabled)                                                                   \
    X(AdDisabled)                                                                  \
    X(PromotionShowed, bool)                                                       \
    X(PromotionHidden)                                                             \
    X(PromotionFailed)                                                             \
    X(PublisherAggressivePromotionEnabled)                                         \
    X(RemoteParametersReceived, const std::string&)                                \
    /* Analytics */                                                                \
    X(AnalyticsRequest, ::Tolvar::AnalyticsEvent*)                                 \
    X(AnalyticsScreenChangedRequest, const std::string&)                           \
    /* Purchases */                                                                \
    X(PurchaseSucceed)                                                             \
    X(PurchaseFailed)                                                              \
    X(PurchaseCancelled)                                                           \
    X(RestoreSucceed, const std::string&)                                          \
    X(RestoreFailed)                                                               \
    X(PurchaseInvalidProductReceived, const std::string&)                          \
    X(PurchaseValidProductReceived, const std::string&, const std::string&,        \
      const std::string&)                                                          \
    /* Game services */                                                            \
    X(ServicesConnected)                                                           \
    X(ServicesDisconnected)                                                        \
    X(ServicesConnectionStateChanged)                                              \
    X(EditorServicesSettingsChanged)                                               \
    /* Sharing and links */                                                        \
    X(ShareSucceed)                                                                \
    X(ShareFailed)                                                                 \
    X(ShareCancelled)                                                              \
    X(TwitterOpened)                                                               \
    X(InstagramOpened)                                                             \
    X(FacebookOpened)                                                              \
    X(YoutubeOpened)                                                               \
    X(ReviewOpened)                                                                \
    /* Timed rewards and presents */                                               \
    X(RewardStateWaiting)                                                          \
    X(RewardStateAvailable)                                                        \
    X(RewardStateChanged)                                                          \
    X(PresentBecameAvailable)                                                      \
    X(PresentReceived)                                                             \
    /* Performance */                                                              \
    X(PipelineChanged, int)                                                        \
    /* Entities */                                                                 \
    X(IPoolableInstantiated, ::Tolvar::Entities::Node*)                            \
    X(SpineEvent, const std::string&)
