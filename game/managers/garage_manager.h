#pragma once
// The next car's presentation behind the factory's new-car door: when the skin progress fills,
// its driver (a CharacterGarage from its pool) is made in the garage bay; it goes back to its
// pool at the next pre-reset.
#include "framework/director/init_once.h"

namespace Tolvar::Application::Entities {
class CharacterGarage;
}

namespace Tolvar::Application::Managers {

class GarageManager {
public:
    static inline Entities::CharacterGarage* character = nullptr;

    static void Initialize();
    static void CreateNextCarView();
    static void OnSkinProgressAccumulated() { CreateNextCarView(); }
    static void OnPreReset();

private:
    static inline InitOnce once;
};

}  // namespace Tolvar::Application::Managers
