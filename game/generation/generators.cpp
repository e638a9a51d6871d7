/*
 * Lays pooled blocks at the cursor a Controller provides and gives them back once the car has
 * passed. Position, rotation, block data and cleaning distance come from that controller, which
 * must have a current block when Generate runs, as its data is dereferenced directly. Road and
 * rocks meet through RoadBlockGenerated: a newly laid road block makes the rock generators drop
 * rocks it crosses. PlayerChangedCurrentBlock refreshes blockEndPoint, which is static and so
 * shared by the BlocksGenerator instances.
 */
#include "game/generation/generators.h"

#include "engine/core/layers.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "framework/serialization/poolable_block.h"
#include "framework/serialization/serialized_block_data.h"
#include "game/events/events.h"
#include "game/generation/block_info.h"
#include "game/generation/controller.h"
#include "game/managers/levels_manager.h"
#include "game/managers/player_manager.h"

namespace Tolvar::Application::Generation {

using Engine::Vector3;
using Managers::PlayerManager;

namespace {
constexpr size_t elementsCapacity = 128;

BlockInfo* InfoOf(PoolableBlock& block) {
    return block.Object().GetComponentInChildren<BlockInfo>(true);
}

Vector3 Xyz(const Engine::Vector4& v) {
    return {v.x, v.y, v.z};
}
}  // namespace

Generator::Generator(Controller& controller) : BaseGenerator(controller) {
    elements.reserve(elementsCapacity);
}

void Generator::Generate() {
    const SerializedBlockData& data = *controller.GetCurrentBlockData();
    PoolableBlock* block = PoolableBlock::Create(controller.GetCurrentGenerationPosition(),
                                                 controller.GetCurrentGenerationRotation(), data);
    currentElement = block;
    if (BlockInfo* info = InfoOf(*block)) {
        // BlocksGenerator::ClearPassedElements compares this index with the one under the car.
        info->blockIndex = controller.currentBlockIndex;
        const Vector3 turn = info->GetTurn();
        if (dynamic_cast<RotaryBlockInfo*>(info)) {
            controller.SetCurrentGenerationPosition(Xyz(data.size), turn);
            controller.SetCurrentGenerationRotation(turn);
        }
    }
    elements.push_back(block);
}

void Generator::Release(size_t i) {
    PoolableBlock* block = elements[i];
    elements.erase(elements.begin() + static_cast<std::ptrdiff_t>(i));
    // Cleared before Destroy, so currentElement is not left pointing at a block that has been
    // given back.
    if (block == currentElement)
        currentElement = nullptr;
    block->Destroy();
}

void Generator::ClearPassedElements() {
    const Managers::TrackRider* car = PlayerManager::GetTrackRider();
    if (!car)
        return;
    const float carZ = car->GetCarPosition().z;
    const float distance = controller.GetCleaningDistance();
    // Runs backwards because Release erases elements[i] and shifts what follows; the indices still
    // to visit stay valid.
    for (size_t i = elements.size(); i-- > 0;) {
        PoolableBlock& rock = *elements[i];
        // With the car at z 100, a rock at 60 of length 10 and a distance of 25, 100 - 60 - 10 =
        // 30 exceeds 25 and the rock goes.
        if ((carZ - rock.GetTransform().Position().z) - rock.size.z > distance)
            Release(i);
    }
}

void Generator::Reset() {
    while (!elements.empty()) Release(elements.size() - 1);
    currentElement = nullptr;
}

BlocksGenerator::BlocksGenerator(Controller& controller) : Generator(controller) {
    Events::PlayerChangedCurrentBlock += {this, &BlocksGenerator::OnPlayerChangedCurrentBlock};
}

// The subscription holds this, so it has to end with the object.
BlocksGenerator::~BlocksGenerator() {
    Events::PlayerChangedCurrentBlock -= {this, &BlocksGenerator::OnPlayerChangedCurrentBlock};
}

void BlocksGenerator::Generate() {
    Generator::Generate();
    // Raised after the block is laid, so that the rocks' linecast can meet its collider.
    Events::RoadBlockGenerated.Call();
}

void BlocksGenerator::ClearPassedElements() {
    const Managers::TrackRider* car = PlayerManager::GetTrackRider();
    const BlockInfo* ground = car ? car->GetCurrentGroundElement() : nullptr;
    if (!ground)
        return;
    // One test gates the whole sweep: near the exit it last passed, the car keeps even the blocks
    // with lower indices.
    if (Vector3::Distance(car->GetCarPosition(), blockEndPoint) <= controller.GetCleaningDistance())
        return;
    for (size_t i = elements.size(); i-- > 0;) {
        const BlockInfo* info = InfoOf(*elements[i]);
        // With the car on block 7, indices 0 to 6 go; a block without BlockInfo stays until Reset.
        if (info && info->blockIndex < ground->blockIndex)
            Release(i);
    }
}

void BlocksGenerator::OnPlayerChangedCurrentBlock() {
    const Managers::TrackRider* car = PlayerManager::GetTrackRider();
    if (const BlockInfo* previous = car ? car->GetPreviousGroundElement() : nullptr)
        blockEndPoint = Managers::LevelsManager::GetBlockEndPoint(*previous);
}

RocksGenerator::RocksGenerator(Controller& controller) : Generator(controller) {
    Events::RoadBlockGenerated += {this, &RocksGenerator::OnRoadBlockGenerated};
}

RocksGenerator::~RocksGenerator() {
    Events::RoadBlockGenerated -= {this, &RocksGenerator::OnRoadBlockGenerated};
}

void RocksGenerator::Generate() {
    const SerializedBlockData& data = *controller.GetCurrentBlockData();
    // On a skip currentElement is left as it was.
    if (IntersectsWithRoad(controller.GetCurrentGenerationPosition(), Xyz(data.size)))
        return;
    Generator::Generate();
    Engine::Transform& t = currentElement->GetTransform();
    t.SetEulerAngles({0, t.Position().x < 0 ? 0.0f : -180.0f, 0});
}

void RocksGenerator::OnRoadBlockGenerated() {
    for (size_t i = elements.size(); i-- > 0;) {
        PoolableBlock& rock = *elements[i];
        if (IntersectsWithRoad(rock.GetTransform().Position(), Xyz(rock.size)))
            Release(i);
    }
}

bool RocksGenerator::IntersectsWithRoad(Vector3 position, Vector3 size) const {
    // Of the size only z matters: a length of 8 at z 50 tests the line from 46 to 54.
    const Vector3 half{0, 0, size.z / 2};
    Engine::RaycastHit hit;
    return Engine::Physics::Linecast(position - half, position + half, hit,
                                     Engine::Layers::GetMask(roadLayer));
}

}  // namespace Tolvar::Application::Generation
