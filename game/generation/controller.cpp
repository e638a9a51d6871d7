/*
 * Moves a cursor along the track and has the registered generators lay one block at each stop. For
 * each block the generators run first and may turn the cursor through
 * SetCurrentGenerationPosition() and SetCurrentGenerationRotation(); Generate() then applies the
 * new direction or advances straight, and moves to the next index. The flag
 * isGenerationRotationChanged carries the news of a turn from the generators back to the loop.
 * Reset() returns the cursor to the start, and Clear() passes the release of passed blocks on to
 * the generators.
 */
#include "game/generation/controller.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/quaternion.h"
#include "framework/serialization/serialized_block_data.h"
#include "game/generation/generators.h"
#include "game/managers/levels_manager.h"
#include "game/managers/player_manager.h"
#include "game/managers/settings_manager.h"

namespace Tolvar::Application::Generation {

using Engine::Vector3;

// Rounding removes the tiny remainders of the rotation: (0, 0, 1) turned by 90 degrees about y
// becomes exactly (1, 0, 0). SetCurrentGenerationPosition() compares components with zero and
// relies on this, and errors would otherwise build up from turn to turn.
Vector3 TurnDirection(Vector3 direction, Vector3 turn) {
    const Vector3 d = Engine::Quaternion::Euler(turn) * direction;
    return {std::round(d.x), std::round(d.y), std::round(d.z)};
}

// Defined here because the header only declares BaseGenerator, and destroying the owned generators
// needs the full type.
Controller::~Controller() = default;

void Controller::Generate() {
    int count = 0;
    while (IsCanGenerate()) {
        // Cleared for each block, or one turn would make the following straight blocks count as
        // turns too.
        isGenerationRotationChanged = false;
        // The index and direction stay unchanged until every generator has run, so they all work
        // on the same block with the direction it is entered by.
        for (BaseGenerator* g : generators) g->Generate();
        const SerializedBlockData* block = GetCurrentBlockData();
        currentGenerationDistance += block->size.w;
        if (isGenerationRotationChanged) {
            // A turning block has already had its position moved by
            // SetCurrentGenerationPosition(), so only the direction is left to update; adding
            // size.z as well would move the cursor twice.
            SetCurrentGenerationDirection(turnAngle);
        } else {
            // From (6, 0, 10) with direction (1, 0, 0), a block with size.z 20 moves the cursor to
            // (26, 0, 10).
            currentGenerationPosition.z += block->size.z * currentGenerationDirection.z;
            currentGenerationPosition.x += block->size.z * currentGenerationDirection.x;
        }
        currentBlockIndex += 1;
        // The count is raised after this test, so 101 blocks pass and the 102nd throws. By then
        // that block has been laid and the index advanced, hence the - 1 in the message.
        if (count == maxBlocksPerGenerate)
            throw std::runtime_error("Generation error: " + Describe() + ": more than " +
                                     std::to_string(maxBlocksPerGenerate) + " blocks in one step, at block " +
                                     std::to_string(currentBlockIndex - 1) +
                                     " (the generation distance never stops it)");
        count += 1;
    }
}

// Without a player nothing is laid. Otherwise either test is enough. With progress 120 and
// distance 200, a track laid to 300 continues because 320 is more than 300. Laid to 350 it
// continues only if the cursor is within 200 of the player in a straight line, as can happen when
// the track bends back.
bool Controller::IsCanGenerate() {
    const Managers::TrackRider* player = Managers::PlayerManager::GetTrackRider();
    if (!player)
        return false;
    const float distance = GetGenerationDistance();
    if (Managers::LevelsManager::GetLevelLengthProgress() + distance > currentGenerationDistance)
        return true;
    return Vector3::Distance(player->GetPosition(), currentGenerationPosition) < distance;
}

// The direction must start as a unit step along z, since with a zero direction straight blocks
// would not advance. The cursor is restored before the generators are reset, so they already see
// the starting values. The generators stay registered.
void Controller::Reset() {
    currentGenerationPosition = {};
    currentGenerationRotation = {};
    turnAngle = {};
    currentGenerationDirection = {0, 0, 1};
    currentGenerationDistance = 0;
    isGenerationRotationChanged = false;
    currentBlockIndex = 0;
    for (BaseGenerator* g : generators) g->Reset();
}

void Controller::Clear() {
    if (!Managers::SettingsManager::settings().isGenerationCleanEnabled)
        return;
    for (BaseGenerator* g : generators) g->ClearPassedElements();
}

// An index outside the list, or any index on an empty list, throws instead of giving nullptr, so
// callers need no null check.
SerializedBlockData* Controller::GetCurrentBlockData() {
    const auto& blocks = GetBlocksData();
    if (currentBlockIndex < 0 || static_cast<size_t>(currentBlockIndex) >= blocks.size())
        throw std::out_of_range(Describe() + ": block " + std::to_string(currentBlockIndex) +
                                " is past the " + std::to_string(blocks.size()) + " blocks of the list");
    return blocks[static_cast<size_t>(currentBlockIndex)];
}

// Must run before the direction is updated, as it needs both the old and the new one. The sideways
// sign comes from the new direction, or from the old one when the new has no x part. Heading (1,
// 0, 0) with size (6, 0, 10) and turn (0, 90, 0), the new direction is (0, 0, -1): x keeps the old
// sign, z is negated, and the cursor moves by (6, 0, -10). The height in pos.y is added as it is.
void Controller::SetCurrentGenerationPosition(Vector3 pos, Vector3 turn) {
    const Vector3 newDirection = TurnDirection(currentGenerationDirection, turn);
    pos.x *= newDirection.x != 0 ? newDirection.x : currentGenerationDirection.x;
    if (newDirection.z < 0 || currentGenerationDirection.z < 0)
        pos.z = -pos.z;
    currentGenerationPosition += pos;
}

// Only records the turn; Generate() applies it to the direction after the generators finish. The
// rotation is a plain sum per axis and is not wrapped, so four turns of 90 degrees give 360. Call
// it once per block: a second call adds to the rotation but replaces turnAngle.
void Controller::SetCurrentGenerationRotation(Vector3 turn) {
    turnAngle = turn;
    isGenerationRotationChanged = true;
    currentGenerationRotation += turn;
}

void Controller::SetCurrentGenerationDirection(Vector3 turn) {
    currentGenerationDirection = TurnDirection(currentGenerationDirection, turn);
}

// Stores the pointer without taking ownership, so the generator must stay alive while it is
// registered. Duplicates are not filtered: one added twice runs twice per block.
void Controller::AddGenerator(BaseGenerator* generator) {
    generators.push_back(generator);
}

// Drops every entry equal to the pointer and does nothing if there is none. A generator held in
// ownGenerators is not destroyed by this. Do not call it from within a generator's Generate(), as
// the loop there is walking the same vector.
void Controller::RemoveGenerator(BaseGenerator* generator) {
    generators.erase(std::remove(generators.begin(), generators.end(), generator), generators.end());
}

void Controller::AddGenerators(const std::vector<BaseGenerator*>& list) {
    for (BaseGenerator* g : list) AddGenerator(g);
}

void Controller::RemoveGenerators(const std::vector<BaseGenerator*>& list) {
    for (BaseGenerator* g : list) RemoveGenerator(g);
}

}  // namespace Tolvar::Application::Generation
