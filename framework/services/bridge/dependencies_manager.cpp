/*
 * Keeps a map of dependency records by name and adds the built-in ones when the application has
 * loaded. Adding and looking up both call Initialize first, so whichever comes first also
 * subscribes the load handler.
 */
#include "framework/services/bridge/dependencies_manager.h"

#include <stdexcept>

#include "framework/events/events.h"
#include "framework/services/services_settings.h"

namespace Tolvar::Managers {

void DependenciesManager::Initialize() {
    once.Run([] { Events::ApplicationLoaded += &OnApplicationLoaded; });
}

void DependenciesManager::AddDependency(const Dependency& dependency) {
    Initialize();
    // emplace leaves an existing record untouched, so a duplicate name throws without changing the
    // registry.
    if (!dependencies.emplace(dependency.name, dependency).second)
        throw std::invalid_argument("Dependency with name <b>" + dependency.name + "</b> is already added.");
}

// The reference stays valid while other records are added, since map nodes do not move;
// ResetForTests ends it.
const Dependency& DependenciesManager::GetDependencyByName(std::string_view name) {
    Initialize();
    const auto it = dependencies.find(name);
    if (it == dependencies.end())
        throw std::out_of_range("Dependency with name <b>" + std::string(name) + "</b> is not found.");
    return it->second;
}

bool DependenciesManager::IsDependencyIncluded(std::string_view name) {
    Initialize();
    return dependencies.find(name) != dependencies.end();
}

// Names must still be free here: a publisher tag equal to "services", or a second run without a
// reset, makes AddDependency throw.
void DependenciesManager::OnApplicationLoaded() {
    using Category = Dependency::Category;
    AddDependency({Settings::Services::Current().publisherTag, "Mobile games publisher.", "19.12.10", "1.6.1",
                   Category::Publisher});
    AddDependency(
        {"native-android",
         "Some code base for <b>Android</b> written with <b>Java</b> for native functions implementation.",
         "1.0", "1.6", Category::Native});
    AddDependency({"services", "", "1.0", "1.6", Category::Services});
}

void DependenciesManager::ResetForTests() {
    // Unsubscribes only if Initialize has run, then renews the guard so that the next use
    // subscribes again.
    if (once.Done())
        Events::ApplicationLoaded -= &OnApplicationLoaded;
    once = InitOnce{};
    dependencies.clear();
}

}  // namespace Tolvar::Managers
