// The main of every test program: the environment a test run expects (offscreen video, the null
// sound driver, quiet logs, the content the build made), unless the caller set it already.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("TOLVAR_LOG_LEVEL", "warning", 0);
    setenv("TOLVAR_RESOURCE_ROOT", TOLVAR_BINARY_DIR "/resources", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
