/*
 * Declares two data assets whose contents are plain public members, with a static Fields() table
 * beside them in each class. The table pairs a name string with a pointer to the member, so
 * generic code can walk an asset without knowing its type. Nothing here plays or loads a sound:
 * the classes hold values and describe them. A new setting therefore takes two edits, the member
 * itself and its entry in Fields(), because a member left out of the table stays invisible to code
 * that works through it.
 */
#pragma once
// The game's music and sound assets ("settings.music", "settings.sound"). Every entry is an
// audio reference (clip, volume, pitch, routing); a list is drawn from at random per play.
#include <tuple>
#include <vector>

#include "framework/audio/reference.h"
#include "framework/settings/application.h"

namespace Tolvar::Application::Settings {

using ::Tolvar::Audio::Reference;

// The second base argument is a different type that shares the name Music. It is written out from
// the global namespace because a plain Settings:: here would resolve to the enclosing
// Tolvar::Application::Settings, and a plain Music to this class.
class Music : public DataAssetOf<Music, ::Tolvar::Settings::Application::Music> {
public:
    // Stays 0 until a value is read into it.
    float musicFadeTime = 0;  // seconds
    Reference mainTheme;
    Reference scenarioTheme;

    // The string and the member pointer are independent: renaming a member changes only the
    // pointer, and the string keeps the old name until it is edited too.
    static constexpr auto Fields() {
        return std::tuple{MakeField("musicFadeTime", &Music::musicFadeTime),
                          MakeField("mainTheme", &Music::mainTheme),
                          MakeField("scenarioTheme", &Music::scenarioTheme)};
    }
};

// Uses the same base pattern as Music, with its own same-named type as the second argument.
class Sound : public DataAssetOf<Sound, ::Tolvar::Settings::Application::Sound> {
public:
    // Starts empty, and this class sets no minimum size, so code that draws from a list has to
    // allow for zero entries. The same holds for the other vectors below.
    std::vector<Reference> collisionCargoWithCargo;
    Reference finishSound;
    Reference coinCollected;
    Reference tapToPlay;
    Reference defaultButtonPointerDown;
    std::vector<Reference> collisionPlayerWithCar;
    std::vector<Reference> collisionCargoWithCar;
    Reference tubeOn;
    Reference tubeOff;
    Reference tubeTexture;
    Reference star;
    Reference tutorialSucceed;
    Reference cargoCollisionWithTube;
    std::vector<Reference> barrelExplosion;
    Reference toggleButtonOn;
    Reference toggleButtonOff;
    Reference openChest;
    Reference openChestWithTopPrize;
    Reference buttonShakeAnimation;
    Reference storeBackButtonClicked;
    Reference storeButtonClicked;
    Reference storePageChanged;
    Reference storeCarSelected;
    Reference storeUpgradeButtonClicked;
    std::vector<Reference> pistolShot;
    Reference evacuatorBlink;
    Reference ropeHit;
    Reference ropeTrow;
    Reference ropeMoving;
    Reference evacuatorMoveOut;
    Reference luckyBoxOpen;
    Reference scenarioMonsterStartTimer;
    Reference scenarioMonsterRaceStarted;
    Reference scenarioMonsterFinished;
    Reference holdBoostStart;
    Reference holdBoostTexture;

    static constexpr auto Fields() {
        using S = Sound;
        // Joins two tuples of 18 entries into one flat tuple of 36, one entry for each member
        // above and in the same order. Where the split falls does not affect the result, so a new
        // entry can go in either half.
        return std::tuple_cat(
            std::tuple{MakeField("collisionCargoWithCargo", &S::collisionCargoWithCargo),
                       MakeField("finishSound", &S::finishSound),
                       MakeField("coinCollected", &S::coinCollected), MakeField("tapToPlay", &S::tapToPlay),
                       MakeField("defaultButtonPointerDown", &S::defaultButtonPointerDown),
                       MakeField("collisionPlayerWithCar", &S::collisionPlayerWithCar),
                       MakeField("collisionCargoWithCar", &S::collisionCargoWithCar),
                       MakeField("tubeOn", &S::tubeOn), MakeField("tubeOff", &S::tubeOff),
                       MakeField("tubeTexture", &S::tubeTexture), MakeField("star", &S::star),
                       MakeField("tutorialSucceed", &S::tutorialSucceed),
                       MakeField("cargoCollisionWithTube", &S::cargoCollisionWithTube),
                       MakeField("barrelExplosion", &S::barrelExplosion),
                       MakeField("toggleButtonOn", &S::toggleButtonOn),
                       MakeField("toggleButtonOff", &S::toggleButtonOff),
                       MakeField("openChest", &S::openChest),
                       MakeField("openChestWithTopPrize", &S::openChestWithTopPrize)},
            std::tuple{MakeField("buttonShakeAnimation", &S::buttonShakeAnimation),
                       MakeField("storeBackButtonClicked", &S::storeBackButtonClicked),
                       MakeField("storeButtonClicked", &S::storeButtonClicked),
                       MakeField("storePageChanged", &S::storePageChanged),
                       MakeField("storeCarSelected", &S::storeCarSelected),
                       MakeField("storeUpgradeButtonClicked", &S::storeUpgradeButtonClicked),
                       MakeField("pistolShot", &S::pistolShot),
                       MakeField("evacuatorBlink", &S::evacuatorBlink), MakeField("ropeHit", &S::ropeHit),
                       MakeField("ropeTrow", &S::ropeTrow), MakeField("ropeMoving", &S::ropeMoving),
                       MakeField("evacuatorMoveOut", &S::evacuatorMoveOut),
                       MakeField("luckyBoxOpen", &S::luckyBoxOpen),
                       MakeField("scenarioMonsterStartTimer", &S::scenarioMonsterStartTimer),
                       MakeField("scenarioMonsterRaceStarted", &S::scenarioMonsterRaceStarted),
                       MakeField("scenarioMonsterFinished", &S::scenarioMonsterFinished),
                       MakeField("holdBoostStart", &S::holdBoostStart),
                       MakeField("holdBoostTexture", &S::holdBoostTexture)});
    }
};

}  // namespace Tolvar::Application::Settings
