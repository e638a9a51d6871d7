#pragma once
// The start-up sequence, from process start to the first frame:
//   1. registration stage: platform bindings fill their services' slots;
//   2. initialisers: framework services (in their fixed order), every game manager, then the
//      framework managers, both in alphabetical order of class name;
//   3. (the scene exists)
//   4. the "events" receiver object, then the "director" object (whose creation raises
//      ApplicationLoaded and ApplicationStarted), then the after-director initialisers.
// Adding a manager is one line in a list: FrameworkManagers() here, or the game's list.
#include <span>
#include <string_view>

namespace Engine {
class Scene;
}

namespace Tolvar {

using Initializer = void (*)();

struct ManagerEntry {
    std::string_view name;  // class name; a nested class is "Outer.Inner"
    Initializer initialize;
};

// The platform bindings of the framework's services (the registration stage, before the config's).
std::span<const Initializer> FrameworkBindings();
// The framework services, in the order they start (not alphabetical).
std::span<const ManagerEntry> FrameworkServices();
// The framework managers (started after the game's, sorted by name).
std::span<const ManagerEntry> FrameworkManagers();
// Initialisers run once the director has started (the components-controller manager's place).
std::span<const Initializer> FrameworkAfterDirector();

struct BootConfig {
    std::span<const Initializer> bindings;         // registration stage
    std::span<const ManagerEntry> services;        // defaults to FrameworkServices()
    std::span<const ManagerEntry> gameManagers;    // sorted by name before they run
    std::span<const ManagerEntry> managers;        // defaults to FrameworkManagers()
    std::span<const Initializer> afterDirector;    // after FrameworkAfterDirector(), once started
    bool useFrameworkLists = true;                 // false: services/managers as given (tests)
};

class Startup {
public:
    static void RunRegistrationStage(std::span<const Initializer> bindings);
    // Services in list order, then game managers and framework managers by name.
    static void InitializeManagers(std::span<const ManagerEntry> services, std::span<const ManagerEntry> gameManagers,
                                   std::span<const ManagerEntry> managers);
    // The "events" and "director" objects; creating the director starts the application.
    static void CreateSceneObjects(Engine::Scene& scene);
};

// The whole sequence on an already created scene.
void Boot(Engine::Scene& scene, const BootConfig& config);

}  // namespace Tolvar
