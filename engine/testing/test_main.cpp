// The main of every test program: the environment a test run expects (offscreen video, the null
// sound driver, quiet logs, the content the build made), unless the caller set it already. The
// temporary and data folders are always fresh ones of this process, removed at its end, so no
// test reads or writes the user's store and no test's leftovers pile up.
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
    const std::filesystem::path own =
        std::filesystem::temp_directory_path() / ("tolvar-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(own / "data");
    setenv("TMPDIR", own.c_str(), 1);
    setenv("XDG_DATA_HOME", (own / "data").c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(own, ignored);
    return result;
}
