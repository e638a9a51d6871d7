/*
 * Brings the application up on an existing scene, stage by stage. Boot drives the sequence and
 * chooses between the framework's lists and the config's, while the Startup methods carry out the
 * single stages. Null initialisers are skipped in every list.
 */
#include "framework/director/startup.h"

#include "engine/runtime/runtime.h"
#include "framework/framework_registration.h"

#include <algorithm>
#include <vector>

#include "engine/core/scene.h"
#include "engine/tween/tweens.h"
#include "framework/director/director.h"
#include "framework/events/events.h"

namespace Tolvar {

namespace {

void RunSorted(std::span<const ManagerEntry> entries) {
    // Sorts a copy, as the span is read-only. The stable sort keeps entries of equal name in list
    // order.
    std::vector<ManagerEntry> sorted(entries.begin(), entries.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const ManagerEntry& a, const ManagerEntry& b) { return a.name < b.name; });
    for (const ManagerEntry& e : sorted)
        if (e.initialize) e.initialize();
}

}  // namespace

void Startup::RunRegistrationStage(std::span<const Initializer> bindings) {
    for (Initializer bind : bindings)
        if (bind) bind();
}

void Startup::InitializeManagers(std::span<const ManagerEntry> services, std::span<const ManagerEntry> gameManagers,
                                 std::span<const ManagerEntry> managers) {
    for (const ManagerEntry& e : services)
        if (e.initialize) e.initialize();
    // Two separate sorts, not one merged list: a game manager named "Zoo" still starts before the
    // framework's "AudioManager".
    RunSorted(gameManagers);
    RunSorted(managers);
}

void Startup::CreateSceneObjects(Engine::Scene& scene) {
    // The events object has to exist before the director, whose creation raises the first events.
    scene.CreateObject(std::string(Events::instanceName)).AddComponent<Events>();
    scene.CreateObject(std::string(Directors::Director::instanceName)).AddComponent<Directors::Director>();
}

void Boot(Engine::Scene& scene, const BootConfig& config) {
    // Every kind and loader that data may name must exist before the first manager reads data.
    Engine::RegisterEngineModules();
    RegisterFramework();
    if (config.useFrameworkLists) Startup::RunRegistrationStage(FrameworkBindings());
    Startup::RunRegistrationStage(config.bindings);
    // With the framework lists on, config.services and config.managers are ignored; gameManagers,
    // bindings and afterDirector are used either way.
    Startup::InitializeManagers(config.useFrameworkLists ? FrameworkServices() : config.services, config.gameManagers,
                                config.useFrameworkLists ? FrameworkManagers() : config.managers);
    // Entities animate through the tween runner; the scene must advance it every frame.
    if (!scene.FindSystem<Engine::TweenSystem>()) scene.EmplaceSystem<Engine::TweenSystem>();
    Startup::CreateSceneObjects(scene);
    if (config.useFrameworkLists)
        for (Initializer after : FrameworkAfterDirector())
            if (after) after();
    for (Initializer after : config.afterDirector)
        if (after) after();
}

}  // namespace Tolvar
