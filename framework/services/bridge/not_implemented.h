#pragma once
// The failure of an operation a platform cannot perform ("Media.ChangeIcon is not implemented.").
#include <stdexcept>
#include <string>
#include <string_view>

namespace Tolvar {

class NotImplementedError : public std::logic_error {
public:
    explicit NotImplementedError(std::string_view operation)
        : std::logic_error(std::string(operation) + " is not implemented.") {}
};

}  // namespace Tolvar
