/*
 * Checks a resource path part by part, then writes the bytes to a temporary file and renames it
 * into place. Both overloads of Write end in the byte version, so text and binary output share the
 * path check and the duplicate check. The list of written paths is both what Written() returns and
 * the memory that duplicates are found in.
 */
#include "tools/content/output_folder.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace Tolvar::Tools {

OutputFolder::OutputFolder(std::filesystem::path root_, bool quiet_)
    : root(std::move(root_)), quiet(quiet_) {}

bool OutputFolder::IsSafeName(const std::string& name) {
    if (name.empty() || name.size() > 120)
        return false;
    // Dot-only names such as ".." would climb out of the folder, though each of their characters
    // is allowed.
    if (std::all_of(name.begin(), name.end(), [](char c) { return c == '.'; }))
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-' || c == '.';
    });
}

bool OutputFolder::IsSafeRelativePath(const std::string& rel) {
    if (rel.empty() || rel.front() == '/')
        return false;
    size_t start = 0;
    // The bound is <= so that a trailing slash yields one last empty part: "a/" gives "a", then
    // "", which IsSafeName refuses.
    while (start <= rel.size()) {
        const size_t end = std::min(rel.find('/', start), rel.size());
        if (!IsSafeName(rel.substr(start, end - start)))
            return false;
        start = end + 1;
    }
    return true;
}

void OutputFolder::Write(const std::string& rel, const std::vector<uint8_t>& bytes) {
    if (!IsSafeRelativePath(rel))
        throw std::invalid_argument("refusing to write outside the resource folder: '" + rel + "'");
    if (std::find(written.begin(), written.end(), rel) != written.end())
        throw std::invalid_argument("two sources write the same resource '" + rel + "'");
    const std::filesystem::path target = root / rel;
    std::filesystem::create_directories(target.parent_path());
    // Write beside and rename, so a failed run never leaves a half-written resource.
    const std::filesystem::path temp = target.string() + ".tmp";
    {
        // The enclosing block closes the stream before the rename below.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            throw std::runtime_error("cannot write " + target.string());
    }
    std::filesystem::rename(temp, target);
    // Recorded only after the rename, so a failed write does not count as a duplicate.
    written.push_back(rel);
    if (!quiet)
        std::printf("content: wrote %s\n", rel.c_str());
}

void OutputFolder::Write(const std::string& rel, const std::string& text) {
    Write(rel, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace Tolvar::Tools
