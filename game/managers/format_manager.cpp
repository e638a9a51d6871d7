#include "game/managers/format_manager.h"

namespace Tolvar::Application::Managers {

namespace {

// Tenths of number / unit, truncated towards zero, written as "12" or "12.3" and the suffix.
std::string Tenths(int64_t number, int64_t unit, const char* suffix) {
    const int64_t tenths = number * 10 / unit;
    const int64_t whole = tenths / 10;
    const int64_t decimal = tenths % 10;
    std::string text = std::to_string(whole);
    if (decimal != 0)
        text += "." + std::to_string(decimal < 0 ? -decimal : decimal);
    return text + suffix;
}

}  // namespace

std::string FormatManager::GetNumberFormated(int32_t number) {
    if (number > 999999)
        return Tenths(number, 1000000, "M");
    if (number < 1000)
        return std::to_string(number);
    return Tenths(number, 1000, "K");
}

}  // namespace Tolvar::Application::Managers
