/*
 * Sets up two factory signs on creation, one by the skins owned and one by the current level.
 */
#include "game/entities/factory/factory_signs.h"

#include <string>

#include "engine/render/text_mesh.h"
#include "game/managers/levels_manager.h"
#include "game/managers/skin_manager.h"

namespace Tolvar::Application::Entities {

void FactoryCommingSoonPlate::OnCreate() {
    Entity::OnCreate();
    if (!Managers::SkinManager::IsAllSkinsUnlocked()) {
        Deactivate();
        return;
    }
    Activate();
    // Created again, the plate must not rock under two loops at once.
    StopTweens(false, false);
    RotateBy(rockDuration, -rockAngle, 0, 0);
    RotateBy(rockDuration, rockAngle, 0, 0);
    Loops();
    Sequence();
}

void FactoryRace::OnCreate() {
    Entity::OnCreate();
    if (!textRace || Managers::LevelsManager::IsTutorialLevel())
        return;
    std::string text(raceFormat);
    // Relies on raceFormat holding "{0}", whose three characters give way to the number: level 12
    // reads "RACE 12".
    text.replace(text.find("{0}"), 3, std::to_string(Managers::LevelsManager::GetCurrentLevel()));
    textRace->text = text;
}

}  // namespace Tolvar::Application::Entities
