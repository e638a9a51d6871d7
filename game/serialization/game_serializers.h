#pragma once
// The game's serializers join the registry here, at the boot's registration stage.

namespace Tolvar::Application {

void RegisterGameSerializers();

}  // namespace Tolvar::Application
