// The main of every test program: the environment a test run expects (offscreen video, the null
// sound driver, quiet logs, the content the build made), unless the caller set it already. The
// data folder is always a fresh one of this process, so no test reads or writes the user's store.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("TOLVAR_LOG_LEVEL", "warning", 0);
    setenv("TOLVAR_RESOURCE_ROOT", TOLVAR_BINARY_DIR "/resources", 0);
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("tolvar-test-" + std::to_string(getpid()));
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    return result;
}
