#pragma once
// Game services: sign-in, leaderboards and achievements of the platform, by slots a binding
// fills at the registration stage.
//
// Connecting: when already connected the answer is true at once. Otherwise an attempt is made
// when it is manual, or while no earlier attempt has started without success, and only with a
// network and available services; the platform's answer raises ServicesConnected or
// ServicesDisconnected and then answers the caller. So an automatic connection (the one a
// leaderboard or achievement update makes) is tried once; after a failed attempt only a manual
// Connect (including ShowLeaderboards and ShowAchievements) tries again, and while an attempt is
// pending automatic requests fail at once. With nothing bound to authenticate, an attempt fails
// at once.
#include <cstdint>
#include <functional>
#include <string>

#include "framework/director/init_once.h"
#include "framework/services/bridge/slot.h"

namespace Engine {
class Texture;
}

namespace Tolvar {

class Services {
public:
    enum class Result : int32_t { None = 0, Succeed = 1, Failed = 2 };
    using ConnectAction = std::function<void(bool connected)>;
    using ResultDelegate = std::function<void(Result)>;
    using Done = std::function<void(bool ok)>;

    static inline bool isServicesConnected = false;
    static inline bool isServicesDisconnected = false;

    // Queries hold the service's defaults first (connected: the flag; available: true).
    static inline QuerySlot<bool()> isConnected;
    static inline QuerySlot<bool()> isAvailable;
    static inline ActionSlot<void()> activate;
    static inline ActionSlot<void(Done answer)> authenticate;
    static inline ActionSlot<void()> showLeaderboards;
    static inline ActionSlot<void()> showAchievements;
    static inline ActionSlot<void(const std::string& leaderboardId, int64_t value, Done done)> reportScore;
    static inline ActionSlot<void(const std::string& achievementId, float progress, Done done)>
        reportProgress;
    static inline QuerySlot<std::string()> playerName;
    static inline QuerySlot<const Engine::Texture*()> playerImage;

    // Once: the default queries, ServicesConnected and ServicesDisconnected.
    static void Initialize();

    static void Connect(bool manual, ConnectAction action);
    static void Connect(ConnectAction action);
    static void Connect();
    static bool IsConnected();
    static bool IsAvailable();
    static void Activate();
    static void ShowLeaderboards();
    static void ShowAchievements();
    // Reports to leaderboard settings services.leaderboards[index] (an index outside the list
    // fails before anything is asked); not connected: delegate(Failed).
    static void UpdateLeaderboard(int index, int64_t value, ResultDelegate delegate);
    static void UpdateAchievement(const std::string& id, float value, ResultDelegate delegate);
    static void UpdateAchievement(const std::string& id, ResultDelegate delegate);  // 100
    static std::string GetPlayerName();
    static const Engine::Texture* GetPlayerImage();
    // Fails: not implemented.
    static void Disconnect();

    static void OnServicesConnected();
    static void OnServicesDisconnected();

    static void ResetForTests();

private:
    static void Report(bool sent, const ResultDelegate& delegate);

    static inline InitOnce once;
};

}  // namespace Tolvar
