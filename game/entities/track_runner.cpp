#include "game/entities/track_runner.h"

#include <cmath>

#include "engine/core/mesh.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "framework/entities/camera.h"
#include "framework/managers/scenes_manager.h"
#include "framework/serialization/poolable_block.h"
#include "game/events/events.h"
#include "game/generation/block_info.h"
#include "game/generation/blocks_controller.h"
#include "game/generation/generators.h"
#include "game/managers/generation_manager.h"
#include "game/managers/levels_manager.h"
#include "game/managers/states_manager.h"

namespace Tolvar::Application::Entities {

using Engine::Vector3;
using Managers::StatesManager;

namespace {
// The look of the stand-in: the first car body of the car models, in the props' material.
void Dress(Engine::SceneObject& o) {
    auto* mesh = Engine::Resources::Load<Engine::Mesh>("Models/car%Body");
    auto* material = Engine::Resources::Load<Engine::Material>("Materials/Props");
    if (!mesh || !material)
        return;
    o.AddComponent<Engine::MeshFilter>().sharedMesh = mesh;
    o.AddComponent<Engine::MeshRenderer>().SetSharedMaterial(material);
}
}  // namespace

Managers::TrackRider* TrackRunner::Spawn() {
    if (!current) {
        Engine::Scene* scene = Engine::Scene::Current();
        if (!scene)
            return nullptr;
        Engine::SceneObject& o = scene->CreateObject("player");
        Dress(o);
        current = &o.AddComponent<TrackRunner>();
    }
    current->PutAtStart();
    return current;
}

void TrackRunner::OnDestroy() {
    Entity::OnDestroy();
    // Both pointers are compared with this first, so destroying one runner does not clear a
    // pointer that already names another object.
    if (current == this)
        current = nullptr;
    if (Managers::PlayerManager::player == this)
        Managers::PlayerManager::player = nullptr;
}

void TrackRunner::PutAtStart() {
    GetTransform().SetPositionAndRotation({}, Engine::Quaternion::Identity());
    currentGround = previousGround = nullptr;
    nextPoint = 0;
    speed = 0;
    blocksEntered = 0;
    atTheEnd = false;
}

Vector3 TrackRunner::GetPosition() const {
    return GetTransform().Position();
}

bool TrackRunner::EnterBlock(int32_t index) {
    for (PoolableBlock* block : Managers::GenerationManager::blocks().blocksGenerator().elements) {
        Generation::BlockInfo* info = block->Object().GetComponentInChildren<Generation::BlockInfo>(true);
        if (!info || info->blockIndex != index)
            continue;
        // Nothing is touched until the block is found, so a failed call can be repeated each
        // frame. The event comes last so that listeners read the new ground.
        previousGround = currentGround;
        currentGround = info;
        nextPoint = 0;
        ++blocksEntered;
        Events::PlayerChangedCurrentBlock.Call();
        return true;
    }
    return false;
}

void TrackRunner::Update() {
    const auto state = StatesManager::currentState;
    if (!currentGround && !EnterBlock(0))
        return;
    if (state != StatesManager::State::Game && state != StatesManager::State::Finish)
        return;
    const float dt = Engine::Time::DeltaTime();
    // Cruise while driving; roll to a stop once the level is over.
    const float target = state == StatesManager::State::Game && !atTheEnd ? cruiseSpeed : 0.0f;
    // Braking is twice as strong as speeding up, and min and max stop at the target: with
    // acceleration 10 and dt 0.02 a frame adds 0.2 or takes 0.4.
    speed = target > speed ? std::min(target, speed + acceleration * dt)
                           : std::max(target, speed - 2 * acceleration * dt);
    Ride(dt);
}

void TrackRunner::Ride(float dt) {
    // One frame may pass several points and blocks. With left = 1, a point 0.4 away and the next
    // 0.9 beyond it, the runner reaches the first and spends the other 0.6 on two thirds of the
    // way to the second.
    float left = speed * dt;
    while (left > 1e-5f && currentGround) {
        // A block that offers no points (the finish, outside the chest room) is driven straight
        // through to its exit.
        const auto* points = currentGround->GetPlayerPoints(GetPosition());
        const int32_t count = points ? static_cast<int32_t>(points->size()) : 1;
        if (nextPoint >= count) {
            if (!EnterBlock(currentGround->blockIndex + 1)) {
                atTheEnd = true;  // not laid (yet), or past the last block
                return;
            }
            continue;
        }
        const Vector3 here = GetPosition();
        const Vector3 there = points ? (*points)[static_cast<size_t>(nextPoint)]
                                     : Managers::LevelsManager::GetBlockEndPoint(*currentGround);
        const Vector3 to = there - here;
        const float distance = to.Magnitude();
        // Yaw comes from the x and z parts alone, in degrees: to = (1, 0, 1) gives 45. A point
        // closer than 1e-4 has no usable direction, so the old heading stays.
        if (distance > 1e-4f)
            GetTransform().SetRotation(Engine::Quaternion::Euler(0, std::atan2(to.x, to.z) * 57.29578f, 0));
        if (distance <= left) {
            GetTransform().SetPosition(there);
            left -= distance;
            ++nextPoint;
        } else {
            GetTransform().SetPosition(here + to * (left / distance));
            left = 0;
        }
    }
    // Also reached at a standstill, when the loop does not run: a runner that braked at a missing
    // block gets its cruising target back and tries the same lookup again, as nextPoint has not
    // moved.
    atTheEnd = false;
}

void TrackRunner::LateUpdate() {
    ChaseWithCamera(Engine::Time::DeltaTime());
}

void TrackRunner::ChaseWithCamera(float dt) {
    ::Tolvar::Entities::Camera* camera = ::Tolvar::Managers::CameraManager::camera;
    if (!camera)
        return;
    Engine::Transform& eye = camera->GetTransform();
    const Engine::Transform& me = GetTransform();
    const Vector3 wanted = me.Position() - me.Forward() * 9.0f + Vector3{0, 5.0f, 0};
    // Closes the gap at the same pace at any frame rate: dt 0.02 gives k = 1 - e^-0.08, about
    // 0.077, and two frames of 0.01 come to the same. A dt of 0 jumps straight to the wanted
    // place.
    const float k = dt > 0 ? 1 - std::exp(-4.0f * dt) : 1;
    eye.SetPosition(Vector3::Lerp(eye.Position(), wanted, k));
    eye.LookAt(me.Position() + me.Forward() * 4.0f + Vector3{0, 1.0f, 0});
}

}  // namespace Tolvar::Application::Entities
