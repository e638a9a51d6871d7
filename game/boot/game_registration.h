#pragma once
// Everything of the game that data may name, registered before the first manager reads data:
// component kinds and their serializers, data asset classes. Safe to call more than once.
namespace Tolvar::Application {

void RegisterGame();

}  // namespace Tolvar::Application
