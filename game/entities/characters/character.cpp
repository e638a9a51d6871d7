/*
 * Builds a driver with its car and steers that car along the road. Block changes turn
 * targetDirection; UpdatePoints picks two points ahead from the current block, or ResetPoints
 * makes one up from that direction; UpdateSteering turns the pair into an angle for the car. The
 * states at the end decide whether the car may move at all. Most methods accept a missing car or
 * block, so the order in OnCreate matters: the car comes first.
 */
#include "game/entities/characters/character.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/color.h"
#include "engine/core/mathf.h"
#include "engine/core/quaternion.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "framework/serialization/poolable_block.h"
#include "framework/serialization/serialized_block_data.h"
#include "game/entities/car/car.h"
#include "game/entities/skins/car_skin_controller.h"
#include "game/generation/block_info.h"
#include "game/managers/data_manager.h"
#include "game/managers/settings_manager.h"
#include "game/settings/car_settings.h"

namespace Tolvar::Application::Entities {

using Engine::Vector3;

void Character::DeclareStates(StateRegistration<CharacterState>& states) {
    states.Add<ScriptableMovement, ChestFinish, Crash, Finish1, Finish2, Finish3, Idle, InstantStop, Run>();
}

// Lifecycle --------------------------------------------------------------------------------------

void Character::OnCreate() {
    StateMachine<CharacterState>::OnCreate();
    // The car has to exist before the steps below, which parent the driver to it and set up its
    // pointer. SetSteeringTarget comes last because OnCreatePoints resets the same fields.
    CreateCar();
    ParentCar();
    OnCreatePoints();
    OnCreateSteering();
    SetStartState();
    EnableSteering();
    SetSteeringTarget(0);
}

void Character::OnDestroy() {
    StateMachine<CharacterState>::OnDestroy();
    OnDestroyPoints();
    OnDestroySteering();
    // The skin controller is reached through the car, so this runs before the block holding the
    // car is destroyed.
    if (car && car->skinController)
        car->skinController->ClearTubeParticles();
    // A car that was handed over has no carBlock, so it is let go here without being destroyed.
    if (carBlock) {
        carBlock->RemoveAudioNodes();
        carBlock->Destroy();
    }
    carBlock = nullptr;
    car = nullptr;
}

void Character::Subscribe() {
    StateMachine<CharacterState>::Subscribe();
    if (car)
        car->CarChangedCurrentBlock += {this, &Character::OnCarChangedCurrentBlock};
}

void Character::Unsubscribe() {
    StateMachine<CharacterState>::Unsubscribe();
    if (car)
        car->CarChangedCurrentBlock -= {this, &Character::OnCarChangedCurrentBlock};
}

void Character::Update() {
    StateMachine<CharacterState>::Update();
    // The driver is a child of the car, so its height tells when the car has fallen off the track.
    if (isCreated && GetTransform().Position().y < fallLimit)
        Destroy();
}

// Creation ---------------------------------------------------------------------------------------

const SerializedBlockData* Character::GetCarData() {
    return Managers::DataManager::GetRandomCarData();
}

void Character::CreateCar() {
    // A car handed over before the first frame (built by a tool or a test) is kept.
    if (car) {
        car->SetCharacter(this);
        return;
    }
    const SerializedBlockData* data = GetCarData();
    if (!data)
        throw std::runtime_error(Object().Name() + ": no car description to build the driver's car from");
    carBlock = PoolableBlock::Create(Vector3(), *data);
    car = carBlock->Object().GetComponentInChildren<Car>(true);
    if (!car) {
        const std::string file = data->Source();
        // The block is taken down before throwing, so that no carBlock without a car is left
        // behind.
        carBlock->Destroy();
        carBlock = nullptr;
        throw std::runtime_error(file + ": the car description has no Car component");
    }
    car->SetCharacter(this);
}

void Character::ParentCar() {
    if (car)
        GetTransform().SetParent(&car->GetTransform(), false);
}

void Character::SetStartState() {
    ChangeState<Idle>();
}

// Distance travelled along the current direction: at (3, 0, 40) heading (0, 0, 1) it is 40,
// whatever the sideways offset.
float Character::GetPositionDot() {
    return Vector3::Dot(GetTransform().Position(), targetDirection);
}

Engine::Bounds Character::GetBounds() {
    return {GetTransform().Position(), Vector3(1, 1, 1.5f)};
}

void Character::OnCollisionWithGround() {
    ChangeState<Crash>();
}
void Character::OnCollisionWithRoad() {
    ChangeState<Crash>();
}
void Character::OnCollisionWithCar() {
    ChangeState<Crash>();
}

// Matches derived states too, so a bot's own Run counts as Run; no current state gives false.
bool Character::IsInRunOrFinish1State() {
    CharacterState* state = CurrentState();
    return dynamic_cast<Run*>(state) || dynamic_cast<Finish1*>(state);
}

Generation::BlockInfo* Character::GetCurrentBlock() const {
    return car ? car->currentGroundElement : nullptr;
}

// Travel direction -------------------------------------------------------------------------------

namespace {
// Searches upwards from the block, so a block nested inside a rotary one counts as rotary.
const Generation::RotaryBlockInfo* RotaryOf(const Generation::BlockInfo* block) {
    return block ? block->Object().GetComponentInParent<Generation::RotaryBlockInfo>(true) : nullptr;
}
}  // namespace

void Character::OnCreatePoints() {
    steeringTarget = 0;
    if (car)
        car->DisablePointer();
    targetDirection = targetPreviousDirection = Vector3(0, 0, 1);
    isPointAvailableSincePlayerRun = false;
}

void Character::OnCarChangedCurrentBlock() {
    if (const auto* rotary = RotaryOf(GetCurrentBlock())) {
        isCurrentBlockIsRotaryBlock = true;
        targetPreviousDirection = targetDirection;
        // The turn is added to the present direction, so successive rotary blocks accumulate: 90
        // degrees about y takes (0, 0, 1) to (1, 0, 0), and a second such turn to (0, 0, -1).
        // Leaving the block keeps the new direction.
        targetDirection = Engine::Quaternion::Euler(rotary->turn) * targetDirection;
    } else {
        isCurrentBlockIsRotaryBlock = false;
        targetPreviousDirection = targetDirection;
    }
}

void Character::SetSteeringTarget(float target) {
    if (const auto* rotary = RotaryOf(GetCurrentBlock()))
        SetTargetDirection(Engine::Quaternion::Euler(rotary->turn) * targetDirection);
    steeringTarget = target;
}

// Points -----------------------------------------------------------------------------------------

const std::vector<Vector3>* Character::GetPoints() {
    Generation::BlockInfo* block = GetCurrentBlock();
    return block ? block->GetBotPoints(GetTransform().Position()) : nullptr;
}

void Character::UpdatePoints() {
    const std::vector<Vector3>* points = GetPoints();
    if (!points || !car) {
        // Also supplies a target, through ResetPoints, so steering never runs on points left from
        // an earlier block.
        OnPointUnavailable();
        return;
    }
    const Engine::Transform& carTransform = car->GetTransform();
    const Vector3 p = carTransform.Position();
    const Vector3 f = AimDirection(*points, p, carTransform.Forward());
    const float r = GetPositionDistace();
    // Points are searched for beyond the look-ahead point by the find distance, so candidates
    // exist on both sides of it.
    const float reach = r + GetPointsFindDistace();
    const Vector3 a = p + f * r;
    // The two best of (distance to the look-ahead point, angle, order): the same first two as
    // ordering by angle and then, stably, by that distance, without a sort's buffer.
    struct Best {
        int index = -1;
        float distance = 0, angle = 0;
        bool Beats(const Best& other) const {
            if (other.index < 0)
                return true;
            // Both tests are strict, so on a full tie the point earlier in the list stays ahead.
            if (distance != other.distance)
                return distance < other.distance;
            return angle < other.angle;
        }
    } first, second;
    for (size_t i = 0; i < points->size(); ++i) {
        const Vector3 q = (*points)[i];
        if (Vector3::Distance(q, p) >= reach)
            continue;
        const float angle = Vector3::Angle(q - p, f);
        // Written as a negated less-than so that an angle that is not a number is rejected as
        // well.
        if (!(angle < maxPointAngle))
            continue;
        // With a look-ahead of 10 and points straight ahead at 6, 9 and 12, the distances are 4, 1
        // and 2: 9 becomes first and pushes 6 to second, then 12 replaces 6.
        const Best candidate{static_cast<int>(i), Vector3::Distance(q, a), angle};
        if (candidate.Beats(first)) {
            // The old best is moved down before it is overwritten; otherwise the runner-up would
            // be lost.
            second = first;
            first = candidate;
        } else if (candidate.Beats(second)) {
            second = candidate;
        }
    }
    if (first.index < 0) {
        OnPointUnavailable();
        return;
    }
    targetPoint1 = (*points)[static_cast<size_t>(first.index)];
    // With a single candidate both targets are the same point, so a factor of 0.5 in
    // UpdateSteering yields that point itself.
    targetPoint2 = second.index >= 0 ? (*points)[static_cast<size_t>(second.index)] : targetPoint1;
    OnPointAvailable();
    if (isCurrentBlockIsRotaryBlock)
        isPointAvailableSincePlayerRun = true;
}

// The car's nose, or the line's own direction where the nose points far off it: a car turned
// across the road (spun, or stopped against the barrier) would look ahead past the barrier and aim
// between the points beside it, one behind and one ahead, which asks for no steering at all.
Vector3 Character::AimDirection(const std::vector<Vector3>& points, Vector3 at, Vector3 forward) {
    if (!IsAimAlongTheLine() || points.size() < 2)
        return forward;
    size_t nearest = 0;
    for (size_t i = 1; i < points.size(); ++i)
        if (Vector3::Distance(points[i], at) < Vector3::Distance(points[nearest], at))
            nearest = i;
    // The last point has no successor, so the segment before it is used; the size check above
    // makes nearest - 1 valid. The line runs from the earlier point to the later one, so the list
    // has to be in travel order.
    const size_t from = nearest + 1 < points.size() ? nearest : nearest - 1;
    Vector3 line = points[from + 1] - points[from];
    // Height is dropped from both vectors, so a slope does not count as the nose being off the
    // line.
    line.y = 0;
    Vector3 flat = forward;
    flat.y = 0;
    // A segment or nose with almost no horizontal length has no usable direction, so the nose is
    // kept.
    if (line.SqrMagnitude() < 1e-6f || flat.SqrMagnitude() < 1e-6f ||
        Vector3::Angle(flat, line) <= maxNoseOffLine)
        return forward;
    return line.Normalized();
}

void Character::OnPointAvailable() {
    if (car)
        car->EnablePointer();
}

void Character::OnPointUnavailable() {
    if (car)
        car->DisablePointer();
    ResetPoints();
}

// Makes up a target when the block offers no point, and stores it twice so that UpdateSteering
// needs no special case.
void Character::ResetPoints() {
    const Vector3 d = targetDirection;
    const float r = GetPositionDistace();
    const Vector3 s = GetTransform().Position();
    Generation::BlockInfo* block = GetCurrentBlock();
    Vector3 t;
    if (!block || RotaryOf(block)) {
        // Without a plain block to centre on, the target is straight ahead of the driver and
        // steeringTarget is ignored.
        t = s + d * r;
    } else {
        const Vector3 b = block->GetTransform().Position();
        const Vector3 k = s - b;
        // Keeps only the part of the driver's offset that lies along d, which pulls the target
        // onto the block's centre line. Block at (0, 0, 100), driver at (3, 0, 110), d (0, 0, 1)
        // and r 10 give (0, 0, 120); the 3 to the side is dropped.
        const Vector3 t0 =
            b + Vector3(std::fabs(k.x) * d.x, std::fabs(k.y) * d.y, std::fabs(k.z) * d.z) + d * r;
        // This vector is d turned a quarter about y, so a positive steeringTarget shifts the
        // target to the right: a value of 2 moves the example above to (2, 0, 120).
        t = t0 + Vector3(d.z, 0, -d.x) * steeringTarget;
    }
    targetPoint1 = targetPoint2 = t;
}

// Steering ---------------------------------------------------------------------------------------

bool Character::IsSteeringAvailable() {
    const Generation::BlockInfo* block = GetCurrentBlock();
    // Blocks without navigation points leave the steering as it was last set, unless a subclass
    // overrides this.
    return isSteeringAvailable && block && block->isBotNavigationPoints;
}

void Character::UpdateSteering() {
    if (!IsSteeringAvailable() || !car)
        return;
    const float factor = car->settings ? car->settings->targetPointsFactor : 0.5f;
    // At 0.5 this is the midpoint: (0, 0, 10) and (2, 0, 20) give (1, 0, 15).
    const Vector3 t = (targetPoint1 + targetPoint2) * factor;
    const float angle = GetSteeringAngle(t);
    car->SetPointerPosition(t);
    car->SetSteering(angle);
}

float Character::GetSteeringAngle(Vector3 targetPoint) {
    const Engine::Transform& transform = GetTransform();
    // The angle is measured from a pivot behind the driver, which lengthens the arm to a target
    // ahead and so softens the steering for the same sideways offset.
    const Vector3 q = transform.Position() - transform.Forward() * steeringPivotDistance;
    const Vector3 v = targetPoint - q;
    // atan2 takes x before z, so 0 degrees is +z and positive angles lean towards +x. An offset of
    // (5, 0, 5) is 45 degrees; with the car's yaw at 30, 15 are left to steer.
    float angle = std::atan2(v.x, v.z) * 57.29578f - (car ? car->GetTransform().EulerAngles().y : 0.0f);
    if (car && (car->IsSand() || car->IsIce())) {
        const auto& settings = Managers::SettingsManager::settings();
        // On sand and ice a sine of the z position makes the car weave. Its swing grows with
        // speed, so a standing car gets none.
        angle += car->GetCurrentSpeed() * settings.slalomPower *
                 std::sin(transform.Position().z * settings.slalomRadius);
    }
    return angle;
}

// Base states ------------------------------------------------------------------------------------

namespace {
void Freeze(Car* car) {
    if (!car)
        return;
    car->SetVelocity({});
    car->SetAngularVelocity({});
}
}  // namespace

void Character::Idle::OnEnter(State* previous) {
    CharacterState::OnEnter(previous);
    if (Car* car = host ? host->GetCar() : nullptr) {
        car->DisableAcceleration();
        // Braking alone does not hold the car, so Update below also zeroes its velocities.
        car->EnableBrakes(false);
    }
}

void Character::Idle::Update() {
    CharacterState::Update();
    Freeze(host ? host->GetCar() : nullptr);
}

void Character::Crash::OnEnter(State* previous) {
    CharacterState::OnEnter(previous);
    if (Car* car = host ? host->GetCar() : nullptr) {
        // Unlike Idle, a crash also stops the engine, and it leaves the velocities alone so the
        // car can go on tumbling.
        car->StopEngine();
        car->DisableAcceleration();
        car->EnableBrakes(false);
    }
}

void Character::Finish2::Update() {
    CharacterState::Update();
    // Finish2 applies no brakes on entry here; the car is held only by this reset on each update.
    Freeze(host ? host->GetCar() : nullptr);
}

void Character::InstantStop::OnEnter(State* previous) {
    CharacterState::OnEnter(previous);
    if (Car* car = host ? host->GetCar() : nullptr)
        car->InstantStop();
}

}  // namespace Tolvar::Application::Entities
