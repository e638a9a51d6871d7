/*
 * Judges whether the player's car stops inside a marked zone, as a state machine. Each Update
 * refreshes the two boxes and then lets the current state test the car against them; the outer box
 * arms the stop and the inner one decides it. ChangeState runs the entry look of the new state,
 * and the result event is raised after it. Completed and Failed are final: no update step leaves
 * them, and OnCreate alone starts over.
 */
#include "game/entities/tutorial/tutorial_stop.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/renderer.h"
#include "framework/entities/look.h"
#include "game/entities/car/car.h"
#include "game/entities/characters/player.h"
#include "game/events/events.h"
#include "game/managers/player_manager.h"
#include "game/managers/states_manager.h"

namespace Tolvar::Application::Entities::Tutorial {

using Engine::Bounds;
using Engine::Vector3;
using Managers::StatesManager;
using Node = ::Tolvar::Entities::Node;

namespace {

bool Overlap(const Bounds& a, const Bounds& b) {
    const Vector3 d = a.center - b.center;
    // Boxes overlap when, on each axis, the centres are no further apart than the two half sizes
    // together; touching counts. Half sizes 1 and 2 overlap at a gap of 3 but not at 3.1.
    return std::fabs(d.x) <= a.extents.x + b.extents.x && std::fabs(d.y) <= a.extents.y + b.extents.y &&
           std::fabs(d.z) <= a.extents.z + b.extents.z;
}

Node* ChildNode(Node& of, const char* name) {
    Engine::Transform* t = of.GetTransform().Find(name);
    return t ? t->Object().GetComponent<Node>() : nullptr;
}

bool InGame() {
    return StatesManager::currentState == StatesManager::State::Game;
}

}  // namespace

void TutorialStop::FindParts() {
    if (!decorations)
        decorations = ChildNode(*this, "decorations");
    if (!plane)
        plane = ChildNode(*this, "plane");
    if (!boundsHelper)
        boundsHelper = ChildNode(*this, "boundsHelper");
}

void TutorialStop::OnCreate() {
    Element::OnCreate();
    FindParts();
    renderer = boundsHelper ? boundsHelper->GetComponent<Engine::Renderer>() : nullptr;
    CalculateBounds();
    // A fresh zone waits for the car (the template's starting state).
    state = State::None;
    // ChangeState ignores a change to the present state, so without None above a stop stored as
    // NonIntersected would miss its entry look.
    ChangeState(State::NonIntersected);
    StopTweens(false, false);
    SetPlaneFade(0);
    // The stop's own look (when it has one) breathes between half and full.
    if (auto* own = GetComponent<Engine::Renderer>()) {
        ::Tolvar::Entities::Look::SetRendererColor(*own, {1, 1, 1, 1});
        Fade(0.5f, 0.5f);
        Fade(0.5f, 1);
        Loops();
        Sequence();
    }
}

void TutorialStop::CalculateBounds() {
    if (!renderer) {
        boundsFull = boundsSmall = Bounds{GetTransform().Position(), {}};
        return;
    }
    const auto* mesh = dynamic_cast<const Engine::MeshRenderer*>(renderer);
    Bounds b = mesh ? mesh->WorldBounds() : Bounds{renderer->GetTransform().Position(), {}};
    // Extents are half sizes, so adding half the extra height to them adds the whole of it in
    // total. Extents (2, 0.1, 4) with extra height 3 become (2, 1.6, 4) for the full box and (2,
    // 1.6, 2) for the small one, which keeps the centre, width and height.
    b.extents.y += fullBoundsExtraHeight * 0.5f;
    boundsFull = b;
    b.extents.z *= 0.5f;
    boundsSmall = b;
}

bool TutorialStop::WithinSmallBound() const {
    // Tests the car's position as a point, while the full box is met as soon as the player's own
    // box touches it.
    const Car* car = Managers::PlayerManager::GetPlayerCar();
    return car && boundsSmall.Contains(car->GetPosition());
}

bool TutorialStop::IntersectedWithFullBound() const {
    Player* player = Managers::PlayerManager::player;
    return player && player->isCreated && Overlap(player->GetBounds(), boundsFull);
}

void TutorialStop::Update() {
    Element::Update();
    if (!isCreated)
        return;
    // The block places the stop after creating it (and a moving road may carry it).
    CalculateBounds();
    UpdateStates();
}

void TutorialStop::UpdateStates() {
    switch (state) {
        case State::NonIntersected:
            UpdateNonIntersected();
            break;
        case State::IntersectedWithFullBounds:
            UpdateIntersectedWithFullBounds();
            break;
        case State::IntersectedWithSmallBounds:
            UpdateIntersectedWithSmallBounds();
            break;
        default:
            break;
    }
    if (state == State::Completed || !InGame())
        return;
    const Car* car = Managers::PlayerManager::GetPlayerCar();
    // Catches a car that drives past without stopping: with the stop at z 100 and a margin of 2 it
    // fails beyond 102. A stop that has already failed is left out, so the event is not raised
    // again each frame.
    if (car && state != State::Failed && car->GetPosition().z > GetTransform().Position().z + passedMargin) {
        ChangeState(State::Failed);
        Events::TutorialStepFailed.Call();
    }
}

void TutorialStop::UpdateNonIntersected() {
    if (IntersectedWithFullBound())
        ChangeState(State::IntersectedWithFullBounds);
}

void TutorialStop::UpdateIntersectedWithFullBounds() {
    if (WithinSmallBound())
        ChangeState(State::IntersectedWithSmallBounds);
    else if (!IntersectedWithFullBound())
        ChangeState(State::NonIntersected);
}

void TutorialStop::UpdateIntersectedWithSmallBounds() {
    if (!InGame())
        return;
    const Car* car = Managers::PlayerManager::GetPlayerCar();
    // A missing car also counts as outside here. Inside, a speed of exactly 0 keeps the stop
    // waiting; it takes a value below 0 to succeed.
    if (!WithinSmallBound()) {
        ChangeState(State::Failed);
        Events::TutorialStepFailed.Call();
    } else if (car && car->GetCurrentSpeed() < 0) {
        ChangeState(State::Completed);
        Events::TutorialStepSucceed.Call(this);
    }
}

void TutorialStop::ChangeState(State next) {
    if (next == state)
        return;
    // Set before the entry handler runs, so a handler that reads the state sees the new one.
    state = next;
    switch (next) {
        case State::NonIntersected:
            OnNonIntersected();
            break;
        case State::IntersectedWithFullBounds:
            OnIntersectedWithFullBounds();
            break;
        case State::IntersectedWithSmallBounds:
            OnIntersectedWithSmallBounds();
            break;
        case State::Completed:
            OnCompleted();
            break;
        case State::Failed:
            OnFailed();
            break;
        default:
            break;
    }
}

void TutorialStop::OnNonIntersected() {
    SetColor(1, 1, 1);
    if (plane)
        plane->StopTweens(false, false);
    // The plane's tweens are stopped first, or a running fade would write over this alpha.
    SetPlaneFade(0);
}

void TutorialStop::OnIntersectedWithFullBounds() {
    SetColor(1, 1, 1);
    if (!plane)
        return;
    plane->StopTweens(false, false);
    if (auto* r = plane->GetComponent<Engine::Renderer>())
        ::Tolvar::Entities::Look::SetRendererColor(*r, {1, 1, 0, 0});
    // The colour set above has alpha 0, so the pulse swings between clear and full yellow.
    plane->Fade(0.5f, 1);
    plane->Loops(Engine::LoopType::Yoyo);
    plane->Sequence();
}

// The plane keeps the pulse begun in the full bounds.
void TutorialStop::OnIntersectedWithSmallBounds() {}

void TutorialStop::OnCompleted() {
    SetColor(0, 1, 0);
    FadePlane(0);
}

void TutorialStop::OnFailed() {
    SetColor(1, 0, 0);
    FadePlane(0);
}

void TutorialStop::SetColor(float r, float g, float b) {
    if (!decorations)
        return;
    Engine::Transform& t = decorations->GetTransform();
    // Colours the direct children alone and sets them fully opaque.
    for (int i = 0; i < t.ChildCount(); ++i)
        if (auto* renderer = t.GetChild(i)->Object().GetComponent<Engine::Renderer>())
            ::Tolvar::Entities::Look::SetRendererColor(*renderer, {r, g, b, 1});
}

void TutorialStop::SetPlaneFade(float fade) {
    if (!plane)
        return;
    if (auto* r = plane->GetComponent<Engine::Renderer>()) {
        Engine::Color c = ::Tolvar::Entities::Look::RendererColor(*r);
        c.a = fade;
        ::Tolvar::Entities::Look::SetRendererColor(*r, c);
    }
}

void TutorialStop::FadePlane(float fade) {
    if (!plane)
        return;
    // Ends the pulse, which would otherwise keep working against this fade.
    plane->StopTweens(false, false);
    plane->Fade(0.5f, fade);
    plane->Sequence();
}

}  // namespace Tolvar::Application::Entities::Tutorial
