/*
 * Runs the finish tube and the stars beside it. FinishTube registers with FactoryManager on
 * creation, hides its stars, and later turns the star and cargo counts from CargoManager into a
 * staggered show. Each StarCell then plays its own delay, particle, pop and finishing event.
 * Points and nodes may be unset, and the methods that use them check for that.
 */
#include "game/entities/cargo/finish_tube.h"

#include "engine/render/renderer.h"
#include "game/entities/particle.h"
#include "game/events/events.h"
#include "game/managers/cargo_manager.h"
#include "game/managers/factory_manager.h"

namespace Tolvar::Application::Entities {

using Engine::Vector3;

void StarCell::OnCreate() {
    Entity::OnCreate();
    mpBlock = {};
}

// Hides by zero scale, which is also the value AnimateShow grows from.
void StarCell::SetDisabled() {
    if (star)
        star->SetScale(0, 0, 0);
}

// The index is a count of delay steps, not the star's number: 3 waits 0.6 s and finishes with the
// value 1.3.
void StarCell::AnimateShow(int index) {
    if (!star)
        return;
    StarCell* self = this;
    star->Delay(static_cast<float>(index) * animateShowDelay, [self] {
        if (self->starParticle)
            self->starParticle->PlayParticle();
    });
    star->Scale(animateShowTime, 1).SetEase(Engine::Ease::OutBack);
    star->Finish([index] { Events::StarAnimationFinished.Call(static_cast<float>(index) / 10.0f + 1.0f); });
    star->Sequence();
    ChangeColor();
}

void StarCell::ChangeColor() {
    if (!starMeshRenderer)
        return;
    mpBlock.SetColor(finalColorPropertyName, Engine::Color(1, 1, 1, 1));
    starMeshRenderer->SetPropertyBlock(mpBlock);
}

void FinishTube::OnCreate() {
    Entity::OnCreate();
    particles = nullptr;
    for (StarCell* s : stars)
        if (s)
            s->SetDisabled();
    Managers::FactoryManager::InitializeTube(this);
}

void FinishTube::OnDestroy() {
    Entity::OnDestroy();
    // Another tube that has registered since must not be cleared.
    if (Managers::FactoryManager::tube == this)
        Managers::FactoryManager::tube = nullptr;
}

void FinishTube::AnimateThroat() {
    if (!throat)
        return;
    // Pieces can arrive faster than the 0.28 s bump lasts, so the running one is stopped by name
    // before a new one is queued.
    throat->StopTween(throatAnimationName, false);
    throat->Scale(0.08f, 1.1f, 1.2f, 1.1f).SetEase(Engine::Ease::OutExpo);
    throat->Scale(0.2f, 1, 1, 1);
    throat->Name(throatAnimationName);
    throat->Sequence();
}

// The dust cloud under the tube joins with the factory's particle effects; until then the tube
// runs without one.
void FinishTube::StartDustParticles() {
    particles = nullptr;
}

void FinishTube::StopDustParticles() {
    if (!particles)
        return;
    particles->DisableEmission();
    particles = nullptr;
}

// With 3 stars and 10 pieces, c / s is 3 and the stars wait 0, 0.6 and 1.2 s. Fewer pieces than
// stars gives 0, so they all pop together. With no stars the loop body, and so the division, is
// never reached.
void FinishTube::ActivateStars() {
    const int s = Managers::CargoManager::GetStarsAmount();
    const int c = Managers::CargoManager::GetSavedCargosAmount();
    for (int i = 0; i < s && i < static_cast<int>(stars.size()); ++i)
        if (stars[static_cast<size_t>(i)])
            stars[static_cast<size_t>(i)]->AnimateShow(i * (c / s));
}

namespace {
// An unset point falls back to the tube's own position.
Vector3 PointOf(const ::Tolvar::Entities::Node* point, const FinishTube& tube) {
    return point ? point->GetPosition() : tube.GetPosition();
}
}  // namespace

Vector3 FinishTube::GetPickUpCargoPoint() const {
    return PointOf(pickupCargoPoint, *this);
}
Vector3 FinishTube::GetSpawnBeforeGlassPoint() const {
    return PointOf(spawnBeforeGlassPoint, *this);
}
Vector3 FinishTube::GetRemoveAfterGlassPoint() const {
    return PointOf(removeAfterGlassPoint, *this);
}

}  // namespace Tolvar::Application::Entities
