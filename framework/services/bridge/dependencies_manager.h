#pragma once
// The registry of the native and publisher pieces the application was built with. After the
// first scene has loaded (ApplicationLoaded) it holds three records: the publisher's kit
// (named by the publisher's tag setting), "native-android" and "services".
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "framework/director/init_once.h"

namespace Tolvar::Managers {

struct Dependency {
    enum class Category : int32_t {
        None = 0,
        Api = 1,
        Native = 2,
        Services = 3,
        Analytics = 4,
        Publisher = 5
    };

    std::string name;
    std::string description;
    std::string version;
    std::string minimumFrameworkVersion;
    Category category = Category::None;
};

class DependenciesManager {
public:
    // Subscribes OnApplicationLoaded (once).
    static void Initialize();
    // Fails when a record of that name exists.
    static void AddDependency(const Dependency& dependency);
    // Fails when there is none of that name.
    static const Dependency& GetDependencyByName(std::string_view name);
    static bool IsDependencyIncluded(std::string_view name);

    static void OnApplicationLoaded();
    static void ResetForTests();

private:
    static inline InitOnce once;
    static inline std::map<std::string, Dependency, std::less<>> dependencies;
};

}  // namespace Tolvar::Managers
