#pragma once
// The cargo, as far as the touch control needs it: whether the car's load has finished loading.
// Loading, counting and delivery join here with the cargo itself; until then every car counts
// as loaded from the start.
namespace Tolvar::Application::Managers {

class CargoManager {
public:
    static inline bool isCargoLoaded = true;
};

}  // namespace Tolvar::Application::Managers
