#pragma once
// The full-screen touch surface of the game screen. A finger down starts the level from the menu
// (once the cargo is loaded) and, in the same touch, raises PointerDown; lifting it raises
// PointerUp, dragging PointerMove. It ignores touches while the settings are open. Mouse and
// touch reach it alike through the interface's event system. Drawn behind its siblings.
#include "engine/ui/event_handlers.h"
#include "framework/entities/button.h"

namespace Tolvar::Application::Entities {

class Control : public ::Tolvar::Entities::Button, public Engine::DragHandler {
public:
    void OnCreate() override;
    void Subscribe() override;
    void Unsubscribe() override;
    void SetParent(::Tolvar::Entities::Node* parent, bool position) override;
    void OnDrag(const Engine::PointerEventData& data) override;
    void OnStateChanged();

protected:
    void OnDown() override;
    void OnUp() override;
};

}  // namespace Tolvar::Application::Entities
