// The framework's start-up lists. A new framework service or manager joins the start-up
// sequence by one line here: {"ClassName", &Class::Initialize}.
#include "framework/director/startup.h"
#include "framework/tweens/tweens_manager.h"

namespace Tolvar {

std::span<const ManagerEntry> FrameworkServices() {
    // Music, Analytics, Publisher, Build, Sound: in this order, once they exist.
    static const ManagerEntry services[] = {{"", nullptr}};
    return std::span<const ManagerEntry>(services, 0);
}

std::span<const ManagerEntry> FrameworkManagers() {
    static const ManagerEntry managers[] = {
        {"TweensManager", &Managers::TweensManager::Initialize},
    };
    return managers;
}

std::span<const Initializer> FrameworkAfterDirector() {
    // ComponentControllersManager::Initialize, once it exists.
    static const Initializer after[] = {nullptr};
    return std::span<const Initializer>(after, 0);
}

}  // namespace Tolvar
