#pragma once
// The director: the one scene component that turns the engine's frame ticks and focus, pause
// and quit notifications into framework events, and whose creation starts the application.
#include <string_view>

#include "engine/core/application.h"
#include "framework/entities/base.h"

namespace Tolvar {

// The start-up stages of the director.
struct RuntimeType {
    static constexpr int DirectorRuntimeType = 0;  // after the first scene has loaded
    static constexpr int ManagersRuntimeType = 1;  // before the first scene loads
};

namespace Directors {

class Director : public Entities::Base, public Engine::ApplicationListener {
public:
    static constexpr std::string_view instanceName = "director";

    static inline bool isApplicationLoaded = false;
    static inline bool isApplicationStarted = false;

    static bool IsApplicationLoaded() { return isApplicationLoaded; }
    static bool IsApplicationStarted() { return isApplicationStarted; }

    // Creation runs the start: subscribe, then ApplicationLoaded, then ApplicationStarted.
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    static void Subscribe();
    static void OnApplicationLoaded();
    static void OnApplicationStarted();
    static void OnApplicationFinished();
};

}  // namespace Directors
}  // namespace Tolvar
