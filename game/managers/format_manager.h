#pragma once
// Short texts of large numbers: below 1000 the plain integer; from 1000 thousands ("1.1K"), above
// 999 999 millions ("1.2M"), with one decimal at most, a trailing zero dropped, and always
// truncated, never rounded up (1 099 is "1K", 999 999 is "999.9K").
#include <cstdint>
#include <string>

namespace Tolvar::Application::Managers {

class FormatManager {
public:
    static std::string GetNumberFormated(int32_t number);
};

}  // namespace Tolvar::Application::Managers
