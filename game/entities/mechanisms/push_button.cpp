/*
 * Watches each frame for the player's box to meet the plate's full box, then fires once: tint,
 * sinking and the handlers of `pushButtonPressed`. The boxes are measured at creation and not
 * moved afterwards by Update, so a plate that is moved needs UpdateBounds again.
 * `isPushButtonActivated` blocks further firing until the next creation clears it.
 */
#include "game/entities/mechanisms/push_button.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "game/entities/characters/player.h"
#include "game/managers/player_manager.h"
#include "game/managers/schemes_manager.h"
#include "game/settings/scheme.h"

namespace Tolvar::Application::Entities {

bool Intersects(const Engine::Bounds& a, const Engine::Bounds& b) {
    // Extents are half sizes, so boxes meet when their centres are no further apart than the
    // extents' sum on all three axes: extents 1 and 2 still touch at a distance of 3.
    return std::fabs(a.center.x - b.center.x) <= a.extents.x + b.extents.x &&
           std::fabs(a.center.y - b.center.y) <= a.extents.y + b.extents.y &&
           std::fabs(a.center.z - b.center.z) <= a.extents.z + b.extents.z;
}

void PushButton::OnCreate() {
    isPushButtonActivated = false;
    if (model) {
        // A sinking tween still running from an earlier press would go on pushing the raised plate
        // down.
        model->StopTweens(true, false);
        if (const Settings::Scheme* scheme = Managers::SchemesManager::currentScheme)
            SetModelColor(scheme->platformsColor);
        else
            SetModelColor({1, 1, 1, 1});
    }
    // The block is placed before its entities are created, so the boxes can be measured now.
    UpdateBounds();
}

void PushButton::OnDestroy() {
    if (model)
        model->StopTweens(true, false);
}

void PushButton::UpdateBounds() {
    if (!boundsHelper)
        return;
    renderer = boundsHelper->GetComponent<Engine::Renderer>();
    Engine::Bounds b{boundsHelper->GetTransform().Position(), {}};
    if (auto* mesh = dynamic_cast<Engine::MeshRenderer*>(renderer))
        b = mesh->WorldBounds();
    // A zero size means no mesh gave a box, so the collider is asked. With neither, the box stays
    // a point at the helper's position.
    if (b.extents.SqrMagnitude() == 0)
        if (auto* collider = boundsHelper->GetComponent<Engine::Collider>())
            b = collider->GetBounds();
    boundsFull = b;
    // Half of the extra 10 m goes on the half height: 5 m more upwards and 5 m more downwards.
    boundsFull.extents.y += boundsExtraHeight * 0.5f;
    boundsSmall = boundsFull;
    boundsSmall.extents.z *= 0.5f;
}

namespace {
Player* CurrentPlayer() {
    Player* player = Managers::PlayerManager::GetPlayer();
    // A player that exists but is not created counts as none, so it cannot press the plate.
    return player && player->isCreated ? player : nullptr;
}
}  // namespace

bool PushButton::WithinSmallBound() const {
    Player* player = CurrentPlayer();
    return player && boundsSmall.Contains(player->GetBounds().center);
}

bool PushButton::IntersectedWithFullBound() const {
    Player* player = CurrentPlayer();
    return player && Intersects(player->GetBounds(), boundsFull);
}

void PushButton::Update() {
    if (!isPushButtonActivated && IntersectedWithFullBound()) {
        isPushButtonActivated = true;
        ActivateButton();
    }
}

void PushButton::ActivateButton() {
    // Set here too, so a direct call also keeps Update from firing the plate again.
    isPushButtonActivated = true;
    SetModelColor(pressedColor);
    if (model) {
        model->MoveLocalBy(pressTime, pressOffset);
        model->Sequence();
    }
    // Handlers run at once, without waiting for the 0.2 s sinking to end.
    pushButtonPressed.Call();
}

void PushButton::SetModelColor(Engine::Color color) {
    if (!model)
        return;
    auto* r = model->GetComponent<Engine::Renderer>();
    if (!r)
        return;
    Engine::MaterialPropertyBlock block;
    r->GetPropertyBlock(block);
    block.SetColor("_BaseColor", color);
    r->SetPropertyBlock(block);
}

}  // namespace Tolvar::Application::Entities
