/*
 * Turns the places of the road rafts and the car into one speed limit for the current frame.
 * AllowedSpeed measures everything along the block's forward axis, from the nearer landing, picks
 * the point where the car must stop and converts the distance left into a speed. WatchFor supplies
 * the memory between frames: how long each raft has rested and whether it was seen moving. When
 * several crossings apply, the lowest limit wins.
 */
#include "game/autoplay/autoplay_rafts.h"

#include <algorithm>
#include <cmath>

#include "engine/core/layers.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "game/entities/car/car.h"
#include "game/entities/mechanisms/raft.h"
#include "game/generation/block_info.h"

namespace Tolvar::Application::Autoplay {

using Engine::Vector3;

// Call it once per raft and frame, since each call adds deltaTime to the rest time. The reference
// points into `watches` and holds only until another entry is added.
RaftCrossing::Watch& RaftCrossing::WatchFor(const Entities::RaftPart& part, float deltaTime) {
    const Vector3 at = part.GetTransform().Position();
    auto it =
        std::find_if(watches.begin(), watches.end(), [&part](const Watch& w) { return w.part == &part; });
    if (it == watches.end()) {
        watches.push_back({&part, at, 0, false, true});
        return watches.back();
    }
    // The threshold is per call, not per second: at 60 frames a second, 0.002 m means that
    // anything slower than 0.12 m/s counts as rest.
    if (Vector3::Distance(it->last, at) > 0.002f) {
        it->still = 0;
        it->seenMoving = true;
    } else {
        it->still += deltaTime;
    }
    it->last = at;
    it->alive = true;
    return *it;
}

float RaftCrossing::AllowedSpeed(Engine::Scene& scene, const Entities::Car& car, float deltaTime,
                                 float braking, float reactionSeconds) {
    parts.clear();
    scene.FindComponents(parts);
    // Entries not revived by WatchFor during this pass are erased at the end, so no pointer to a
    // vanished raft is kept.
    for (Watch& w : watches) w.alive = false;
    const int road = Engine::Layers::NameToLayer("Road");
    const Vector3 p = car.GetPosition();
    float allowed = -1;
    for (const Entities::RaftPart* part : parts) {
        if (!part->isCreated || part->points.empty() || part->Object().Layer() != road)
            continue;
        // Comes before the range test, so a distant raft's arrival and rest time are already known
        // when the car gets near.
        Watch& watch = WatchFor(*part, deltaTime);
        const auto* block = part->Object().GetComponentInParent<Generation::BlockInfo>();
        const auto* deck = part->Object().GetComponent<Engine::BoxCollider>();
        const Engine::Transform* parent = part->GetTransform().Parent();
        if (!block || !deck || !parent)
            continue;
        // The way across is the block's way; the landings are where the raft rests.
        const Vector3 dir = block->GetTransform().Forward();
        const Vector3 right = block->GetTransform().Right();
        float nearest = 1e9f, farthest = -1e9f;
        Vector3 landing;
        for (const auto* point : part->points) {
            if (!point)
                continue;
            // Only x comes from the point; the raft's own y and z stay, so a point set higher or
            // off to the side doesn't shift the landing.
            Vector3 local = part->GetTransform().LocalPosition();
            local.x = point->GetTransform().LocalPosition().x;
            const Vector3 world = parent->TransformPoint(local);
            const float s = Vector3::Dot(world, dir);
            if (s < nearest) {
                nearest = s;
                landing = world;
            }
            farthest = std::max(farthest, s);
        }
        // If every point was null this is hugely negative, and the range test below skips the
        // raft.
        const float across = farthest - nearest;
        const Engine::Transform& t = part->GetTransform();
        const Vector3 size = deck->Size();
        // Half the deck's length along the way, whichever way the raft is turned: a 6 by 10 deck
        // gives 5 lengthwise and 3 crosswise.
        const float half = 0.5f * (std::fabs(size.x * Vector3::Dot(t.Right(), dir)) +
                                   std::fabs(size.z * Vector3::Dot(t.Forward(), dir)));
        const float s = Vector3::Dot(p - landing, dir);
        const float lateral = Vector3::Dot(p - landing, right);
        if (std::fabs(lateral) > 4.0f || s < -half - lookAhead || s > across + half)
            continue;
        const float raft = Vector3::Dot(t.Position() - landing, dir);
        const bool resting = watch.still >= settled;
        const bool inNear = resting && std::fabs(raft) < 0.05f;
        const bool inFar = resting && std::fabs(raft - across) < 0.05f;
        const Engine::Rigidbody* body = part->rigidbody;
        // Taking off the raft's own speed makes a car that stands on a moving deck count as
        // stopped.
        const float carried = body ? Vector3::Dot(body->Velocity(), dir) : 0.0f;
        const float v = std::max(0.0f, Vector3::Dot(car.GetVelocity(), dir) - carried);
        // The speed that still stops the car by `target` (its centre's place along the way).
        auto stopBy = [&](float target) {
            // From v² = 2·a·d, after the reaction distance is taken off. With braking 8, target 20
            // m ahead, v 10 and reaction 0.4 s, room is 16 and the limit 16 m/s.
            const float room = target - s - v * reactionSeconds;
            return room > 0 ? std::sqrt(2 * braking * room) : 0.0f;
        };
        const bool onDeck = s >= raft - half && s <= raft + half;
        // With half = 5 and the raft in at the near bank, the car's centre may go on to 5 - 2.4 -
        // 1 = 1.6; otherwise it waits at -5 - 2.4 - 1.5 = -8.9.
        float here;
        if (onDeck)
            here = inFar ? -1.0f : stopBy(raft + half - carHalfLength - deckMargin);
        else if (s < -half)
            here = inNear && watch.seenMoving && watch.still < boardWithin
                       ? stopBy(half - carHalfLength - deckMargin)
                       : stopBy(-half - carHalfLength - waitGap);
        else
            here = -1.0f;  // off the deck beyond the bank: the water, or the far side
        // Zero is a real limit (stand still) and negative means none, so the first limit replaces
        // -1 instead of being compared with it.
        if (here >= 0)
            allowed = allowed < 0 ? here : std::min(allowed, here);
    }
    std::erase_if(watches, [](const Watch& w) { return !w.alive; });
    return allowed;
}

}  // namespace Tolvar::Application::Autoplay
