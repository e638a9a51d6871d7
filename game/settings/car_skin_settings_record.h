#pragma once
// The stored fields of one car of the collection (the CarSkinSettings data asset), named once:
// the asset reads its file through this table and the content tool writes it through the same
// table. Header-only.
//
// Meshes are resource paths ("Models/car%Body_bumperFront1"); a group's array has one element
// per upgrade level, level 0 first. `tubeAdditionBlocksPaths` has one entry per tube level, an
// empty path meaning no add-on at that level.
#include <string>
#include <tuple>
#include <vector>

#include "framework/helpers/fields.h"

namespace Tolvar::Application::Settings {

struct SkinElementRecord {
    std::string meshPath;

    using R = SkinElementRecord;
    static constexpr auto Fields() { return std::tuple{MakeField("meshPath", &R::meshPath)}; }
};

struct CarSkinSettingsRecord {
    std::string skinName;
    float startSpeed = 0.0f;
    float startClutch = 0.0f;
    float speedStep = 0.0f;
    float clutchStep = 0.0f;
    std::vector<SkinElementRecord> wheels;
    std::vector<SkinElementRecord> bumpersFront;
    std::vector<SkinElementRecord> bumpersBack;
    std::vector<SkinElementRecord> tubes;
    std::vector<SkinElementRecord> rightGlasses;
    std::vector<SkinElementRecord> leftGlasses;
    std::vector<std::string> tubeAdditionBlocksPaths;

    using S = CarSkinSettingsRecord;
    static constexpr auto Fields() {
        return std::tuple{MakeField("skinName", &S::skinName),
                          MakeField("startSpeed", &S::startSpeed),
                          MakeField("startClutch", &S::startClutch),
                          MakeField("speedStep", &S::speedStep),
                          MakeField("clutchStep", &S::clutchStep),
                          MakeField("wheels", &S::wheels),
                          MakeField("bumpersFront", &S::bumpersFront),
                          MakeField("bumpersBack", &S::bumpersBack),
                          MakeField("tubes", &S::tubes),
                          MakeField("rightGlasses", &S::rightGlasses),
                          MakeField("leftGlasses", &S::leftGlasses),
                          MakeField("tubeAdditionBlocksPaths", &S::tubeAdditionBlocksPaths)};
    }
};

// The rules both sides apply; `fail(field, problem)` is called for the first broken one.
template <class Fail>
void CheckCarSkinSettings(const CarSkinSettingsRecord& s, Fail&& fail) {
    if (s.skinName.empty())
        fail("skinName", "a car needs a display name");
    if (!(s.startSpeed >= 0) || !(s.startClutch >= 0) || !(s.speedStep >= 0) || !(s.clutchStep >= 0))
        fail("startSpeed", "speeds, clutches and their steps are numbers of at least 0");
    // Every group has level 0; the controller shows element [level] of each.
    if (s.wheels.empty())
        fail("wheels", "needs at least one element (level 0)");
    if (s.bumpersFront.empty())
        fail("bumpersFront", "needs at least one element (level 0)");
    if (s.leftGlasses.empty())
        fail("leftGlasses", "needs at least one element (level 0)");
    if (s.tubes.empty())
        fail("tubes", "needs at least one element (level 0)");
    if (s.bumpersBack.size() != s.bumpersFront.size())
        fail("bumpersBack", "needs as many elements as bumpersFront");
    if (s.rightGlasses.size() != s.leftGlasses.size())
        fail("rightGlasses", "needs as many elements as leftGlasses");
    if (!s.tubeAdditionBlocksPaths.empty() && s.tubeAdditionBlocksPaths.size() != s.tubes.size())
        fail("tubeAdditionBlocksPaths", "needs one path per tube level (empty: none) or none at all");
}

}  // namespace Tolvar::Application::Settings
