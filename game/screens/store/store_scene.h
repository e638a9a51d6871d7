#pragma once
// The store's showroom: one show car per car of the collection stands on a podium far below the
// world on the "Store" layer, only the selected one active; the showroom's camera renders it into
// the store's preview texture. The showroom is on only in the Store state. After an upgrade the
// car is set up again in its new parts and the effect of the upgraded group plays.
//
// Show cars are still: kinematic bodies, the engine started at once, silent, their own updates
// off (so the showroom's depth below the world never reads as a fall).
#include <cstdint>
#include <vector>

#include "game/entities/entity.h"

namespace Engine {
class Camera;
class RenderTexture;
}  // namespace Engine

namespace Tolvar::Application {
enum class UpgradeType : int32_t;
}

namespace Tolvar::Application::Entities {

class Car;

class StoreScene : public Entity {
public:
    static constexpr const char* layerName = "Store";
    static constexpr Engine::Vector3 carPosition{0, 0.5f, 0};
    static inline StoreScene* instance = nullptr;

    Node* carsParent = nullptr;
    Engine::Camera* camera = nullptr;
    std::vector<Car*> cars;
    Car* activeCar = nullptr;

    void Awake() override;
    void OnCreate() override;
    void Subscribe() override;
    void Unsubscribe() override;

    static constexpr float tubeBoostTime = 1.0f;

    void SetActiveCar(int32_t carIndex);
    void ResetActiveCar();
    // The tube's exhaust: boost instead of smoke for a second.
    void AnimateTubeBoost();
    int32_t ActiveCarIndex() const;

    void OnStateChanged();
    void OnStoreState();
    void OnStoreCarSelected(int carIndex);
    void OnStoreCarUpgraded(int carIndex, UpgradeType type);

    // The showroom camera draws into `texture` from now on (nothing without a showroom).
    static void RenderSceneTo(Engine::RenderTexture* texture);
};

}  // namespace Tolvar::Application::Entities
