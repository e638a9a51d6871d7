#pragma once
// A horizontal bar whose foreground grows from 90 to 471 units wide as the progress goes from 0
// to 1. It never shrinks between two enables: a smaller value than the last is ignored, and
// being enabled starts it afresh.
#include "framework/entities/node.h"

namespace Tolvar::Entities {
class Text;
}

namespace Tolvar::Application::Entities {

class ProgressBar : public ::Tolvar::Entities::Node {
public:
    static constexpr float progressForegroundFinishWidth = 471.0f;
    static constexpr float progressForegroundStartWidth = 90.0f;
    static constexpr float progressForegroundWorkWidth =
        progressForegroundFinishWidth - progressForegroundStartWidth;

    ::Tolvar::Entities::Node* background = nullptr;
    ::Tolvar::Entities::Node* foreground = nullptr;
    float previousProgress = 0.0f;

    void OnEnable() override;
    void SetProgress(float value);
    static float WidthOf(float value) {
        return value * progressForegroundWorkWidth + progressForegroundStartWidth;
    }
};

// The in-game bar between the current and the next level's numbers.
class GameProgressBar : public ProgressBar {
public:
    ::Tolvar::Entities::Text* currentLevel = nullptr;
    ::Tolvar::Entities::Text* nextLevel = nullptr;

    void SetLevelTexts();
};

// The loading screen's bar.
class PreloaderProgressBar : public ProgressBar {};

}  // namespace Tolvar::Application::Entities
