/*
 * Builds the car and then drives it. Content blocks are tried before the built-in car, and both
 * ways fill one struct whose wheels and visual wheels share an index with the driver's front and
 * left flags. Setup has to come first, since the fixed step does nothing without a track and a
 * body. Each fixed step measures speed and progress, then steers, sets the torques, levels the car
 * in the air and decides on a reset. The late update turns that state into sound, dust and wheel
 * poses.
 */
#include "apps/game/showcase_car.h"

#include <algorithm>
#include <cmath>

#include "apps/game/showcase_track.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/mathf.h"
#include "engine/core/mesh.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "framework/serialization/poolable_block.h"
#include "framework/serialization/serialized_block_data.h"

namespace Tolvar {

using namespace Engine;

namespace {

constexpr const char* carsFolder = "Data/Cars";

// Returns nullptr before creating an object when the mesh or the material does not load, so a
// missing asset costs a visual and not the car.
MeshRenderer* Visual(Scene& scene, const char* name, const char* mesh, Transform* parent, Vector3 local,
                     Vector3 euler = {}) {
    Mesh* m = Resources::Load<Mesh>(mesh);
    Material* material = Resources::Load<Material>("Materials/Props");
    if (!m || !material)
        return nullptr;
    SceneObject& o = scene.CreateObject(name, parent);
    o.GetTransform().SetLocalPosition(local);
    o.GetTransform().SetLocalEulerAngles(euler);
    o.AddComponent<MeshFilter>().sharedMesh = m;
    MeshRenderer& r = o.AddComponent<MeshRenderer>();
    r.SetSharedMaterial(material);
    return &r;
}

// Sized like the content's pick-up (content/models/car.yaml): body 3.4 x 1.7 m on wheels of
// radius 0.38 m whose hubs car.pieces.json gives.
ShowcaseCarParts BuiltInCar(Scene& scene, Vector3 position, float yaw) {
    ShowcaseCarParts car;
    car.source = "built in";
    car.root = &scene.CreateObject("Car");
    car.root->GetTransform().SetPosition(position);
    car.root->GetTransform().SetEulerAngles({0, yaw, 0});
    car.body = &car.root->AddComponent<Rigidbody>();
    car.body->SetMass(1000);
    BoxCollider& box = car.root->AddComponent<BoxCollider>();
    box.SetSize({1.7f, 0.75f, 3.4f});
    // Half the box height above 0.32 m: the box spans 0.32 to 1.07 m, which leaves clearance under
    // the body for the suspension to move.
    box.SetCenter({0, 0.32f + 0.375f, 0});
    Transform* t = &car.root->GetTransform();
    Visual(scene, "Body", "Models/car%Body", t, {});
    const float radius = 0.38f, travel = 0.3f;
    const Vector3 hubs[] = {
        {-0.8f, radius, 1.054f}, {0.8f, radius, 1.054f}, {-0.8f, radius, -1.054f}, {0.8f, radius, -1.054f}};
    const char* names[] = {"Wheel FL", "Wheel FR", "Wheel BL", "Wheel BR"};
    for (int i = 0; i < 4; ++i) {
        // Mounted so that at the spring's target position the wheel centre sits at the hub.
        SceneObject& w = scene.CreateObject(names[i], t);
        // With 0.3 m of travel the mount is at 0.38 + 0.15 = 0.53 m.
        w.GetTransform().SetLocalPosition(hubs[i] + Vector3{0, travel * 0.5f, 0});
        WheelCollider& wheel = w.AddComponent<WheelCollider>();
        wheel.SetRadius(radius);
        wheel.SetSuspensionDistance(travel);
        car.wheels.push_back(&wheel);
        MeshRenderer* visual = Visual(scene, "Wheel", "Models/car%Wheel", t, hubs[i]);
        // A missing mesh still takes a slot, because the wheel poses are matched to the visuals by
        // index.
        car.visualWheels.push_back(visual ? &visual->GetTransform() : nullptr);
    }
    return car;
}

// Visual wheels of a car block: meshes named like a wheel on objects without a wheel collider,
// each given to the nearest wheel collider.
void FindVisualWheels(ShowcaseCarParts& car) {
    std::vector<MeshFilter*> filters;
    car.root->GetComponentsInChildren(filters, true);
    car.visualWheels.assign(car.wheels.size(), nullptr);
    for (MeshFilter* f : filters) {
        if (!f->sharedMesh || f->Object().GetComponent<WheelCollider>())
            continue;
        // Either name may carry the word, in any letter case, so both are joined and lowered
        // before the search.
        std::string name = f->sharedMesh->Name() + " " + f->Object().Name();
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if (name.find("wheel") == std::string::npos)
            continue;
        int best = -1;
        float bestDistance = 1e9f;
        for (size_t i = 0; i < car.wheels.size(); ++i) {
            const float d =
                Vector3::Distance(car.wheels[i]->GetTransform().Position(), f->GetTransform().Position());
            // A collider that already has a visual is passed over, so a second mesh near the same
            // wheel cannot replace the first. It goes to the nearest free collider, or stays as it
            // is when none is left.
            if (!car.visualWheels[i] && d < bestDistance) {
                best = static_cast<int>(i);
                bestDistance = d;
            }
        }
        if (best >= 0)
            car.visualWheels[best] = &f->GetTransform();
    }
}

// Writes to car only once a block has passed the check, so after a false result the caller can
// still build another car into it.
bool CarFromContent(ShowcaseCarParts& car, Vector3 position, float yaw) {
    // The pick-up first: its bed is where the delivery game's cargo will ride.
    std::vector<std::string> paths = Resources::ListFolder(carsFolder);
    // The stable partition moves the pick-up to the front and keeps the other paths in their
    // listed order.
    std::stable_partition(paths.begin(), paths.end(),
                          [](const std::string& p) { return p == std::string(carsFolder) + "/Pickup"; });
    for (const std::string& path : paths) {
        auto* data = Resources::Load<SerializedBlockData>(path);
        if (!data)
            continue;
        if (data->elementsData.empty())
            data->Initialize();
        PoolableBlock* block = PoolableBlock::Create(position, {0, yaw, 0}, *data);
        Rigidbody* body = block->Object().GetComponentInChildren<Rigidbody>();
        std::vector<WheelCollider*> wheels;
        block->Object().GetComponentsInChildren(wheels);
        // The block has to be created before its parts can be counted, so a rejected one is
        // destroyed here or it would stay in the scene beside the car that is used.
        if (!body || wheels.size() < 4) {
            Log::Warning("showcase: ", path,
                         " has no rigid body on four wheel colliders; using the built-in car");
            block->Destroy();
            continue;
        }
        // The body may sit on a child of the block, and the root has to be the object that the
        // physics moves, since the crates, the dust and resets go by it.
        car.root = &body->Object();
        car.body = body;
        car.wheels = wheels;
        car.block = block;
        car.source = path;
        FindVisualWheels(car);
        return true;
    }
    return false;
}

}  // namespace

ShowcaseCarParts BuildShowcaseCar(Scene& scene, Vector3 position, float yaw) {
    ShowcaseCarParts car;
    if (!CarFromContent(car, position, yaw))
        car = BuiltInCar(scene, position, yaw);
    // Crates in the pick-up's bed, as the delivery game will carry them (looks only).
    if (car.source == "built in" || car.source.ends_with("/Pickup"))
        for (int i = 0; i < 4; ++i)
            Visual(scene, "Crate", "Models/cargo%Crate", &car.root->GetTransform(),
                   {(i % 2) * 0.55f - 0.27f, 0.89f, -0.55f - (i / 2) * 0.55f}, {0, i * 9.0f - 12.0f, 0});
    // Dust from the back wheels; the driver sets how much.
    SceneObject& dust = scene.CreateObject("Dust", &car.root->GetTransform());
    dust.GetTransform().SetLocalPosition({0, 0.25f, -1.8f});
    dust.GetTransform().SetLocalEulerAngles({-160, 0, 0});
    ParticleSystem& ps = dust.AddComponent<ParticleSystem>();
    ps.startColor = {0.96f, 0.92f, 0.84f, 0.5f};
    ps.endColor = {1, 1, 1, 0};
    ps.startSize = 0.35f;
    ps.endSizeMultiplier = 2.6f;
    ps.startSpeed = 1.2f;
    ps.startLifetime = 0.9f;
    // Nothing is emitted until the driver's late update sets a rate from the speed.
    ps.rateOverTime = 0;
    // In world space the dust stays where it was raised instead of being dragged along with the
    // car.
    ps.simulationSpace = ParticleSimulationSpace::World;
    // A fixed seed keeps the dust the same from run to run.
    ps.useAutoRandomSeed = false;
    dust.AddComponent<ParticleSystemRenderer>();
    car.dust = &ps;
    // The engine's hum, pitched by speed; a jingle at the factory.
    if (AudioClip* hum = Resources::Load<AudioClip>("Audio/Engine")) {
        AudioSource& engine = car.root->AddComponent<AudioSource>();
        engine.SetClip(hum);
        engine.SetLoop(true);
        engine.SetVolume(0.3f);
        engine.Play();
        car.engine = &engine;
    }
    // The jingle plays through the hum's audio source, so without the hum there is no jingle
    // either.
    car.success = Resources::Load<AudioClip>("Audio/Success");
    // Low centre of mass and a little drag: a casual car that does not roll over in turns.
    car.body->SetCenterOfMass({0, 0.3f, 0.05f});
    car.body->SetAngularDrag(0.8f);
    car.body->SetInterpolation(RigidbodyInterpolation::Interpolate);
    return car;
}

// Copies the parts but keeps only a pointer to the track, so the track has to outlive the driver
// and stay at its address.
void ShowcaseDriver::Setup(const ShowcaseCarParts& carParts, const ShowcaseTrack& line) {
    parts = carParts;
    track = &line;
    front.clear();
    left.clear();
    const Transform& root = parts.root->GetTransform();
    for (WheelCollider* w : parts.wheels) {
        // The wheels are sorted by their place in the car's own frame, with +z forward and -x
        // left, so neither their names, their order nor the car's yaw matters.
        const Vector3 local = root.InverseTransformPoint(w->GetTransform().Position());
        front.push_back(local.z > 0);
        left.push_back(local.x < 0);
    }
    // Without this the first step would add the distance from the world origin to the odometer.
    lastPosition = root.Position();
}

// Clears what belongs to one attempt; the odometer, laps, resets and touched carry on. Velocities
// are cleared too, or the car would leave the start with the motion it had before.
void ShowcaseDriver::ResetToStart() {
    const Vector3 start = track->StartPosition();
    const Quaternion heading = Quaternion::Euler(0, track->StartYaw(), 0);
    parts.root->GetTransform().SetPositionAndRotation(start, heading);
    parts.body->SetVelocity({});
    parts.body->SetAngularVelocity({});
    for (WheelCollider* w : parts.wheels) {
        w->SetMotorTorque(0);
        w->SetSteerAngle(0);
    }
    segment = 1;
    steer = 0;
    upsideTime = 0;
    stuckTime = 0;
    finishTime = 0;
    // Progress has to be zeroed here because UpdateProgress never lowers it.
    status.progress = 0;
    status.block = 0;
    status.blocksPassed = 0;
    status.finished = false;
    // Keeps the jump back to the start out of the odometer.
    lastPosition = start;
}

void ShowcaseDriver::UpdateProgress(Vector3 position) {
    // Height is left out, so bouncing on the springs adds no distance.
    status.odometer += std::hypot(position.x - lastPosition.x, position.z - lastPosition.z);
    lastPosition = position;
    // The maximum keeps progress from falling when the car rolls back or is knocked backwards.
    status.progress = std::max(status.progress, track->Advance(position, segment));
    status.block = track->BlockAt(status.progress);
    status.blocksPassed = std::max(status.blocksPassed, status.block);
    // The finished flag lets this run once per lap, so the log line and the jingle do not repeat
    // while the car brakes.
    if (!status.finished && status.progress >= track->FinishDistance()) {
        status.finished = true;
        // The last block's index is one less than the number of blocks, so the count is set to the
        // total here.
        status.blocksPassed = static_cast<int>(track->Blocks().size());
        Log::Info("showcase: finish reached after ", static_cast<int>(status.odometer), " m");
        if (parts.engine && parts.success)
            parts.engine->PlayOneShot(parts.success, 0.8f);
    }
}

void ShowcaseDriver::Steer(float dt) {
    // Looking further ahead at speed keeps the steering calm: 3.5 m at rest, 7 m at 10 m/s.
    const float lookahead = 3.5f + 0.35f * std::fabs(status.speed);
    const Vector3 target = track->PointAt(status.progress + lookahead);
    // The target in the car's frame: x is how far it lies to the side, z how far ahead.
    const Vector3 local = Quaternion::Inverse(parts.body->Rotation()) * (target - parts.body->Position());
    // A point 1 m to the side and 6 m ahead asks for about 9.5 degrees. The floor of 0.5 m on z
    // keeps the angle under 90 degrees when the point is beside or behind the car, and the clamp
    // then limits it to maxSteer.
    const float wanted =
        Mathf::Clamp(std::atan2(local.x, std::max(local.z, 0.5f)) * Mathf::Rad2Deg, -maxSteer, maxSteer);
    // At 120 degrees per second, going from full left to full right takes 64 / 120, about 0.53 s.
    steer = Mathf::MoveTowards(steer, wanted, steerRate * dt);
    for (size_t i = 0; i < parts.wheels.size(); ++i) parts.wheels[i]->SetSteerAngle(front[i] ? steer : 0.0f);
}

void ShowcaseDriver::Drive(bool held) {
    const bool go = held && !status.finished;
    // At top speed a held pointer gives neither motor nor brake, so the car coasts until it drops
    // below the limit. After the finish go is false and the brakes hold whatever the finger does.
    const float motor = go && status.speed < topSpeed ? motorTorque : 0.0f;
    for (WheelCollider* w : parts.wheels) {
        w->SetMotorTorque(motor);
        w->SetBrakeTorque(go ? 0.0f : brakeTorque);
    }
}

bool ShowcaseDriver::NeedsReset(float dt, bool held) {
    // A fall needs no waiting time, unlike the two cases below.
    if (parts.body->Position().y < -5.0f)
        return true;
    const float speed = parts.body->Velocity().Magnitude();
    // An up vector with y under 0.3 means a tilt of more than about 72 degrees. The speed limit
    // leaves a car that is still tumbling or sliding alone.
    const bool onItsBack = (parts.body->Rotation() * Vector3::Up()).y < 0.3f && speed < 1.5f;
    upsideTime = onItsBack ? upsideTime + dt : 0.0f;
    // Wedged on a barrier: the finger is down but the car goes nowhere.
    const bool wedged = held && speed < 0.4f;
    stuckTime = wedged ? stuckTime + dt : 0.0f;
    // Both timers drop to zero as soon as their condition breaks, so the 1.5 s and the 3 s have to
    // be unbroken.
    return upsideTime > 1.5f || stuckTime > 3.0f;
}

// One wheel on the ground is enough to leave the car to the suspension alone.
void ShowcaseDriver::KeepLevelInTheAir() {
    for (const WheelCollider* w : parts.wheels)
        if (w->IsGrounded())
            return;
    // An arcade hand: in the air the car eases back upright instead of tumbling.
    const Vector3 up = parts.body->Rotation() * Vector3::Up();
    // The cross product is the axis that turns the car upright, and its length is the sine of the
    // tilt: at 30 degrees it is 0.5, which airUpright makes 6 rad/s². It vanishes when the car is
    // level.
    const Vector3 tilt = Vector3::Cross(up, Vector3::Up());
    const Vector3 spin = parts.body->AngularVelocity();
    // Spin about the vertical is taken out, so the damping slows roll and pitch but leaves the
    // heading free to turn.
    const Vector3 spinAcross = spin - Vector3::Up() * Vector3::Dot(spin, Vector3::Up());
    parts.body->AddTorque(tilt * airUpright - spinAcross * airDamping, ForceMode::Acceleration);
}

// The order matters: steering and drive use the speed and progress measured just before them, and
// the finish is tested before a reset so that a car braking after the line is not counted as
// stuck.
void ShowcaseDriver::FixedUpdate() {
    if (!track || !parts.body)
        return;
    const float dt = Time::FixedDeltaTime();
    const bool held = Input::PointerHeld();
    status.touched = status.touched || held;
    // Signed along the car's nose, so rolling backwards gives a negative speed.
    status.speed = Vector3::Dot(parts.body->Velocity(), parts.body->Rotation() * Vector3::Forward());
    UpdateProgress(parts.body->Position());
    Steer(dt);
    Drive(held);
    KeepLevelInTheAir();

    if (status.finished) {
        finishTime += dt;
        // The car stands braked for finishPause seconds, then the reset clears finished and the
        // next lap begins.
        if (finishTime > finishPause) {
            ++status.laps;
            ResetToStart();
        }
    } else if (NeedsReset(dt, held)) {
        ++status.resets;
        Log::Info("showcase: the car left the road on block ", status.block, "; back to the start");
        ResetToStart();
    }

    logTime += dt;
    if (logTime >= logEvery) {
        logTime = 0;
        Log::Info("showcase: ", static_cast<int>(status.odometer), " m driven, ", status.blocksPassed, " of ",
                  track->Blocks().size(), " blocks passed, ", static_cast<int>(status.progress), " of ",
                  static_cast<int>(track->Length()), " m of the track, ",
                  static_cast<int>(status.speed * 3.6f), " km/h");
    }
}

void ShowcaseDriver::LateUpdate() {
    if (parts.engine) {
        const float revs = Mathf::Clamp01(std::fabs(status.speed) / topSpeed);
        // The pitch runs from 0.75 at rest to 1.55 at top speed, with 0.1 more while the pointer
        // is held.
        parts.engine->SetPitch(0.75f + revs * 0.8f + (Input::PointerHeld() ? 0.1f : 0.0f));
    }
    if (parts.dust) {
        bool grounded = false;
        for (const WheelCollider* w : parts.wheels) grounded = grounded || w->IsGrounded();
        const float speed = std::fabs(status.speed);
        // One wheel on the ground is enough for dust, from 3 m/s up: at 10 m/s the rate is 2 + 16
        // = 18.
        parts.dust->rateOverTime = grounded && speed > 3.0f ? 2.0f + speed * 1.6f : 0.0f;
    }
    for (size_t i = 0; i < parts.wheels.size() && i < parts.visualWheels.size(); ++i) {
        Transform* visual = parts.visualWheels[i];
        if (!visual)
            continue;
        Vector3 p;
        Quaternion q;
        // The pose is in world space and includes suspension, steering and roll, so it is set
        // directly whatever the visual's parent is.
        parts.wheels[i]->GetWorldPose(p, q);
        // The wheel mesh has its rim on +x: left wheels turn it outwards.
        visual->SetPositionAndRotation(p, left[i] ? q * Quaternion::Euler(0, 180, 0) : q);
    }
}

}  // namespace Tolvar
