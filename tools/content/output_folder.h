#pragma once
// The resource folder being built. Every write goes through here, so no source can name a path
// outside the folder, and every written file is reported once.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Tolvar::Tools {

class OutputFolder {
public:
    explicit OutputFolder(std::filesystem::path root, bool quiet = false);

    // relativePath uses '/' and must stay inside the folder: letters, digits, '_', '-', '.', '%', '/',
    // no empty or dot-only parts. Throws std::invalid_argument otherwise.
    void Write(const std::string& relativePath, const std::vector<uint8_t>& bytes);
    void Write(const std::string& relativePath, const std::string& text);

    // Whether a resource name (one path part, e.g. a piece or a sprite name) is safe to use.
    static bool IsSafeName(const std::string& name);
    static bool IsSafeRelativePath(const std::string& relativePath);

    const std::vector<std::string>& Written() const { return written; }
    const std::filesystem::path& Root() const { return root; }

private:
    std::filesystem::path root;
    bool quiet;
    std::vector<std::string> written;
};

}  // namespace Tolvar::Tools
