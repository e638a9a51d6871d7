#pragma once
// Draws the cars of the collection into textures: the store's tiles and the chests' best reward
// show a car with its upgrades. One copy of every base car stands at the renderer's place on the
// "ModelsRenderer" layer, all inactive, still (kinematic, engine and sounds off); its own camera
// sees only that layer.
//
// RenderCar(texture, carIndex) is queued and served one per frame: at the frame's late update
// the car alone is activated, dressed in its stored upgrades, and the camera renders it into the
// texture at that frame's drawing; the next late update moves on to the next request (or switches
// the camera off). An index outside the collection shows no car. Asking again for a texture
// already waiting replaces its car, so a texture shows the last car asked for.
#include <cstdint>
#include <vector>

#include "game/entities/entity.h"

namespace Engine {
class Camera;
class RenderTexture;
}  // namespace Engine

namespace Tolvar {
class PoolableBlock;
}

namespace Tolvar::Application::Entities {

class CarSkinController;

class ModelsRenderer : public Entity {
public:
    static constexpr const char* layerName = "ModelsRenderer";
    // The camera's place relative to the renderer (three quarters from the front left, above).
    static constexpr Engine::Vector3 cameraOffset{-4.6f, 2.9f, 5.6f};
    static constexpr Engine::Vector3 cameraTarget{0.0f, 0.55f, 0.0f};

    Engine::Camera* camera = nullptr;
    std::vector<CarSkinController*> cars;

    void OnCreate() override;
    void LateUpdate() override;

    void RenderCar(Engine::RenderTexture* texture, int32_t carIndex);
    // The car shown now (-1: none), and the texture the camera draws into.
    int32_t ShownCar() const { return shownCar; }
    bool IsIdle() const { return requests.empty() && !cameraBusy; }

private:
    struct Request {
        Engine::RenderTexture* texture;
        int32_t carIndex;
    };
    void Show(const Request& request);

    std::vector<Request> requests;
    std::vector<PoolableBlock*> blocks;
    int32_t shownCar = -1;
    bool cameraBusy = false;
};

}  // namespace Tolvar::Application::Entities
