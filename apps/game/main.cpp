// The game executable: parse the options, run the frame loop until quit.
#include "apps/game/game_loop.h"

int main(int argc, char** argv) {
    Tolvar::GameOptions options;
    bool exitNow = false;
    if (!Tolvar::ParseGameOptions(argc, argv, options, exitNow))
        return 2;
    if (exitNow)
        return 0;
    return Tolvar::RunGame(options);
}
