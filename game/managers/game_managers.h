#pragma once
// The game's managers in the start-up sequence (sorted by class name when they run).
#include <span>

#include "framework/director/startup.h"

namespace Tolvar::Application::Managers {

std::span<const ManagerEntry> GameManagers();

}  // namespace Tolvar::Application::Managers
