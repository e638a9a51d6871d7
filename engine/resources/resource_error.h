#pragma once
// Raised by a loader when a file exists but cannot be turned into an asset. The message always
// names the file and what was wrong with it.
#include <stdexcept>
#include <string>

namespace Engine {

class ResourceError : public std::runtime_error {
public:
    ResourceError(const std::string& file, const std::string& problem)
        : std::runtime_error(file + ": " + problem), file(file), problem(problem) {}
    const std::string& File() const { return file; }
    const std::string& Problem() const { return problem; }

private:
    std::string file;
    std::string problem;
};

}  // namespace Engine
