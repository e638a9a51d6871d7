// A raft that carries cars: a car standing braked on its deck rides across with it and stands
// on the deck at the far landing, upright and whole.
#include <cmath>

#include "../car/car_fixture.h"
#include "game/entities/dynamic_platform.h"
#include "game/entities/mechanisms/raft.h"

namespace {

using namespace CarTest;

class RaftCrossing : public CarWorld {
protected:
    // A 10 x 6 m deck (top at y = 0) under a frame turned so that its way across (local x) is +z,
    // with a landing at z = 0 and one `across` metres on where it rests.
    Ent::RaftPart& Raft(float across, Engine::Ease ease) {
        SceneObject& frame = scene.CreateObject("rafts");
        frame.GetTransform().SetRotation(Quaternion::Euler(0, -90, 0));
        auto& raft = frame.AddComponent<Ent::Raft>();
        auto& part = MakeDeck(frame, across, ease);
        raft.raftParts = {&part};
        part.Create(true);
        raft.Create(true);
        return part;
    }
    Ent::RaftPart& MakeDeck(SceneObject& frame, float across, Engine::Ease ease) {
        std::vector<Node*> points;
        for (const float x : {0.0f, across, across}) {
            SceneObject& p = scene.CreateObject("landing", &frame.GetTransform());
            p.GetTransform().SetLocalPosition({x, 0, 0});
            points.push_back(&p.AddComponent<Node>());
        }
        SceneObject& deck = scene.CreateObject("deck", &frame.GetTransform());
        deck.SetLayer(Layer("Road"));
        auto& body = deck.AddComponent<Rigidbody>();
        body.SetIsKinematic(true);
        body.SetUseGravity(false);
        BoxCollider& box = deck.AddComponent<BoxCollider>();
        box.SetSize({10, 1, 6});
        box.SetCenter({0, -0.5f, 0});
        deck.AddComponent<Ent::DynamicPlatform>();
        auto& part = deck.AddComponent<Ent::RaftPart>();
        part.points = points;
        part.rigidbody = &body;
        part.movingEase = ease;
        return part;
    }
};

// Eased in and out the raft carries the car where it stopped on the deck; the drifting rafts'
// InOutBack (backing off, overshooting, twice as hard) makes the braked car slide along the deck.
TEST_F(RaftCrossing, ACarBrakedOnTheDeckRidesAcrossWithIt) {
    struct Case {
        Engine::Ease ease;
        bool staysPut;
    };
    for (const Case c : {Case{Engine::Ease::InOutSine, true}, Case{Engine::Ease::InOutBack, false}}) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        Ent::RaftPart& raft = Raft(8, c.ease);
        TestCar car = ReadyCar({0, 0.1f, 1});  // 0.8 s to settle on its springs
        car.car->DisableAcceleration();        // the finger lifted: brakes on
        car.car->EnableBrakes(false);
        Step(10);
        const Vector3 onDeck = car.root->GetTransform().Position() - raft.GetTransform().Position();
        ASSERT_LT(raft.GetTransform().Position().z, 0.01f) << "still at the near landing";
        Step(static_cast<int>((Ent::Raft::delay + Ent::RaftPart::movingTime) / 0.02f));
        EXPECT_NEAR(raft.GetTransform().Position().z, 8, 0.01f) << "the raft is in at the far landing";
        const Vector3 now = car.root->GetTransform().Position() - raft.GetTransform().Position();
        if (c.staysPut)
            EXPECT_LT(Vector3::Distance(now, onDeck), 0.3f) << "the car stood where it was on the deck";
        else
            EXPECT_GT(Vector3::Distance(now, onDeck), 0.5f) << "the car slid along the deck";
        EXPECT_GT(Vector3::Dot(car.root->GetTransform().Up(), Vector3::Up()), 0.95f);
        EXPECT_FALSE(car.car->IsCrashed());
        car.root->SetActive(false);
        raft.GetTransform().Parent()->Object().SetActive(false);
    }
}

}  // namespace
