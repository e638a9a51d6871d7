/*
 * Keeps the game's tuning values in one object, with a table for reading them and a list that
 * limits what remote data may change. Fields() ties each stored name to its member, and
 * remoteParameters holds the subset of names open to remote documents. ReadJson joins the two: a
 * strict read passes the whole document to the base class, while a lenient read of an object first
 * copies the listed members into a new object and passes that. A new field therefore needs a
 * member, an entry in Fields() and, only if it may change remotely, its name in the list.
 */
#pragma once
// The game's tuning record, the asset "settings.application". Every value is designer content
// (content/settings.yaml); the numbers here are only what an absent field reads as.
//
// Remote parameters overwrite the fields listed in `remoteParameters` (feature switches, the
// economy, revive and boost rules, the render pipeline, the level overrides); a remote member
// naming any other field is ignored with a warning, so a remote document can never move the
// camera presets or the generation distances that keep the track laying sane.
#include <cstdint>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/core/vector.h"
#include "framework/settings/application.h"
#include "game/settings/camera_state.h"
#include "game/settings/levels_remote_data.h"

namespace Tolvar::Application::Settings {

// Inside the class, Application means this class and not the enclosing namespace of the same name;
// the framework's class of that name is reached by its full path.
class Application : public DataAssetOf<Application, ::Tolvar::Settings::Application::Application> {
public:
    // Starts at 1, the neutral value for a factor, where the other numbers in this class start at
    // 0.
    float playerSpeedFactor = 1;
    // The one switch that is on when the field is absent; the others start as false.
    bool isGenerationCleanEnabled = true;
    // This field and the distances and offset that follow it are not in remoteParameters, so a
    // lenient read drops them and only the strict read can set them.
    int32_t generationBlocksDistance = 0;
    int32_t cleaningBlocksDistance = 0;
    float generationRocksEnvironmentDistance = 0;
    float cleaningRocksEnvironmentDistance = 0;
    Engine::Vector3 generationRocksEnvironmentOffset;
    // From here to starsCollectionPercents the fields are open to remote documents again.
    float inIceFriction = 0;
    float inSandFriction = 0;
    float slalomPower = 0;
    float slalomRadius = 0;
    // Empty when the field is absent, so code that picks an entry has to check the size first.
    std::vector<int32_t> starsCollectionPercents;
    // The camera and slow motion fields, from here to slowmotionExitScenarioTransitionTime, are
    // closed to remote documents.
    CameraState menu;
    CameraState game;
    CameraState finish;
    CameraState lose;
    // The two scenario cameras use CameraMoveState where the other presets use CameraState, so
    // their stored values follow that type's layout.
    CameraMoveState scenarioBank;
    CameraMoveState scenarioMonster;
    CameraState garage;
    CameraState luckybox;
    CameraState chestRoom;
    CameraState holdBoost;
    Engine::Vector3 cameraPositionDamping;
    Engine::Vector3 cameraRotationDamping;
    float cameraGameTransitionTime = 0;
    float cameraFinishTransitionTime = 0;
    float cameraFinishNextCarTransitionTime = 0;
    float cameraExitScenarioTransitionTime = 0;
    // The ease is kept as a plain number, with no check here that it names a known one.
    int32_t cameraExitScenarioEase = 0;
    float slowmotionEnterScenarioTransitionTime = 0;
    float slowmotionExitScenarioTransitionTime = 0;
    // The revive fields are all open to remote documents. Each is filtered by its own name, so a
    // document may switch the feature on without repeating the count or the progress limits.
    bool isReviveEnabled = false;
    bool isShowReviveFirstTimeForFree = false;
    int32_t revivesCount = 0;
    // The lower and upper limits are separate fields and nothing here compares them, so the data
    // must keep the minimum at or below the maximum. Absent from the data, both are 0.
    float reviveMinLevelProgress = 0;
    float reviveMaxLevelProgress = 0;
    bool isLuckyBoxEnabled = false;
    int32_t luckyBoxFrequency = 0;
    int32_t luckyBoxCurrencyStart = 0;
    int32_t luckyBoxCurrencyProgression = 0;
    int32_t luckyBoxCurrencyRandomStep = 0;
    int32_t showRatePopupLevel = 0;
    int32_t scenariosStartShowDelay = 0;
    int32_t scenariosShowDelay = 0;
    // A remote document may name only one end of this range, and the other keeps its value. With
    // 100 and 500 in the file, a remote bankMaxRewardCurrency of 300 alone gives 100 to 300, so
    // each end has to be chosen with the other in mind.
    int32_t bankMinRewardCurrency = 0;
    int32_t bankMaxRewardCurrency = 0;
    int32_t monsterTruckRewardCurrency = 0;
    int32_t pipeline = 0;
    // Not in remoteParameters, although its neighbours pipeline and levelsRemoteData are: remote
    // data can supply level entries but cannot change this number.
    int32_t levelsType = 0;
    // The remote filter compares top-level names only. Once this name is accepted its whole value
    // is passed on, and the members inside the entries are not compared with the list.
    std::vector<LevelRemoteData> levelsRemoteData;
    // The fields from here to holdBoostDisableFinishDistance are all open to remote documents.
    bool isCrazyBoostEnabled = false;
    bool isShowCrazyBoostFirstTimeForFree = false;
    int32_t minLevelToShowCrazyBoost = 0;
    bool isHoldBoostEnabled = false;
    float holdBoostTimeToFullProgress = 0;
    float holdBoostTimeToZeroProgress = 0;
    float holdBoostEffectDuration = 0;
    // The lower-case l belongs to the stored name. The same text stands in Fields() and in
    // remoteParameters, and the three have to change together.
    int32_t holdBoostlevel = 0;
    int32_t holdBoostDisableFinishDistance = 0;

