// A loop and what rides through it: the load in the bed is held there all the way round (and
// only there: out of the loop, or once the car has crashed, the pieces are loose again), and a
// car of any driver may land upside down on the road inside a loop.
#include <cmath>

#include "../car/car_fixture.h"
#include "engine/core/time.h"
#include "game/entities/cargo/cargo.h"
#include "game/entities/characters/player.h"
#include "game/entities/mechanisms/loop.h"
#include "game/managers/cargo_manager.h"
#include "game/managers/player_manager.h"

namespace {

using namespace CarTest;
using Tolvar::Application::Managers::CargoManager;
using Tolvar::Application::Managers::PlayerManager;

void NoCameraMove(const Settings::CameraState&, float, Engine::Ease) {}

class LoopRide : public CarWorld {
protected:
    void SetUp() override {
        CarWorld::SetUp();
        Ent::Loop::cameraMove = &NoCameraMove;
        player = &scene.CreateObject("player").AddComponent<Ent::Player>();
        player->isCreated = true;
        PlayerManager::player = player;
        loop = &scene.CreateObject("loop").AddComponent<Ent::Loop>();
        loop->Create(true);
    }
    void TearDown() override {
        CargoManager::previousCargosInCabine.clear();
        PlayerManager::player = nullptr;
        Ent::Loop::cameraMove = &Ent::Loop::TweenMainCamera;
        CarWorld::TearDown();
    }

    // The user's car, its body carried round by hand, with a crate lying on its deck.
    void LoadedCar() {
        car = MakeCar({0, 0.5f, 0}, 0, false);
        car.body->SetIsKinematic(true);
        player->car = car.car;
        SceneObject& o = scene.CreateObject("crate");
        o.SetLayer(Layer("Cargo"));
        o.GetTransform().SetPosition(car.root->GetTransform().TransformPoint(bed));
        o.AddComponent<BoxCollider>().SetSize({0.6f, 0.6f, 0.6f});
        o.AddComponent<Rigidbody>().SetMass(10);
        crate = &o.AddComponent<Ent::Cargo>();
        crate->Create(true);
        crate->IsInPlayerCar(true);
        CargoManager::previousCargosInCabine = {crate};
        Step(5);  // the crate settles on the deck
    }
    BoxCollider& CarBox() { return *car.root->GetComponent<BoxCollider>(); }

    // The car's pose at angle a (radians) round a loop of radius r from where it stands,
    // facing along the loop, its roof towards the centre.
    void PoseAt(float a) {
        const Vector3 centre = start + Vector3{0, radius, 0};
        car.body->MovePosition(centre + Vector3{0, -std::cos(a), std::sin(a)} * radius);
        car.body->MoveRotation(Quaternion::Euler(-a * 57.29578f, 0, 0));
    }
    // Round the loop at 20 m/s; the crate's largest distance from where it lay on the deck.
    float RideRound() {
        start = car.body->Position();
        const Vector3 lay = Quaternion::Inverse(car.body->Rotation()) * (crate->body->Position() - start);
        const float rate = 20.0f / radius, step = 0.02f;
        float worst = 0;
        int steps = 0;
        for (float a = 0; a < 2 * 3.14159265f; a += rate * step) {
            PoseAt(a);
            Step();
            // The hand takes the car from rest to 20 m/s in one step; that jolt is not the loop's.
            if (++steps <= 5)
                continue;
            const Vector3 place = car.body->Position() + car.body->Rotation() * lay;
            worst = std::max(worst, Vector3::Distance(place, crate->body->Position()));
        }
        return worst;
    }

    static constexpr float radius = 6.5f;
    const Vector3 bed{0, 1.35f, -1.0f};
    Vector3 start;
    Ent::Player* player = nullptr;
    Ent::Loop* loop = nullptr;
    TestCar car;
    Ent::Cargo* crate = nullptr;
};

TEST_F(LoopRide, TheLoadStaysInTheBedAllTheWayRound) {
    LoadedCar();
    loop->OnTriggerEnter(CarBox());
    EXPECT_TRUE(crate->IsHeldInBed());
    EXPECT_LT(RideRound(), 0.15f);
    EXPECT_TRUE(crate->IsHeldInBed());
}

// The same ride without the loop's hand-over throws the crate off: what the hold is for.
TEST_F(LoopRide, WithoutTheLoopTheLoadFallsOutOnTheWayRound) {
    LoadedCar();
    EXPECT_GT(RideRound(), 2.0f);
}

// Out of the loop, or crashed in it, the pieces are their own again: a stop throws them on.
TEST_F(LoopRide, TheHoldEndsOutOfTheLoopOrAtACrash) {
    for (const bool crash : {false, true}) {
        SCOPED_TRACE(crash ? "crashed" : "left the loop");
        LoadedCar();
        loop->OnTriggerEnter(CarBox());
        Step();
        ASSERT_TRUE(crate->IsHeldInBed());
        if (crash)
            car.car->isCrashed = true;
        else
            loop->OnTriggerExit(CarBox());
        EXPECT_EQ(Ent::Loop::IsCarInLoop(car.car), crash);
        Step();
        EXPECT_FALSE(crate->IsHeldInBed());
        loop->OnTriggerExit(CarBox());
        car.root->SetActive(false);
        crate->Object().SetActive(false);
    }
}

// A car that rolls onto the road crashes, unless it is inside a loop: whoever drives it.
TEST_F(LoopRide, AnyCarInALoopMayLandUpsideDownOnTheRoad) {
    Road(0, -20, 60);
    for (const bool inLoop : {false, true}) {
        SCOPED_TRACE(inLoop ? "in a loop" : "on the level road");
        const Vector3 at{0, 2.0f, inLoop ? 20.0f : 0.0f};
        TestCar bot = MakeCar(at);  // a bot's car, not the user's
        bot.root->GetTransform().SetPositionAndRotation(at, Quaternion::Euler(0, 0, 180));
        if (inLoop)
            loop->OnTriggerEnter(*bot.root->GetComponent<BoxCollider>());
        for (int i = 0; i < 60 && !bot.car->IsCrashed(); ++i) Step();
        EXPECT_EQ(bot.car->IsCrashed(), !inLoop);
    }
}

}  // namespace
