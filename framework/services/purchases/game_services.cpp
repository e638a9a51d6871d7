/*
 * Keeps the sign-in state and routes score, achievement and display requests through a connection
 * attempt. Connect settles at once or calls authenticate, whose answer raises a connection event,
 * lets the handler here set both flags, and then reaches the caller. isServicesDisconnected
 * doubles as a mark that an attempt has begun without success, which stops automatic retries.
 * Connect runs Initialize on its way in, so the handlers are attached before the first attempt.
 */
#include "framework/services/purchases/game_services.h"

#include <memory>

#include "framework/events/events.h"
#include "framework/managers/settings_manager.h"
#include "framework/services/bridge/not_implemented.h"
#include "framework/services/device/internet.h"

namespace Tolvar {

void Services::Initialize() {
    // Running once matters: a second subscription would raise ServicesConnectionStateChanged twice
    // per change.
    once.Run([] {
        isConnected += [] { return isServicesConnected; };
        isAvailable += [] { return true; };
        Events::ServicesConnected += &OnServicesConnected;
        Events::ServicesDisconnected += &OnServicesDisconnected;
    });
}

void Services::Connect(bool manual, ConnectAction action) {
    Initialize();
    auto answer = [&action](bool connected) {
        if (action)
            action(connected);
    };
    if (IsConnected()) {
        answer(true);
        return;
    }
    // manual overrides only the mark of an earlier attempt; network and availability are still
    // required. After a failed attempt, Connect(false, ...) answers false here.
    if (!((manual || !isServicesDisconnected) && Internet::GetReachability() != 0 && IsAvailable())) {
        answer(false);
        return;
    }
    // Set before authenticate runs, so an automatic request made while the answer is pending is
    // turned away.
    isServicesConnected = false;
    isServicesDisconnected = true;
    Activate();
    if (!authenticate.IsBound()) {
        Events::ServicesDisconnected.Call();
        answer(false);
        return;
    }
    // One answer per attempt, whatever the platform sends.
    auto answered = std::make_shared<bool>(false);
    // The flag is shared because copies of the callback must agree on whether the answer was
    // given. action is moved in, so it outlives this call.
    authenticate([action = std::move(action), answered](bool success) {
        if (*answered)
            return;
        *answered = true;
        // The event precedes the caller's answer, so the flags are up to date when action runs.
        if (success)
            Events::ServicesConnected.Call();
        else
            Events::ServicesDisconnected.Call();
        if (action)
            action(success);
    });
}

void Services::Connect(ConnectAction action) {
    Connect(true, std::move(action));
}

void Services::Connect() {
    Connect(true, {});
}

bool Services::IsConnected() {
    Initialize();
    return isConnected.AskOr(isServicesConnected);
}

bool Services::IsAvailable() {
    Initialize();
    return isAvailable.AskOr(true);
}

void Services::Activate() {
    Initialize();
    activate();
}

void Services::ShowLeaderboards() {
    Connect(true, [](bool connected) {
        if (connected)
            showLeaderboards();
    });
}

void Services::ShowAchievements() {
    Connect(true, [](bool connected) {
        if (connected)
            showAchievements();
    });
}

void Services::Report(bool sent, const ResultDelegate& delegate) {
    if (delegate)
        delegate(sent ? Result::Succeed : Result::Failed);
}

void Services::UpdateLeaderboard(int index, int64_t value, ResultDelegate delegate) {
    const std::string id = Managers::SettingsManager::GetServicesLeaderboardID(index);
    Connect(false, [id, value, delegate = std::move(delegate)](bool connected) {
        // With nothing bound, no one would call back, so the delegate hears Failed here.
        if (!connected || !reportScore.IsBound()) {
            Report(false, delegate);
            return;
        }
        reportScore(id, value, [delegate](bool ok) { Report(ok, delegate); });
    });
}

void Services::UpdateAchievement(const std::string& id, float value, ResultDelegate delegate) {
    Connect(false, [id, value, delegate = std::move(delegate)](bool connected) {
        if (!connected || !reportProgress.IsBound()) {
            Report(false, delegate);
            return;
        }
        reportProgress(id, value, [delegate](bool ok) { Report(ok, delegate); });
    });
}

void Services::UpdateAchievement(const std::string& id, ResultDelegate delegate) {
    // 100 is the top of the 0 to 100 range the desktop store clamps to.
    UpdateAchievement(id, 100.0f, std::move(delegate));
}

std::string Services::GetPlayerName() {
    Initialize();
    return playerName.AskOr({});
}

const Engine::Texture* Services::GetPlayerImage() {
    Initialize();
    return playerImage.AskOr(nullptr);
}

void Services::Disconnect() {
    throw NotImplementedError("Services.Disconnect");
}

void Services::OnServicesConnected() {
    isServicesConnected = true;
    isServicesDisconnected = false;
    Events::ServicesConnectionStateChanged.Call();
}

void Services::OnServicesDisconnected() {
    isServicesConnected = false;
    isServicesDisconnected = true;
    Events::ServicesConnectionStateChanged.Call();
}

void Services::ResetForTests() {
    // The handlers are attached only by Initialize; they are removed before once is renewed, or
    // the next Initialize would attach them a second time.
    if (once.Done()) {
        Events::ServicesConnected -= &OnServicesConnected;
        Events::ServicesDisconnected -= &OnServicesDisconnected;
    }
    once = InitOnce{};
    isServicesConnected = false;
    isServicesDisconnected = false;
    isConnected.Clear();
    isAvailable.Clear();
    activate.Clear();
    authenticate.Clear();
    showLeaderboards.Clear();
    showAchievements.Clear();
    reportScore.Clear();
    reportProgress.Clear();
    playerName.Clear();
    playerImage.Clear();
}

}  // namespace Tolvar