    // A member without an entry here has no stored name in this table, so it would keep its
    // initial value whatever the document says. The strings, not the member names, are what the
    // data is matched against.
    static constexpr auto Fields() {
        using A = Application;
        // The four inner tuples only group the entries for reading; tuple_cat joins them into one
        // flat tuple, in the order in which the members are declared.
        return std::tuple_cat(
            std::tuple{
                MakeField("playerSpeedFactor", &A::playerSpeedFactor),
                MakeField("isGenerationCleanEnabled", &A::isGenerationCleanEnabled),
                MakeField("generationBlocksDistance", &A::generationBlocksDistance),
                MakeField("cleaningBlocksDistance", &A::cleaningBlocksDistance),
                MakeField("generationRocksEnvironmentDistance", &A::generationRocksEnvironmentDistance),
                MakeField("cleaningRocksEnvironmentDistance", &A::cleaningRocksEnvironmentDistance),
                MakeField("generationRocksEnvironmentOffset", &A::generationRocksEnvironmentOffset),
                MakeField("inIceFriction", &A::inIceFriction),
                MakeField("inSandFriction", &A::inSandFriction), MakeField("slalomPower", &A::slalomPower),
                MakeField("slalomRadius", &A::slalomRadius),
                MakeField("starsCollectionPercents", &A::starsCollectionPercents)},
            std::tuple{
                MakeField("menu", &A::menu), MakeField("game", &A::game), MakeField("finish", &A::finish),
                MakeField("lose", &A::lose), MakeField("scenarioBank", &A::scenarioBank),
                MakeField("scenarioMonster", &A::scenarioMonster), MakeField("garage", &A::garage),
                MakeField("luckybox", &A::luckybox), MakeField("chestRoom", &A::chestRoom),
                MakeField("holdBoost", &A::holdBoost),
                MakeField("cameraPositionDamping", &A::cameraPositionDamping),
                MakeField("cameraRotationDamping", &A::cameraRotationDamping),
                MakeField("cameraGameTransitionTime", &A::cameraGameTransitionTime),
                MakeField("cameraFinishTransitionTime", &A::cameraFinishTransitionTime),
                MakeField("cameraFinishNextCarTransitionTime", &A::cameraFinishNextCarTransitionTime),
                MakeField("cameraExitScenarioTransitionTime", &A::cameraExitScenarioTransitionTime),
                MakeField("cameraExitScenarioEase", &A::cameraExitScenarioEase),
                MakeField("slowmotionEnterScenarioTransitionTime", &A::slowmotionEnterScenarioTransitionTime),
                MakeField("slowmotionExitScenarioTransitionTime", &A::slowmotionExitScenarioTransitionTime)},
            std::tuple{MakeField("isReviveEnabled", &A::isReviveEnabled),
                       MakeField("isShowReviveFirstTimeForFree", &A::isShowReviveFirstTimeForFree),
                       MakeField("revivesCount", &A::revivesCount),
                       MakeField("reviveMinLevelProgress", &A::reviveMinLevelProgress),
                       MakeField("reviveMaxLevelProgress", &A::reviveMaxLevelProgress),
                       MakeField("isLuckyBoxEnabled", &A::isLuckyBoxEnabled),
                       MakeField("luckyBoxFrequency", &A::luckyBoxFrequency),
                       MakeField("luckyBoxCurrencyStart", &A::luckyBoxCurrencyStart),
                       MakeField("luckyBoxCurrencyProgression", &A::luckyBoxCurrencyProgression),
                       MakeField("luckyBoxCurrencyRandomStep", &A::luckyBoxCurrencyRandomStep),
                       MakeField("showRatePopupLevel", &A::showRatePopupLevel),
                       MakeField("scenariosStartShowDelay", &A::scenariosStartShowDelay),
                       MakeField("scenariosShowDelay", &A::scenariosShowDelay),
                       MakeField("bankMinRewardCurrency", &A::bankMinRewardCurrency),
                       MakeField("bankMaxRewardCurrency", &A::bankMaxRewardCurrency),
                       MakeField("monsterTruckRewardCurrency", &A::monsterTruckRewardCurrency),
                       MakeField("pipeline", &A::pipeline), MakeField("levelsType", &A::levelsType),
                       MakeField("levelsRemoteData", &A::levelsRemoteData)},
            std::tuple{MakeField("isCrazyBoostEnabled", &A::isCrazyBoostEnabled),
                       MakeField("isShowCrazyBoostFirstTimeForFree", &A::isShowCrazyBoostFirstTimeForFree),
                       MakeField("minLevelToShowCrazyBoost", &A::minLevelToShowCrazyBoost),
                       MakeField("isHoldBoostEnabled", &A::isHoldBoostEnabled),
                       MakeField("holdBoostTimeToFullProgress", &A::holdBoostTimeToFullProgress),
                       MakeField("holdBoostTimeToZeroProgress", &A::holdBoostTimeToZeroProgress),
                       MakeField("holdBoostEffectDuration", &A::holdBoostEffectDuration),
                       MakeField("holdBoostlevel", &A::holdBoostlevel),
                       MakeField("holdBoostDisableFinishDistance", &A::holdBoostDisableFinishDistance)});
    }

