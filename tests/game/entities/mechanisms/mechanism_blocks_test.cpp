// The shipped blocks with mechanisms, built from their descriptions as the track builds them:
// each mechanism is wired as authored, runs, and stands at its start again when its block goes
// back to the pool and is built anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../../game_fixture.h"
#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physic_material.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/resources/resources.h"
#include "framework/managers/pools_manager.h"
#include "framework/serialization/poolable_block.h"
#include "framework/serialization/serialized_block_data.h"
#include "game/entities/mechanisms/arrow_road_part.h"
#include "game/entities/mechanisms/collapse_bridge.h"
#include "game/entities/mechanisms/draw_bridge.h"
#include "game/entities/mechanisms/explosion_barier.h"
#include "game/entities/mechanisms/launch_light.h"
#include "game/entities/mechanisms/lift.h"
#include "game/entities/mechanisms/loop.h"
#include "game/entities/mechanisms/push_button.h"
#include "game/entities/mechanisms/raft.h"
#include "game/entities/mechanisms/sand_effect.h"
#include "game/entities/mechanisms/wave_road.h"
#include "game/events/events.h"
#include "game/generation/block_info.h"

namespace {

using namespace Tolvar::Application;
using Engine::Vector3;

// Builds shipped blocks by their resource path, steps the booted game, and compares snapshots of a
// block's rigid bodies. The tests use the same default spot, so each block is destroyed before
// another is built there.
class MechanismBlocks : public GameTest::BootedGame {
protected:
    // Loads the description, initialises it and only then creates the block from it. A failed load
    // is reported with EXPECT and a null return, because ASSERT can't be used in a function that
    // returns a value; callers check the pointer themselves.
    Tolvar::PoolableBlock* Build(const std::string& path, Vector3 at = {0, 0, 40}) {
        auto* data = Engine::Resources::Load<Tolvar::SerializedBlockData>(path);
        EXPECT_NE(data, nullptr) << path;
        if (!data)
            return nullptr;
        data->Initialize();
        return Tolvar::PoolableBlock::Create(at, *data);
    }
    // Searches the block and everything below it, inactive objects included, so a part that starts
    // switched off is found too.
    template <class T>
    T* Find(Tolvar::PoolableBlock& block) {
        return block.Object().GetComponentInChildren<T>(true);
    }
    // Steps of 0.02 s, so Run(3) is about 150 frames and Run(0.1f) about 5; float rounding may add
    // one.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 0.02f) scene.RunFrame(0.02f);
    }
    // Every rigid body below the block, with where it stands.
    struct Pose {
        // Points at the live body, while the other fields are copies from the moment of the
        // snapshot. That lets a test compare where the body is now with where it was.
        Engine::Rigidbody* body;
        Vector3 position;
        Engine::Quaternion rotation;
        bool kinematic;
    };
    // Bodies are listed in the order the search finds them. ExpectSame pairs them by index, so two
    // snapshots can be compared only if they come from the same kind of block.
    static std::vector<Pose> Poses(Tolvar::PoolableBlock& block) {
        std::vector<Engine::Rigidbody*> bodies;
        block.Object().GetComponentsInChildren<Engine::Rigidbody>(bodies, true);
        std::vector<Pose> out;
        for (Engine::Rigidbody* b : bodies)
            out.push_back({b, b->GetTransform().Position(), b->GetTransform().Rotation(), b->IsKinematic()});
        return out;
    }
    static void ExpectSame(const std::vector<Pose>& a, const std::vector<Pose>& b, const char* what) {
        // Guards the indexing below. A failure here leaves this helper, not the test that called
        // it.
        ASSERT_EQ(a.size(), b.size()) << what;
        for (size_t i = 0; i < a.size(); ++i) {
            // Poses may differ by a millimetre and a tenth of a degree, which allows for rounding
            // but not for a mechanism that has begun to move.
            EXPECT_NEAR((a[i].position - b[i].position).Magnitude(), 0, 1e-3f) << what << ": body " << i;
            EXPECT_NEAR(Engine::Quaternion::Angle(a[i].rotation, b[i].rotation), 0, 0.1f)
                << what << ": body " << i;
            // A body let loose during a run must be back under the same control as at first; its
            // pose alone wouldn't show that.
            EXPECT_EQ(a[i].kinematic, b[i].kinematic) << what << ": body " << i;
        }
    }
};

