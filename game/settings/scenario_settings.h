#pragma once
// The designer's records of the two scenarios ("settings.scenario.bank", "settings.scenario.monster"):
// how the camera moves away at the start, and for the monster race where the camera waits at the
// start line, the black-out's times, how far ahead of the stop the race starts and where the two
// trucks stand (only the x of the spawn positions is read by the trucks: their lanes).
#include <cstdint>
#include <tuple>

#include "engine/core/vector.h"
#include "framework/settings/data_asset.h"
#include "game/settings/camera_state.h"

namespace Tolvar::Application::Settings {

class Bank : public DataAssetOf<Bank> {
public:
    CameraMoveState startCameraMoveState;

    static constexpr auto Fields() {
        return std::tuple{MakeField("startCameraMoveState", &Bank::startCameraMoveState)};
    }
};

class Monster : public DataAssetOf<Monster> {
public:
    CameraMoveState startCameraMoveState;
    Engine::Vector3 cameraRaceStartPosition;
    Engine::Vector3 cameraRaceStartRotation;
    float cameraRaceStartFOV = 64;
    float cameraTimeToLinkPlayer = 2;
    int32_t cameraEaseToLinkPlayer = 0;
    float fadeInTime = 1.5f;
    float fadeOutTime = 1;
    Engine::Vector3 scenarioStartOffset{0, 0, 100};
    Engine::Vector3 spawnPlayerPosition;
    Engine::Vector3 spawnPlayerRotation;
    Engine::Vector3 spawnBotPosition;
    Engine::Vector3 spawnBotRotation;

    using M = Monster;
    static constexpr auto Fields() {
        return std::tuple{MakeField("startCameraMoveState", &M::startCameraMoveState),
                          MakeField("cameraRaceStartPosition", &M::cameraRaceStartPosition),
                          MakeField("cameraRaceStartRotation", &M::cameraRaceStartRotation),
                          MakeField("cameraRaceStartFOV", &M::cameraRaceStartFOV),
                          MakeField("cameraTimeToLinkPlayer", &M::cameraTimeToLinkPlayer),
                          MakeField("cameraEaseToLinkPlayer", &M::cameraEaseToLinkPlayer),
                          MakeField("fadeInTime", &M::fadeInTime),
                          MakeField("fadeOutTime", &M::fadeOutTime),
                          MakeField("scenarioStartOffset", &M::scenarioStartOffset),
                          MakeField("spawnPlayerPosition", &M::spawnPlayerPosition),
                          MakeField("spawnPlayerRotation", &M::spawnPlayerRotation),
                          MakeField("spawnBotPosition", &M::spawnBotPosition),
                          MakeField("spawnBotRotation", &M::spawnBotRotation)};
    }
};

}  // namespace Tolvar::Application::Settings
