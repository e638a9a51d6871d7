#pragma once
// Game services on a desktop: the player of "Settings/settings.desktop" (services.player) signs
// in locally, and the leaderboards and achievements live in an SQLite file in the data folder
// (services.fileName, default "services.sqlite"; GameServicesStore). Signing in succeeds when
// that file can be used (a corrupt one is moved aside and started fresh); showing the
// leaderboards or achievements opens the overlay dialog with the standings.
#include <string>

namespace Tolvar::Desktop {

class GameServicesStore;

class DesktopGameServices {
public:
    static void Bind();
    // The open store (nullptr before the first sign-in or when no file could be used).
    static GameServicesStore* Store();
    static std::string StorePath();
    // The dialogs' text.
    static std::string LeaderboardsText();
    static std::string AchievementsText();
    static void ResetForTests();
};

void BindGameServices();

}  // namespace Tolvar::Desktop
