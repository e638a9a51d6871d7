#include "game/managers/skin_manager.h"

#include "framework/managers/storage_manager.h"

namespace Tolvar::Application::Managers {

void SkinManager::Initialize() {
    once.Run([] { Load(); });
}

void SkinManager::Load() {
    using ::Tolvar::Managers::StorageManager;
    namespace Keys = ::Tolvar::Managers::StorageKeys;
    currentCarDataIndex = StorageManager::GetInt(Keys::currentCarDataIndex);
    nextUnlockCarIndex = StorageManager::GetInt(Keys::lastCarDataIndex);
}

}  // namespace Tolvar::Application::Managers
