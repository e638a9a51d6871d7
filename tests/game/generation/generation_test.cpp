// The track generator on the game's real blocks: the cursor arithmetic, laying and limits, the
// generation error, rocks beside (never on) the road, releasing what the car has passed, and
// every shipped level laid end to end.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "../game_fixture.h"
#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/mesh_shape_cache.h"
#include "engine/render/renderer.h"
#include "engine/physics/physics.h"
#include "engine/resources/resources.h"
#include "engine/resources/text_asset.h"
#include "framework/serialization/poolable_block.h"
#include "framework/serialization/serialized_block_data.h"
#include "game/entities/camera/camera_ground.h"
#include "game/events/events.h"
#include "game/generation/block_info.h"
#include "game/generation/blocks_controller.h"
#include "game/generation/generators.h"
#include "game/generation/level_data.h"
#include "game/generation/rocks_environment_controller.h"
#include "game/managers/data_manager.h"
#include "game/managers/generation_manager.h"
#include "game/managers/levels_manager.h"
#include "game/managers/settings_manager.h"
#include "game/managers/states_manager.h"

using namespace Tolvar::Application;
using Engine::Vector3;
using Generation::BlockInfo;
using Generation::LevelData;
using Managers::DataManager;
using Managers::GenerationManager;
using Managers::StatesManager;
using Tolvar::PoolableBlock;
using Tolvar::SerializedBlockData;

namespace {

// Compares axis by axis with a tolerance of 0.001, since turned positions and directions carry
// rounding errors that an exact comparison would report.
void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

BlockInfo* InfoOf(PoolableBlock* block) {
    return block->Object().GetComponentInChildren<BlockInfo>(true);
}

// Boots the game for each test and adds ways to fetch real blocks, make synthetic ones and start a
// level from a list. A test normally calls Play, then Reset on the blocks controller, then
// Generate, and reads the result through laid().
class Track : public GameTest::BootedGame {
protected:
    void SetUp() override {
        BootedGame::SetUp();
        settings().generationBlocksDistance = 100000;  // the block limits stop the laying
        settings().cleaningBlocksDistance = 25;
    }
    static Settings::Application& settings() { return Managers::SettingsManager::settings(); }
    // Searches the rocks when the path contains "Rocks" and the base blocks otherwise, then tries
    // the start and finish sets. A path found nowhere records a failure and returns null, so a
    // caller that dereferences the result should check it first.
    static Tolvar::SerializedBlockData* Real(const std::string& path) {
        for (SerializedBlockData* d :
             DataManager::GetData(path.find("Rocks") != std::string::npos ? "rocks" : "blocks.base"))
            if (d->Path() == path)
                return d;
        for (const char* set : {"blocks.start", "blocks.finish"})
            for (SerializedBlockData* d : DataManager::GetData(set))
                if (d->Path() == path)
                    return d;
        ADD_FAILURE() << path;
        return nullptr;
    }
    // A copy of Block.1 (a straight) with another size.
    SerializedBlockData* Straight(Engine::Vector4 size) {
        // The description is parsed anew from the asset's text, so changing its size leaves the
        // catalogue's own Block.1 as it was.
        const auto* text = Engine::Resources::Load<Engine::TextAsset>("Data/Blocks/Base/Block.1");
        auto d = SerializedBlockData::FromJson(text->Text(), "straight");
        d->size = size;
        // Called after the size is replaced, so that whatever Initialize works out sees the new
        // size rather than the stored one.
        d->Initialize();
        synthetic.push_back(std::move(d));
        return synthetic.back().get();
    }
    // Makes the level current, as a reset would (working list prepared), and lays it under `state`.
    LevelData& Play(Generation::BlockList blocks, StatesManager::State state = StatesManager::State::Game) {
        auto level = std::make_unique<LevelData>();
        level->data = std::move(blocks);
        level->SetPath("Levels/test");
        // Prepare builds the working list from data, so the blocks must already be in place.
        level->Prepare();
        level->CalculateDistance(true);
        // The manager gets a bare pointer while the fixture keeps ownership in levels. A test that
        // calls Play twice therefore still has its earlier level alive.
        DataManager::currentLevelData = level.get();
        levels.push_back(std::move(level));
        StatesManager::ChangeState(state, true);
        return *levels.back();
    }
    static Generation::BlocksController& blocks() { return GenerationManager::blocks(); }
    static std::vector<PoolableBlock*>& laid() { return blocks().blocksGenerator().elements; }
    static Generation::RocksEnvironmentController& rocks() {
        // Relies on the rocks controller being the third entry. The cast is unchecked, so
        // reordering the controllers requires changing this index too.
        return static_cast<Generation::RocksEnvironmentController&>(*GenerationManager::controllers[2]);
    }