    // The fields remote parameters may overwrite.
    static constexpr std::string_view remoteParameters[] = {
        "playerSpeedFactor",
        "inIceFriction",
        "inSandFriction",
        "slalomPower",
        "slalomRadius",
        "starsCollectionPercents",
        "isReviveEnabled",
        "isShowReviveFirstTimeForFree",
        "revivesCount",
        "reviveMinLevelProgress",
        "reviveMaxLevelProgress",
        "isLuckyBoxEnabled",
        "luckyBoxFrequency",
        "luckyBoxCurrencyStart",
        "luckyBoxCurrencyProgression",
        "luckyBoxCurrencyRandomStep",
        "showRatePopupLevel",
        "scenariosStartShowDelay",
        "scenariosShowDelay",
        "bankMinRewardCurrency",
        "bankMaxRewardCurrency",
        "monsterTruckRewardCurrency",
        "pipeline",
        "levelsRemoteData",
        "isCrazyBoostEnabled",
        "isShowCrazyBoostFirstTimeForFree",
        "minLevelToShowCrazyBoost",
        "isHoldBoostEnabled",
        "holdBoostTimeToFullProgress",
        "holdBoostTimeToZeroProgress",
        "holdBoostEffectDuration",
        "holdBoostlevel",
        "holdBoostDisableFinishDistance",
    };
    // Compares the whole name, case included, against the list one entry after another:
    // "slalomPower" gives true, while "menu" and "holdBoostLevel" give false. Names are closed by
    // default, so a new field stays out of remote reach until it is listed.
    static bool IsRemoteParameter(std::string_view field);

    // The file is read strictly; remote parameters (the lenient read) reach the marked fields only.
    int ReadJson(const nlohmann::json& document, JsonMode mode, std::string_view source) override;
};

}  // namespace Tolvar::Application::Settings
