/*
 * Collects a block's navigation points from its object hierarchy and hands them out as world
 * positions. Validate() walks the two parents and stores the transforms; the getters later read
 * the current positions of those transforms into a buffer, provided the matching flag is on. The
 * player and police getters share one list and one buffer, while bots have their own. The finish
 * block adds a condition on the game state to the player getter alone.
 */
#include "game/generation/block_info.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "game/managers/states_manager.h"

namespace Tolvar::Application::Generation {

using Engine::Transform;
using Engine::Vector3;

// The result points into playerPointsBuffer, which the next player or police call on this block
// clears and refills. Copy the positions if they must outlive that call.
const std::vector<Vector3>* BlockInfo::GetPlayerPoints(Vector3 center) {
    return isPlayerPointsEnabled ? GetPoints(center, playerNavigationPoints, playerPointsBuffer) : nullptr;
}

// Only the flag differs from the player getter, so the police can be cut off while the player line
// stays on, and the reverse. FinishBlockInfo does not override this method, so its chest room
// condition does not apply to the police.
const std::vector<Vector3>* BlockInfo::GetPolicePoints(Vector3 center) {
    return isPolicePointsEnabled ? GetPoints(center, playerNavigationPoints, playerPointsBuffer) : nullptr;
}

const std::vector<Vector3>* BlockInfo::GetBotPoints(Vector3 center) {
    return isBotPointsEnabled ? GetPoints(center, botNavigationPoints, botPointsBuffer) : nullptr;
}

// Null entries are skipped, so the result can be shorter than `points` and an index in one need
// not match the other. An empty list still gives a valid pointer to an empty vector, which callers
// must tell apart from nullptr.
const std::vector<Vector3>* BlockInfo::GetPoints(Vector3, const std::vector<Transform*>& points,
                                                 std::vector<Vector3>& out) {
    out.clear();
    for (const Transform* point : points)
        if (point)
            out.push_back(point->Position());
    return &out;
}

// OnEnable() calls this, so enabling the component again also switches back on any single line
// that was disabled before.
void BlockInfo::EnablePoints() {
    isPlayerPointsEnabled = isPolicePointsEnabled = isBotPointsEnabled = true;
}

void BlockInfo::DisablePoints() {
    isPlayerPointsEnabled = isPolicePointsEnabled = isBotPointsEnabled = false;
}

namespace {
// An inactive child is dropped together with its whole subtree. With children A (holding A1 and
// A2) and B, the order is A, A1, A2, B; if A is inactive, only B remains.
void CollectActiveDescendants(const Transform& parent, std::vector<Transform*>& out) {
    for (Transform* child : parent.Children()) {
        if (!child->Object().ActiveInHierarchy())
            continue;
        out.push_back(child);
        CollectActiveDescendants(*child, out);
    }
}
}  // namespace

void BlockInfo::Validate() {
    isPlayerNavigationPoints = playerNavigationPointsParent != nullptr;
    isBotNavigationPoints = botNavigationPointsParent != nullptr;
    // Both lists are emptied first, so a repeated call does not double the points and a line whose
    // parent was removed ends up empty.
    playerNavigationPoints.clear();
    botNavigationPoints.clear();
    if (playerNavigationPointsParent)
        CollectActiveDescendants(*playerNavigationPointsParent, playerNavigationPoints);
    if (botNavigationPointsParent)
        CollectActiveDescendants(*botNavigationPointsParent, botNavigationPoints);
}

// The limit is on the squared distance, so a point matches within 0.00001 units. That suits
// positions obtained from the getters, as long as the transforms have not moved since. The enabled
// flags are not consulted, and the caller must test for notFoundRotation before using the result
// as a rotation.
Engine::Quaternion BlockInfo::GetRotationPoint(Vector3 point) const {
    for (const Transform* p : playerNavigationPoints)
        if (p && (p->Position() - point).SqrMagnitude() < 1e-10f)
            return p->Rotation();
    return notFoundRotation;
}

// Both conditions must hold: in any state but ChestRoom the result is nullptr even with the player
// flag on.
const std::vector<Vector3>* FinishBlockInfo::GetPlayerPoints(Vector3 center) {
    using Managers::StatesManager;
    if (StatesManager::currentState != StatesManager::State::ChestRoom || !isPlayerPointsEnabled)
        return nullptr;
    return GetPoints(center, playerNavigationPoints, playerPointsBuffer);
}

BlockInfo* FindBlockInfo(Engine::SceneObject& blockRoot) {
    return blockRoot.GetComponentInChildren<BlockInfo>(true);
}

}  // namespace Tolvar::Application::Generation
