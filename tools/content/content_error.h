#pragma once
// A bad source stops the build; the message names the file and the field.
#include <stdexcept>
#include <string>

namespace Tolvar::Tools {

class ContentError : public std::runtime_error {
public:
    ContentError(const std::string& file, const std::string& field, const std::string& problem)
        : std::runtime_error(file + ": " + (field.empty() ? std::string() : "field '" + field + "': ") +
                             problem),
          file(file),
          field(field) {}

    std::string file;
    std::string field;
};

}  // namespace Tolvar::Tools
