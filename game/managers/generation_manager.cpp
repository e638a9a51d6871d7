/*
 * Owns the three cursors that lay the track and its rocks, and drives them from game events.
 * Initialize fills the list and hooks the handlers; a post-reset rewinds the cursors and lays the
 * first stretch, and each update in the Game state extends the track ahead before it releases what
 * lies behind.
 */
#include "game/managers/generation_manager.h"

#include <stdexcept>

#include "framework/managers/pools_manager.h"
#include "framework/serialization/poolable_block.h"
#include "game/events/events.h"
#include "game/generation/blocks_controller.h"
#include "game/generation/rocks_environment_controller.h"
#include "game/managers/states_manager.h"

namespace Tolvar::Application::Managers {

using namespace Generation;

void GenerationManager::Initialize() {
    once.Run([] {
        // The blocks cursor must stay first: blocks() takes the front element and casts it without
        // a check.
        controllers.push_back(std::make_unique<BlocksController>());
        controllers.push_back(std::make_unique<RocksEnvironmentController>(RockGenerationSide::Left));
        controllers.push_back(std::make_unique<RocksEnvironmentController>(RockGenerationSide::Right));
        Events::ApplicationStarted += &OnApplicationStarted;
        Events::PostReset += &OnPostReset;
        Events::Update += &OnUpdate;
    });
}

BlocksController& GenerationManager::blocks() {
    Initialize();
    return static_cast<BlocksController&>(*controllers.front());
}

void GenerationManager::OnApplicationStarted() {
    // Every block of the track is a copy of the block template: without it nothing can be laid.
    try {
        ::Tolvar::Managers::PoolsManager::GetPool(typeid(PoolableBlock));
    } catch (const std::out_of_range&) {
        throw std::runtime_error(
            "Prefabs: no template of Tolvar.PoolableBlock, which every track block is built from "
            "(content/prefabs.yaml, Blocks/block)");
    }
}

void GenerationManager::OnPostReset() {
    // Two loops, so that each cursor is back at its start before the first one lays anything.
    for (auto& c : controllers) c->Reset();
    for (auto& c : controllers) c->Generate();
}

void GenerationManager::OnUpdate() {
    if (StatesManager::currentState != StatesManager::State::Game)
        return;
    for (auto& c : controllers) c->Generate();
    for (auto& c : controllers) c->Clear();
}

void GenerationManager::ResetForTests() {
    controllers.clear();
}

}  // namespace Tolvar::Application::Managers
