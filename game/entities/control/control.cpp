/*
 * Turns touches on an invisible full-screen button into the game's pointer events. Down, up and
 * drag are each passed on as an event without a position, and a press in the menu can also start
 * the game. The state event switches the button's interactions off while the settings are open.
 */
#include "game/entities/control/control.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/events/events.h"
#include "game/managers/cargo_manager.h"
#include "game/managers/states_manager.h"

namespace Tolvar::Application::Entities {

using Managers::StatesManager;

void Control::OnCreate() {
    Button::OnCreate();
    // Not a button press of the interface: no button sounds, no button events.
    disableStaticHandlers = true;
    // The whole screen, invisible, and still hit by the pointer.
    Engine::RectTransform::Of(Object()).StretchToParent();
    if (auto* graphic = GetComponent<Engine::Graphic>()) {
        graphic->color = Engine::Color(1, 1, 1, 0);
        graphic->raycastTarget = true;
    }
}

void Control::Subscribe() {
    Button::Subscribe();
    Events::StateChanged += {this, &Control::OnStateChanged};
}

void Control::Unsubscribe() {
    Button::Unsubscribe();
    Events::StateChanged -= {this, &Control::OnStateChanged};
}

void Control::SetParent(::Tolvar::Entities::Node* parent, bool position) {
    Button::SetParent(parent, position);
    // First among its siblings, it lies behind the rest of the interface, which therefore gets the
    // pointer first.
    GetTransform().SetAsFirstSibling();
    Engine::RectTransform::Of(Object()).StretchToParent();
}

void Control::OnDown() {
    Button::OnDown();
    // The state changes before the event goes out, so listeners that check for Game already accept
    // this same touch. Without cargo the state stays Menu, yet the event is still raised.
    if (StatesManager::currentState == StatesManager::State::Menu && Managers::CargoManager::isCargoLoaded)
        StatesManager::ChangeState(StatesManager::State::Game, false);
    Events::PointerDown.Call();
}

void Control::OnUp() {
    Button::OnUp();
    Events::PointerUp.Call();
}

void Control::OnDrag(const Engine::PointerEventData&) {
    Events::PointerMove.Call();
}

void Control::OnStateChanged() {
    SetInteractions(StatesManager::currentState != StatesManager::State::Settings);
}

}  // namespace Tolvar::Application::Entities
