/*
 * Turns progress into a foreground width that only grows, and fills in the level numbers.
 */
#include "game/entities/ui/progress_bar.h"

#include "framework/entities/text.h"
#include "game/managers/levels_manager.h"

namespace Tolvar::Application::Entities {

void ProgressBar::OnEnable() {
    Node::OnEnable();
    previousProgress = 0.0f;
}

void ProgressBar::SetProgress(float value) {
    const float width = WidthOf(value);
    // Despite its name, previousProgress holds a width: after 0.5 it is 280.5, so a later 0.4
    // (242.4) is dropped. The 0 set on enable lets the starting width of 90 through.
    if (width < previousProgress)
        return;
    if (foreground)
        foreground->SetWidth(width);
    previousProgress = width;
}

void GameProgressBar::SetLevelTexts() {
    const int level = Managers::LevelsManager::currentLevelIndex;
    if (currentLevel)
        currentLevel->SetData(std::vector<int>{level});
    if (nextLevel)
        nextLevel->SetData(std::vector<int>{level + 1});
}

}  // namespace Tolvar::Application::Entities