// For each block: snapshot, start, run for three seconds, check that something moved, destroy,
// build again, and compare with the first snapshot both at once and a few frames later.
TEST_F(MechanismBlocks, EachMechanismRunsAndStandsAtItsStartWhenItsBlockIsBuiltAgain) {
    struct Case {
        const char* path;
        // A plain function pointer, so the lambdas below can't capture anything and find their
        // mechanism in the block they are given. An empty one means the mechanism runs without
        // being started.
        void (*start)(Tolvar::PoolableBlock& block);
    };
    const Case cases[] = {
        {"Data/Blocks/Base/Block.26",
         [](Tolvar::PoolableBlock& b) {
             b.Object().GetComponentInChildren<Entities::ExplosionBarier>(true)->Explode({0, 0, 1});
         }},
        {"Data/Blocks/Base/Block.27", [](Tolvar::PoolableBlock&) {}},
        {"Data/Blocks/Base/Block.28", [](Tolvar::PoolableBlock&) {}},
        {"Data/Blocks/Base/Block.29",
         [](Tolvar::PoolableBlock& b) {
             // Started through the bridge's own button, so the authored link between the two is
             // used as well.
             b.Object().GetComponentInChildren<Entities::CollapseBridge>(true)->pushButton->ActivateButton();
         }},
        {"Data/Blocks/Base/Block.30",
         [](Tolvar::PoolableBlock& b) {
             b.Object().GetComponentInChildren<Entities::Lift>(true)->pushButton->ActivateButton();
         }},
        {"Data/Blocks/Base/Block.33",
         [](Tolvar::PoolableBlock& b) {
             b.Object().GetComponentInChildren<Entities::DrawBridge>(true)->pushButton->ActivateButton();
         }},
        {"Data/Blocks/Base/Block.32",
         [](Tolvar::PoolableBlock& b) {
             b.Object().GetComponentInChildren<Entities::HorizontalLift>(true)->pushButton->ActivateButton();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Tolvar::PoolableBlock* block = Build(c.path);
        ASSERT_NE(block, nullptr);
        // Taken before the start call and before any frame, so it holds the poses as built.
        const std::vector<Pose> start = Poses(*block);
        ASSERT_FALSE(start.empty());
        c.start(*block);
        Run(3);
        bool moved = false;
        // One body is enough, if it is more than 5 cm or 5 degrees from its start. Both limits are
        // fifty times the tolerance in ExpectSame, so a pose can't count as moved and unchanged at
        // once.
        for (const Pose& p : start)
            moved |= (p.body->GetTransform().Position() - p.position).Magnitude() > 0.05f ||
                     Engine::Quaternion::Angle(p.body->GetTransform().Rotation(), p.rotation) > 5;
        EXPECT_TRUE(moved) << "the mechanism ran";
        block->Destroy();
        // A few frames pass with the block back in its pool, giving anything still running from
        // the last life the chance to show up in the comparison below.
        Run(0.1f);
        Tolvar::PoolableBlock* again = Build(c.path);
        ASSERT_NE(again, nullptr);
        // Only poses and kinematic flags are compared, never the body pointers, so it doesn't
        // matter whether the pool hands back the same objects.
        ExpectSame(start, Poses(*again), "built again");
        Run(0.1f);  // and nothing left over from the last life moves it on the first steps
        // These two are the blocks with an empty start: they move by themselves from the first
        // frame, so by now they have rightly left their start poses.
        if (std::string(c.path) != "Data/Blocks/Base/Block.27" &&
            std::string(c.path) != "Data/Blocks/Base/Block.28")
            ExpectSame(start, Poses(*again), "a moment later");
        again->Destroy();
    }
}

TEST_F(MechanismBlocks, TheAuthoredReferencesAreWired) {
    Tolvar::PoolableBlock* lift = Build("Data/Blocks/Base/Block.30");
    ASSERT_NE(lift, nullptr);
    auto* l = Find<Entities::Lift>(*lift);
    ASSERT_NE(l, nullptr);
    ASSERT_NE(l->pushButton, nullptr);
    EXPECT_NE(l->pin, nullptr);
    ASSERT_NE(l->liftPlatform, nullptr);
    // The platform has to carry its own rigid body, on the same object.
    EXPECT_NE(l->liftPlatform->GetComponent<Engine::Rigidbody>(), nullptr);
    EXPECT_GT(l->pushButton->boundsFull.Size().x, 2);  // measured from the plate's mesh
    lift->Destroy();
    Tolvar::PoolableBlock* wave = Build("Data/Blocks/Base/Block.27");
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(Find<Entities::WaveRoad>(*wave)->waveRoadPars.size(), 6u);
    wave->Destroy();
    Tolvar::PoolableBlock* bridge = Build("Data/Blocks/Base/Block.29");
    ASSERT_NE(bridge, nullptr);
    auto* b = Find<Entities::CollapseBridge>(*bridge);
    ASSERT_EQ(b->parts.size(), 4u);
    for (auto* part : b->parts) EXPECT_EQ(part->parts.size(), 3u);
    EXPECT_NE(b->pushButton, nullptr);
    bridge->Destroy();
}

// The start's launch lamps carry their authored colours and light up in the first one when a
// launch begins; the raft crossing's deck is road that rests at each landing.
TEST_F(MechanismBlocks, TheStartsLampsLightForALaunchAndTheCarRaftRestsAtItsLandings) {
    Tolvar::PoolableBlock* start = Build("Data/Blocks/Start/Start");
    ASSERT_NE(start, nullptr);
    std::vector<Entities::LaunchLight*> lamps;
    start->Object().GetComponentsInChildren(lamps, true);
    ASSERT_EQ(lamps.size(), 6u);
    // The colours are checked with no frame in between, so the lamps must switch inside this call.
    Events::LaunchStarted.Call();
    for (const Entities::LaunchLight* lamp : lamps) {
        EXPECT_GT(lamp->color1.r, 0.9f);
        EXPECT_GT(lamp->color1.g, 0.7f) << "yellow, then";
        EXPECT_LT(lamp->color2.g, 0.3f) << "red";
        EXPECT_EQ(lamp->GetColor(), lamp->color1);
    }
    // Ends the launch begun above before the lamps go back with their block.
    Events::LaunchFinished.Call();
    start->Destroy();
    Tolvar::PoolableBlock* crossing = Build("Data/Blocks/Base/Block.36");
    ASSERT_NE(crossing, nullptr);
    auto* raft = Find<Entities::RaftPart>(*crossing);
    ASSERT_NE(raft, nullptr);
    EXPECT_EQ(raft->Object().Layer(), Engine::Layers::NameToLayer("Road"));
    EXPECT_EQ(raft->movingEase, Engine::Ease::InOutSine);
    ASSERT_EQ(raft->points.size(), 6u);
    ASSERT_EQ(raft->rigidbody, raft->Object().GetComponent<Engine::Rigidbody>());
    // The way across runs along the road: the far landing is 8 m further on, on the centre line.
    const Vector3 before = raft->GetTransform().Position();
    // Three delays and one crossing, with half a second to spare, take the raft from its pose as
    // built to rest at the far landing.
    Run(Entities::Raft::delay * 3 + Entities::RaftPart::movingTime + 0.5f);
    const Vector3 after = raft->GetTransform().Position();
    EXPECT_NEAR(after.z - before.z, 8, 0.05f);
    EXPECT_NEAR(after.x, before.x, 0.05f);
    crossing->Destroy();
}

// The loop's trigger holds every point of the way up and over (the player is marked in a loop
// wherever the road is not level), and its road lets the car's body slide.
TEST_F(MechanismBlocks, TheLoopsTriggerCoversTheLoopAndItsRoadIsSlick) {
    Tolvar::PoolableBlock* block = Build("Data/Blocks/Base/Block.35");
    ASSERT_NE(block, nullptr);
    auto* loop = Find<Entities::Loop>(*block);
    ASSERT_NE(loop, nullptr);
    auto* trigger = loop->Object().GetComponent<Engine::BoxCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->IsTrigger());
    // Its box in the world (the block is laid unturned).
    const Engine::Bounds covered{trigger->GetTransform().TransformPoint(trigger->Center()),
                                 trigger->Size() * 0.5f};
    const float ground = block->Object().GetTransform().Position().y;
    int over = 0;
    for (const Engine::Transform* point : Find<Generation::BlockInfo>(*block)->playerNavigationPoints) {
        // Points less than half a metre above the block's origin lie on the level road, where the
        // trigger needn't reach.
        if (point->Position().y < ground + 0.5f)
            continue;
        ++over;
        EXPECT_TRUE(covered.Contains(point->Position())) << point->Object().Name();
    }
    // Makes sure the loop above really tested something: with no raised points it would pass
    // without a single check.
    EXPECT_GE(over, 10);
    std::vector<Engine::MeshCollider*> colliders;
    block->Object().GetComponentsInChildren(colliders);
    const auto road = std::find_if(colliders.begin(), colliders.end(), [](const Engine::MeshCollider* c) {
        return c->Object().Name() == "Loop";
    });
    // Checked before the iterator is used, as it can't be dereferenced if no collider has that
    // name.
    ASSERT_NE(road, colliders.end());
    ASSERT_NE((*road)->SharedMaterial(), nullptr);
    EXPECT_EQ((*road)->SharedMaterial()->dynamicFriction, 0.0f);
    // Minimum makes the contact use the smaller of the two frictions. Against a body of 0.6 the
    // result is 0, where averaging would still give 0.3, so zero friction on the road alone
    // wouldn't be enough.
    EXPECT_EQ((*road)->SharedMaterial()->frictionCombine, Engine::PhysicMaterialCombine::Minimum);
    block->Destroy();
}

TEST_F(MechanismBlocks, TheSandFieldThrowsUpBurstsOverItselfThatGoBackToTheirPool) {
    Tolvar::PoolableBlock* block = Build("Data/Blocks/Base/Block.31");
    ASSERT_NE(block, nullptr);
    auto* sand = Find<Entities::SandEffect>(*block);
    ASSERT_NE(sand, nullptr);
    ASSERT_TRUE(sand->isSpawnBull);
    // Long enough for at least one burst to be thrown up and still be active; the check for an
    // empty list keeps the loop below from passing on nothing.
    Run(1.3f);
    const auto bursts = Tolvar::Managers::PoolsManager::GetPoolActiveElements<Entities::SandBull>();
    ASSERT_FALSE(bursts.empty());
    const Vector3 field = sand->GetTransform().Position();
    for (Entities::SandBull* b : bursts) {
        const Vector3 p = b->GetTransform().Position();
        EXPECT_NEAR(p.y, field.y + Entities::SandEffect::spawnHeight, 1e-3f);
        // Bursts keep to the middle quarter of the pad: half its width is 2.75 m, and a quarter of
        // that is about 0.69 m to either side of the centre line.
        EXPECT_LE(std::abs(p.x - field.x), 0.25f * 2.75f + 1e-3f);  // the pad is 5.5 m wide
        EXPECT_GE(p.z, field.z);
        EXPECT_LE(p.z, field.z + 8);
        ASSERT_NE(b->bull, nullptr);
        ASSERT_NE(b->spray, nullptr);
        // Two flags that differ mean exactly one of the pair is showing.
        EXPECT_NE(b->bull->Object().ActiveSelf(), b->spray->Object().ActiveSelf());
    }
    // Taking the field away stops new bursts, so the pool can be seen to empty once those already
    // thrown have ended.
    block->Destroy();
    Run(2.5f);  // no field: the last bursts end and go back
    EXPECT_TRUE(Tolvar::Managers::PoolsManager::GetPoolActiveElements<Entities::SandBull>().empty());
}

}  // namespace
