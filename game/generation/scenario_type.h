#pragma once
// The kind of a special scenario: none, the bank robbery with a police chase, the monster-truck
// race. Stored by number in block descriptions; sources name it by word.
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "framework/helpers/fields.h"

namespace Tolvar::Application {

enum class ScenarioType : int32_t { None = 0, Bank = 1, Monster = 2 };

}  // namespace Tolvar::Application

namespace Tolvar {

template <>
struct EnumNames<Application::ScenarioType> {
    static constexpr std::array<std::pair<std::string_view, Application::ScenarioType>, 3> values{
        {{"None", Application::ScenarioType::None},
         {"Bank", Application::ScenarioType::Bank},
         {"Monster", Application::ScenarioType::Monster}}};
};

}  // namespace Tolvar
