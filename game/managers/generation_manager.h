#pragma once
// The track generator: the blocks cursor and the two rock lines. At every post-reset every
// cursor returns to the origin facing +z and lays what it may at once (under the menu only the
// first block); every frame in the Game state each lays further and releases what is passed.
#include <memory>
#include <vector>

#include "framework/director/init_once.h"
#include "game/generation/controller.h"

namespace Tolvar::Application::Generation {
class BlocksController;
}

namespace Tolvar::Application::Managers {

class GenerationManager {
public:
    // [blocks, rocks left, rocks right], made once.
    static inline std::vector<std::unique_ptr<Generation::Controller>> controllers;

    static void Initialize();
    static Generation::BlocksController& blocks();

    static void OnApplicationStarted();
    static void OnPostReset();
    static void OnUpdate();

    static void ResetForTests();

private:
    static inline InitOnce once;
};

}  // namespace Tolvar::Application::Managers
