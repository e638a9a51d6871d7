/*
 * Gives each test an empty folder as the resource root and removes it afterwards. Tests add files
 * with Write, which also rescans, so a load right after it can find them.
 */
#pragma once
// A throw-away resource root per test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "engine/resources/resources.h"

namespace Engine::Testing {

class ResourceFolder : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id and test name keep test processes running side by side out of each other's
        // folders.
        root = std::filesystem::temp_directory_path() /
               ("tolvar_res_" + std::to_string(getpid()) + "_" + info->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        Resources::Reset();
        Resources::SetRoot(root.string());
    }
    void TearDown() override {
        Resources::Reset();
        std::filesystem::remove_all(root);
    }

    // Returns the full path, which tests compare with ResourceError::File(). Missing parent
    // folders are created; assets already loaded stay cached despite the rescan.
    std::string Write(const std::string& relative, std::string_view content) {
        const auto path = root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(content.data(), static_cast<std::streamsize>(content.size()));
        Resources::Rescan();
        return path.string();
    }
    std::string Write(const std::string& relative, const std::vector<uint8_t>& bytes) {
        return Write(relative, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

    std::filesystem::path root;
};

}  // namespace Engine::Testing
