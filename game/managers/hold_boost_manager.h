#pragma once
// The hold boost. So far only whether a boost runs, which the car's scenario stop reads; the
// progress states, their timing and events join here with the boosts.
namespace Tolvar::Application::Managers {

class HoldBoostManager {
public:
    static inline bool isStarted = false;
    static bool IsStarted() { return isStarted; }
};

}  // namespace Tolvar::Application::Managers
