#pragma once
// The kind of a special scenario: none, the bank robbery with a police chase, the monster-truck
// race. Stored by number in block descriptions.
#include <cstdint>

namespace Tolvar::Application {

enum class ScenarioType : int32_t { None = 0, Bank = 1, Monster = 2 };

}  // namespace Tolvar::Application
