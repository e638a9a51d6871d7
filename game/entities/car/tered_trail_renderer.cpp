/*
 * Keeps a wheel's skid marks as a queue of pooled holders: Begin appends one, UpdatePoint feeds
 * the newest, and Clear hands them all back. Points are accepted only between Begin and Finish.
 */
#include "game/entities/car/tered_trail_renderer.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "framework/managers/pools_manager.h"
#include "game/entities/car/trail_holder.h"

namespace Tolvar::Application::Entities {

TeredTrailRenderer::TeredTrailRenderer() {
    parents.reserve(8);
}

void TeredTrailRenderer::Begin(Engine::Transform* parent) {
    traicng = true;
    // With 8 segments held, the front one goes before the new one is added, so the count stays at
    // 8 and the constructor's reserve suffices.
    if (parents.size() >= maxSegments) {
        parents.front()->Destroy();
        parents.erase(parents.begin());
    }
    TrailHolder* holder = Managers::PoolsManager::CreateElement<TrailHolder>();
    parents.push_back(holder);
    holder->GetTransform().SetParent(parent, false);
    holder->GetTransform().SetLocalPosition({});
}

void TeredTrailRenderer::UpdatePoint(Engine::Vector3 position, Engine::Vector3 tangent, float alpha) {
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    TrailHolder* holder = currentParent();
    if (!traicng || !holder)
        return;
    if ((holder->lastMidPoint - position).SqrMagnitude() < step * step)
        return;
    holder->AddPoints(position, tangent, PointColor(alpha));
}

void TeredTrailRenderer::Finish() {
    traicng = false;
}

// Leaves traicng as it is; UpdatePoint then finds no current holder and returns.
void TeredTrailRenderer::Clear() {
    for (TrailHolder* holder : parents) holder->Destroy();
    parents.clear();
}

Engine::Color TeredTrailRenderer::PointColor(float alpha) {
    // Alpha 0.5 gives 127.5, cut to 127, so the stored alpha is about 0.498.
    const int a = static_cast<int>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f);
    return {30 / 255.0f, 30 / 255.0f, 40 / 255.0f, a / 255.0f};
}

}  // namespace Tolvar::Application::Entities
