// A car that has come to a stop with its nose against the road's barrier, held at full throttle,
// gets going again: it turns back towards its line and drives on along it within a few seconds.
// Before, the throttle pushed the nose into the barrier, the aim (the points beside the car, one
// behind and one ahead) asked for no steering, and the car stood there until the attempt failed;
// a car with its wheels up on the barrier got no push at all.
#include "driving_fixture.h"

#include "engine/core/mathf.h"

namespace CarTest {

namespace {
struct WedgeCase {
    const char* name;
    float x;    // across the road (the barriers at ±3.85..4.15, 0.6 high)
    float yaw;  // 0: along the line (+z)
};

class Wedged : public DrivingWorld, public ::testing::WithParamInterface<WedgeCase> {};
}  // namespace

TEST_P(Wedged, TheCarGetsBackOntoItsLine) {
    const WedgeCase c = GetParam();
    Generation::BlockInfo& road = Road(0, -20, 120);
    road.isPlayerNavigationPoints = true;
    SceneObject& parent = scene.CreateObject("navigation", &road.GetTransform());
    for (float z = -20; z <= 100; z += 3) {
        SceneObject& n = scene.CreateObject("nav", &parent.GetTransform());
        n.GetTransform().SetPosition({0, 0, z});
        road.playerNavigationPoints.push_back(&n.GetTransform());
    }
    road.playerNavigationPointsParent = &parent.GetTransform();
    road.isBotNavigationPoints = true;
    for (float side : {-1.0f, 1.0f}) {
        SceneObject& barrier = scene.CreateObject("barrier");
        barrier.SetLayer(Layer("Road"));
        barrier.GetTransform().SetPosition({side * 4.0f, 0.3f, 40});
        barrier.AddComponent<BoxCollider>().SetSize({0.3f, 0.6f, 120});
    }
    Player& player = MakePlayer({c.x, 0.6f, 10});
    player.car->GetTransform().SetRotation(Quaternion::Euler(0, c.yaw, 0));
    player.car->currentGroundElement = &road;
    Step(30);  // settled against (or on) the barrier, standing
    if (std::string(c.name) == "RightWheelsUpOnTheBarrier")
        ASSERT_FALSE(player.car->IsAllWheelsGrounded()) << "the fixture puts the car's right wheels up";
    StatesManager::currentState = GameState::Game;
    ControlManager::EnableControl(false);
    player.ChangeState<Player::Run>();
    Events::PointerDown.Call();
    const Engine::Transform& t = player.car->GetTransform();
    bool onLine = false;
    for (int i = 0; i < 250 && !onLine; ++i) {  // 5 s
        Step();
        const float heading = Vector3::Angle(t.Forward(), {0, 0, 1});
        onLine = heading < 20 && player.car->GetCurrentSpeed() > 3 && std::fabs(t.Position().x) < 2.5f;
    }
    EXPECT_TRUE(onLine) << "at x " << t.Position().x << " z " << t.Position().z << ", heading "
                        << t.EulerAngles().y << ", speed " << player.car->GetCurrentSpeed();
    player.Unsubscribe();
}

INSTANTIATE_TEST_SUITE_P(Barrier, Wedged,
                         ::testing::Values(WedgeCase{"SquareOnRight", 1.6f, 90},
                                           WedgeCase{"SquareOnLeft", -1.6f, -90}, WedgeCase{"At60", 2.0f, 60},
                                           WedgeCase{"FacingBackALittle", 1.6f, 110},
                                           WedgeCase{"RightWheelsUpOnTheBarrier", 3.4f, 10}),
                         [](const ::testing::TestParamInfo<WedgeCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace CarTest
