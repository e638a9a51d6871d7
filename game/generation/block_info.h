#pragma once
// The marker every track block carries on one of its objects: the block's index in the current
// level (written by the track generator when it lays the block) and the navigation points the
// drivers steer to, one line for the user and the police, one for bots.
//
// Kinds: RotaryBlockInfo turns the track (`turn`, Euler degrees, and the exit `endPosition`),
// FinishBlockInfo is the level's last block, ScenarioBlockInfo the entry of a special scenario.
//
// Points are handed out as world positions in a buffer the marker owns (filled on each call, no
// allocation once it has grown to the block's point count); nullptr means "no points offered".
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/quaternion.h"
#include "engine/core/vector.h"
#include "game/generation/scenario_type.h"

namespace Engine {
class Transform;
}

namespace Tolvar::Entities {
class Node;
}

namespace Tolvar::Application::Generation {

class BlockInfo : public Engine::Component {
public:
    bool usePlayerPointsForCamera = false;
    Engine::Transform* playerNavigationPointsParent = nullptr;
    Engine::Transform* botNavigationPointsParent = nullptr;
    bool isPlayerNavigationPoints = false;
    bool isBotNavigationPoints = false;
    std::vector<Engine::Transform*> playerNavigationPoints;
    std::vector<Engine::Transform*> botNavigationPoints;
    int32_t blockIndex = 0;
    bool isPlayerPointsEnabled = true;
    bool isPolicePointsEnabled = true;
    bool isBotPointsEnabled = true;

    void OnEnable() override { EnablePoints(); }

    virtual const std::vector<Engine::Vector3>* GetPlayerPoints(Engine::Vector3 center);
    // The police follow the player line: there is no line of their own.
    virtual const std::vector<Engine::Vector3>* GetPolicePoints(Engine::Vector3 center);
    virtual const std::vector<Engine::Vector3>* GetBotPoints(Engine::Vector3 center);
    // World positions of `points`, in order, in `out` (`center` is not used).
    virtual const std::vector<Engine::Vector3>* GetPoints(Engine::Vector3 center,
                                                          const std::vector<Engine::Transform*>& points,
                                                          std::vector<Engine::Vector3>& out);
    virtual Engine::Vector3 GetTurn() const { return {}; }

    virtual void EnablePoints();
    virtual void DisablePoints();
    virtual void EnablePlayerPoints() { isPlayerPointsEnabled = true; }
    virtual void EnablePolicePoints() { isPolicePointsEnabled = true; }
    virtual void DisablePlayerPoints() { isPlayerPointsEnabled = false; }
    virtual void DisablePolicePoints() { isPolicePointsEnabled = false; }
    virtual void EnableBotPoints() { isBotPointsEnabled = true; }
    virtual void DisableBotPoints() { isBotPointsEnabled = false; }
    // The authoring check: the flags say whether a parent is set, and each line is every active
    // descendant of its parent in depth-first pre-order (the parent itself excluded).
    virtual void Validate();

    // The world rotation of the first player point at `point` (squared distance below 1e-10);
    // the quaternion (-1, -1, -1, -1) when none is there.
    Engine::Quaternion GetRotationPoint(Engine::Vector3 point) const;
    static constexpr Engine::Quaternion notFoundRotation{-1, -1, -1, -1};

protected:
    std::vector<Engine::Vector3> playerPointsBuffer;
    std::vector<Engine::Vector3> botPointsBuffer;
};

class RotaryBlockInfo : public BlockInfo {
public:
    Engine::Vector3 turn;
    Engine::Transform* endPosition = nullptr;

    Engine::Vector3 GetTurn() const override { return turn; }
};

class FinishBlockInfo : public BlockInfo {
public:
    // Offered only in the chest room (the drive through the factory into it).
    const std::vector<Engine::Vector3>* GetPlayerPoints(Engine::Vector3 center) override;
};

class ScenarioBlockInfo : public BlockInfo {
public:
    ScenarioType type = ScenarioType::None;
    ::Tolvar::Entities::Node* playerSpawn = nullptr;
    ::Tolvar::Entities::Node* botSpawn = nullptr;
};

// The first marker in the block's hierarchy (the root included), or nullptr.
BlockInfo* FindBlockInfo(Engine::SceneObject& blockRoot);

}  // namespace Tolvar::Application::Generation