    // Holding the descriptions by unique_ptr keeps their addresses fixed when the vector grows,
    // which matters because block lists refer to them by pointer. levels is declared later and so
    // is destroyed first, before the descriptions its lists point to.
    std::vector<std::unique_ptr<SerializedBlockData>> synthetic;
    std::vector<std::unique_ptr<LevelData>> levels;
};

}  // namespace

TEST_F(Track, TurningBlocksMoveTheCursorWithAxisSigns) {
    struct Case {
        Vector3 direction, turn, moved, newDirection;
    };
    // The size is not rotated with the heading: x always moves the cursor along world x and z
    // along world z, and only the signs change. Heading +x with a right turn, the size (6, 0, 10)
    // moves it by (6, 0, -10) and leaves it heading -z.
    const Case cases[] = {
        {{0, 0, 1}, {0, 90, 0}, {6, 0, 10}, {1, 0, 0}},     {{0, 0, 1}, {0, -90, 0}, {-6, 0, 10}, {-1, 0, 0}},
        {{1, 0, 0}, {0, 90, 0}, {6, 0, -10}, {0, 0, -1}},   {{1, 0, 0}, {0, -90, 0}, {6, 0, 10}, {0, 0, 1}},
        {{0, 0, -1}, {0, 90, 0}, {-6, 0, -10}, {-1, 0, 0}}, {{-1, 0, 0}, {0, 90, 0}, {-6, 0, 10}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        Generation::BlocksController cursor;
        // The incoming direction is set before the move because the signs depend on both it and
        // the turn.
        cursor.currentGenerationDirection = c.direction;
        cursor.SetCurrentGenerationPosition({6, 0, 10}, c.turn);
        cursor.SetCurrentGenerationRotation(c.turn);
        // The direction changes last, since the position step still needs the old one. turnAngle
        // is read from the cursor after the two earlier calls.
        cursor.SetCurrentGenerationDirection(cursor.turnAngle);
        ExpectNear(cursor.currentGenerationPosition, c.moved, "moved");
        ExpectNear(cursor.currentGenerationDirection, c.newDirection, "direction");
        ExpectNear(cursor.currentGenerationRotation, c.turn, "rotation");
        EXPECT_TRUE(cursor.isGenerationRotationChanged);
    }
}

TEST_F(Track, StraightBlocksAdvanceBySizeZAndCountSizeW) {
    // z and w differ so that the two uses can be told apart: three blocks stand at z = 0, 10 and
    // 20, while the counted distance is 3 * 12 = 36.
    SerializedBlockData* s = Straight({0, 0, 10, 12});
    Play({s, s, s});
    int raised = 0;
    struct Counter {
        int* n;
        void On() { ++*n; }
    } counter{&raised};
    Events::RoadBlockGenerated += {&counter, &Counter::On};
    blocks().Reset();
    blocks().Generate();
    // The counter is a local object and the event outlives this test, so the same object and
    // method pair must be removed before the function ends.
    Events::RoadBlockGenerated -= {&counter, &Counter::On};
    ASSERT_EQ(laid().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        ExpectNear(laid()[i]->GetTransform().Position(), {0, 0, 10.0f * i}, "block position");
        EXPECT_EQ(InfoOf(laid()[i])->blockIndex, i);
    }
    EXPECT_FLOAT_EQ(blocks().currentGenerationDistance, 36);
    EXPECT_EQ(raised, 3) << "RoadBlockGenerated once per block";
}

TEST_F(Track, ATurnTurnsTheRestOfTheTrack) {
    SerializedBlockData* right = Real("Data/Blocks/Base/Block.5");
    SerializedBlockData* straight = Real("Data/Blocks/Base/Block.2");
    // The first straight is 20 long and the right turn moves the cursor by 12 on both axes, so
    // block 2 starts at (0 + 12, 20 + 12) in x and z. It then runs 20 along +x to x = 32, and the
    // left turn adds 12 to both again, giving (44, 44).
    Play({straight, right, straight, Real("Data/Blocks/Base/Block.4"), straight});
    blocks().Reset();
    blocks().Generate();
    ASSERT_EQ(laid().size(), 5u);
    ExpectNear(laid()[2]->GetTransform().Position(), {12, 0, 32}, "after the right turn");
    ExpectNear(laid()[2]->GetTransform().Forward(), {1, 0, 0}, "heading +x");
    ExpectNear(laid()[3]->GetTransform().Position(), {32, 0, 32}, "straight on along +x");
    ExpectNear(laid()[4]->GetTransform().Position(), {44, 0, 44}, "after the left turn");
    ExpectNear(laid()[4]->GetTransform().Forward(), {0, 0, 1}, "heading +z again");
    // The block's length and exit as the level measures them.
    EXPECT_FLOAT_EQ(Managers::LevelsManager::GetBlockLength(*InfoOf(laid()[0])), 20);
    ExpectNear(Managers::LevelsManager::GetBlockEndPoint(*InfoOf(laid()[0])), {0, 0, 20}, "straight exit");
    // The turn starts at z = 20, and its exit must be the very point where block 2 was laid.
    ExpectNear(Managers::LevelsManager::GetBlockEndPoint(*InfoOf(laid()[1])), {12, 0, 32}, "turn exit");
}

TEST_F(Track, TheMenuLaysBlockZeroOnly) {
    SerializedBlockData* s = Straight({0, 0, 10, 10});
    Play({s, s, s, s}, StatesManager::State::Menu);
    blocks().Reset();
    blocks().Generate();
    EXPECT_EQ(laid().size(), 1u);
    StatesManager::ChangeState(StatesManager::State::Game);
    // There is no Reset in between, so laying goes on from block 1 and the block already shown in
    // the menu is kept.
    blocks().Generate();
    EXPECT_EQ(laid().size(), 4u) << "the rest once the level starts";
}

TEST_F(Track, MoreThan101BlocksInOneStepIsAGenerationError) {
    SerializedBlockData* s = Straight({0, 0, 1, 1});
    // Indices 0 to 100 make up the largest step that is accepted.
    Play(Generation::BlockList(101, s));
    blocks().Reset();
    EXPECT_NO_THROW(blocks().Generate());
    EXPECT_EQ(laid().size(), 101u);
    // One block more gives index 101, and laying it in the same step must throw. The error counts
    // blocks from zero, which is why the text names block 101 and not 102.
    Play(Generation::BlockList(102, s));
    blocks().Reset();
    // A plain try block is used because the message is examined too: it must begin with the
    // error's name and mention both the level and the block.
    try {
        blocks().Generate();
        FAIL() << "102 blocks in one step";
    } catch (const std::runtime_error& e) {
        const std::string what = e.what();
        EXPECT_EQ(what.rfind("Generation error", 0), 0u) << what;
        EXPECT_NE(what.find("Levels/test"), std::string::npos) << what;
        EXPECT_NE(what.find("block 101"), std::string::npos) << what;
    }
}

TEST_F(Track, RocksSkipTheRoadAndAreReleasedWhereANewRoadCrossesThem) {
    // A road that turns right across the right-hand rock line (x = 20).
    settings().generationRocksEnvironmentDistance = 90;
    // The x offset of 20 puts the right-hand line across the path the road takes after its turn.
    settings().generationRocksEnvironmentOffset = {20, -0.25f, 0};
    SerializedBlockData* straight = Real("Data/Blocks/Base/Block.3");
    Play({straight, Real("Data/Blocks/Base/Block.5"), straight});
    // Casts a line along z through the rock, half its length to either side of its position, and
    // looks at road colliders alone. A rock 10 long at z = 30 is probed from 25 to 35.
    auto crossesRoad = [](PoolableBlock* rock) {
        const Vector3 p = rock->GetTransform().Position();
        Engine::RaycastHit hit;
        return Engine::Physics::Linecast(p - Vector3{0, 0, rock->size.z / 2},
                                         p + Vector3{0, 0, rock->size.z / 2}, hit,
                                         Engine::Layers::GetMask("Road"));
    };
    // Rocks first, then the road laid over their line: the crossed ones go.
    blocks().Reset();
    // The road has been reset but not laid again, so this pass finds nothing to avoid and fills
    // the line.
    rocks().Reset();
    rider.position = {};
    rocks().Generate();
    // This refers to the generator's own list, not a copy. It is read again after the later Reset,
    // so it counts on the controller keeping the same generator.
    auto& laidRocks = static_cast<Generation::RocksGenerator&>(*rocks().generators.front()).elements;
    const size_t before = laidRocks.size();
    // Makes sure there are enough rocks for the drop checked below to mean something.
    ASSERT_GT(before, 5u);
    // Laying the road is what releases the crossed rocks: the rock controller is not called again
    // before the count is compared.
    blocks().Generate();
    EXPECT_LT(laidRocks.size(), before);
    for (PoolableBlock* rock : laidRocks)
        EXPECT_FALSE(crossesRoad(rock)) << rock->GetTransform().Position().z;

    // Road first: those rocks are never laid, and the line goes on as if they had been.
    rocks().Reset();
    rocks().Generate();
    std::set<int> steps;
    float z = 0;
    // Replays the line up to the controller's index, adding the length of every rock, skipped or
    // not. With lengths of 10 and 12 the steps would be 0, 10, 22 and so on. A skipped rock must
    // leave a gap of its own length rather than pull the later ones forward.
    for (int i = 0; i < rocks().currentBlockIndex; ++i) {
        steps.insert(static_cast<int>(std::lround(z)));
        // The index wraps round the rock set, so the line can be longer than the set.
        const auto& set = DataManager::GetData("rocks");
        z += set[static_cast<size_t>(i) % set.size()]->size.z;
    }
    // steps holds a place for every rock tried, so fewer laid rocks means that some places were
    // left empty.
    EXPECT_LT(laidRocks.size(), steps.size()) << "some rocks were skipped";
    for (PoolableBlock* rock : laidRocks) {
        const Vector3 p = rock->GetTransform().Position();
        EXPECT_FALSE(crossesRoad(rock));
        EXPECT_TRUE(steps.count(static_cast<int>(std::lround(p.z)))) << "a rock off its step: z " << p.z;
        EXPECT_FLOAT_EQ(p.x, 20);
        ExpectNear(rock->GetTransform().Forward(), {0, 0, -1}, "right-hand rocks face the road");
    }
}

TEST_F(Track, PassedBlocksAreReleasedUnlessCleaningIsOff) {
    SerializedBlockData* s = Straight({0, 0, 10, 10});
    for (bool cleaning : {true, false}) {
        settings().isGenerationCleanEnabled = cleaning;
        // Shorter than the 15 units by which the car ends up past the exit point, so the distance
        // condition holds in both passes and the switch alone makes the difference.
        settings().cleaningBlocksDistance = 5;
        Play({s, s, s, s, s, s});
        blocks().Reset();
        // The car goes back to the start before laying, because the previous pass left it at z =
        // 55.
        rider.position = {};
        blocks().Generate();
        ASSERT_EQ(laid().size(), 6u);
        // The car on block 5, well past the exit of the block it last left.
        rider.ground = InfoOf(laid()[5]);
        rider.position = {0, 0, 55};
        // No car drives in this test, so the static exit point is set by hand. The car at z = 55
        // is 15 past it, and of the six blocks the one under the car, from z = 50 to 60, is the
        // one to remain.
        Generation::BlocksGenerator::blockEndPoint = {0, 0, 40};
        GenerationManager::OnUpdate();
        EXPECT_EQ(laid().size(), cleaning ? 1u : 6u) << "cleaning " << cleaning;
    }
}

// The catalogue holds its descriptions for the run and pins what they draw and collide with: a
// block from its pool finds its collision tree kept, and its meshes stay resident on the GPU.
TEST_F(Track, ABlockLaidAgainFromItsPoolBuildsNoCollisionShape) {
    // The camera's ground slab re-makes its own shape whenever the view changes: held still here.
    std::vector<Entities::CameraGround*> slabs;
    scene.FindComponents(slabs);
    for (Entities::CameraGround* slab : slabs) slab->SetEnabled(false);
    SerializedBlockData* road = Real("Data/Blocks/Base/Block.1");
    // The lambda below dereferences road, so a missing description has to stop the test here.
    ASSERT_NE(road, nullptr);
    auto lay = [&] {
        PoolableBlock* block = PoolableBlock::Create({0, 0, 0}, *road);
        // A frame runs after each creation, so work that the block puts off until its first frame
        // is included in what the test observes.
        scene.RunFrame(0.02f);
        return block;
    };
    PoolableBlock* first = lay();
    std::vector<Engine::MeshCollider*> colliders;
    first->Object().GetComponentsInChildren(colliders, true);
    std::vector<Engine::MeshFilter*> filters;
    first->Object().GetComponentsInChildren(filters, true);
    ASSERT_FALSE(colliders.empty());
    // A collider must have a mesh, and a pinned one. The filters below may have none, but a mesh
    // they do have must be pinned.
    for (auto* c : colliders) EXPECT_TRUE(c->SharedMesh() && c->SharedMesh()->IsPinned()) << c->Object().Name();
    for (auto* f : filters)
        EXPECT_TRUE(!f->sharedMesh || f->sharedMesh->IsPinned()) << f->Object().Name();
    first->Destroy();
    // Lets the destruction and any work that follows it finish before the counter is read, so that
    // none of it is charged to the second laying.
    for (int i = 0; i < 5; ++i) scene.RunFrame(0.02f);
    const uint64_t built = Engine::MeshShapeCache::BuiltShapes();
    // The same description is laid at the same place, now with a released block behind it. An
    // unchanged counter means that the collision shape was reused.
    lay()->Destroy();
    EXPECT_EQ(Engine::MeshShapeCache::BuiltShapes(), built);
}

TEST_F(Track, EveryShippedLevelLaysEndToEndWithoutRoadsOverlapping) {
    const auto& shipped = DataManager::GetLevelsData();
    ASSERT_FALSE(shipped.empty());
    const uint32_t road = Engine::Layers::GetMask("Road");
    std::vector<Engine::Collider*> hits;
    for (Generation::PartData* part : shipped) {
        SCOPED_TRACE(part->Path());
        auto& level = static_cast<LevelData&>(*part);
        // The working list is rebuilt before the level becomes current, in the same order as Play
        // does it.
        level.Prepare();
        DataManager::currentLevelData = &level;
        StatesManager::ChangeState(StatesManager::State::Game, true);
        blocks().Reset();
        // The whole level is laid in one step, so this also requires every shipped level to stay
        // within the limit on blocks per step.
        ASSERT_NO_THROW(blocks().Generate());
        ASSERT_EQ(laid().size(), level.GetData().size());
        // Probe the road along every block's line: only the block itself and its neighbours may be there.
        for (size_t i = 0; i < laid().size(); ++i) {
            BlockInfo* info = InfoOf(laid()[i]);
            ASSERT_NE(info, nullptr);
            for (Engine::Transform* point : info->playerNavigationPoints) {
                const Vector3 p = point->Position();
                // The box is centred 0.25 below the point, where the road surface is expected, and
                // turned with the block so that it lies across the road after a turn as well.
                Engine::Physics::OverlapBox(p + Vector3{0, -0.25f, 0}, {2.5f, 0.2f, 0.5f}, hits,
                                            laid()[i]->GetTransform().Rotation(), road);
                for (Engine::Collider* c : hits) {
                    // The hit is a collider somewhere inside a block, so its owner is found by
                    // climbing to the PoolableBlock above it.
                    const PoolableBlock* owner = c->Object().GetComponentInParent<PoolableBlock>(true);
                    const auto j = std::find(laid().begin(), laid().end(), owner) - laid().begin();
                    // Neighbours meet at the seam, so a difference of one is allowed. The casts to
                    // a signed type are needed: block 4 seen from block 5 gives -1, where unsigned
                    // subtraction would wrap to a huge number.
                    EXPECT_LE(std::abs(static_cast<long>(j) - static_cast<long>(i)), 1)
                        << "block " << i << " overlaps block " << j << " near " << p.x << ", " << p.z;
                }
            }
        }
    }
}
