/*
 * Answers the game service slots from a local SQLite store. Bind attaches the handlers;
 * authenticate opens the store, and the report handlers and dialog texts then use that one shared
 * store. Until a sign-in succeeds the store is null: reports answer false, and the texts show
 * boards without scores and 0% progress.
 */
#include "framework/services/purchases/desktop_game_services.h"

#include <cmath>
#include <filesystem>
#include <memory>

#include "engine/core/application.h"
#include "framework/managers/settings_manager.h"
#include "framework/services/bridge/desktop_dialog.h"
#include "framework/services/purchases/desktop_settings.h"
#include "framework/services/purchases/game_services.h"
#include "framework/services/purchases/game_services_store.h"

namespace Tolvar::Desktop {

namespace {
std::unique_ptr<GameServicesStore> store;

const std::string& Player() {
    return DesktopSettings::Current().services.player;
}

bool OpenStore() {
    // A repeated sign-in keeps the open store; a failed open drops the object, so a non-null store
    // after this call is an open one.
    if (store && store->IsOpen())
        return true;
    store = std::make_unique<GameServicesStore>();
    if (store->Open(DesktopGameServices::StorePath()))
        return true;
    store.reset();
    return false;
}
}  // namespace

GameServicesStore* DesktopGameServices::Store() {
    return store.get();
}

// Check() allows only a plain file name from the settings file, so such a path stays directly in
// the data folder.
std::string DesktopGameServices::StorePath() {
    return (std::filesystem::path(Engine::Application::PersistentDataPath()) /
            DesktopSettings::Current().services.fileName)
        .string();
}

std::string DesktopGameServices::LeaderboardsText() {
    std::string text;
    for (const std::string& id : Managers::SettingsManager::settings().services.leaderboards) {
        text += (text.empty() ? "" : "\n") + id + ":";
        // Up to five entries per board, numbered from 1, e.g. "daily:" followed by "1. Player
        // 500" on its own line.
        const auto top = store ? store->Top(id, 5) : std::vector<GameServicesStore::Entry>{};
        if (top.empty())
            text += " no scores yet";
        for (size_t i = 0; i < top.size(); ++i)
            text += "\n" + std::to_string(i + 1) + ". " + top[i].player + "  " + std::to_string(top[i].score);
    }
    return text.empty() ? "No leaderboards." : text;
}

std::string DesktopGameServices::AchievementsText() {
    std::string text;
    for (const std::string& id : Managers::SettingsManager::settings().services.achievements) {
        const float p = store ? store->Progress(id, Player()) : 0.0f;
        // Rounded down, so 99.9 shows as 99% and 100% appears only for full progress.
        text +=
            (text.empty() ? "" : "\n") + id + ": " + std::to_string(static_cast<int>(std::floor(p))) + "%";
    }
    return text.empty() ? "No achievements." : text;
}

void DesktopGameServices::Bind() {
    Services::Initialize();
    // The answer is given within the call, so a desktop sign-in is not left pending.
    Services::authenticate += [](const Services::Done& answer) { answer(OpenStore()); };
    Services::reportScore += [](const std::string& id, int64_t value, const Services::Done& done) {
        done(store && store->ReportScore(id, Player(), value));
    };
    Services::reportProgress += [](const std::string& id, float progress, const Services::Done& done) {
        done(store && store->ReportProgress(id, Player(), progress));
    };
    Services::showLeaderboards += [] { Dialog::Show("Leaderboards", LeaderboardsText(), {"Close"}); };
    Services::showAchievements += [] { Dialog::Show("Achievements", AchievementsText(), {"Close"}); };
    Services::playerName += [] { return Player(); };
}

void DesktopGameServices::ResetForTests() {
    store.reset();
}

void BindGameServices() {
    DesktopGameServices::Bind();
}

}  // namespace Tolvar::Desktop
