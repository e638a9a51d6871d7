/*
 * Builds one stilled copy per skin in OnCreate, then serves pictures from a queue. RenderCar only
 * edits the queue; LateUpdate takes the front request and hands it to Show, which switches the
 * cars and gives the camera its texture. Show sets cameraBusy and the first LateUpdate to find the
 * queue empty clears it, so IsIdle stays false through the frame that draws the last picture.
 */
#include "game/entities/skins/models_renderer.h"

#include <algorithm>

#include "engine/core/layers.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "framework/serialization/poolable_block.h"
#include "game/entities/car/car.h"
#include "game/entities/skins/car_skin_controller.h"
#include "game/managers/data_manager.h"
#include "game/managers/skin_manager.h"

namespace Tolvar::Application::Entities {

namespace {

// A car that only has to be seen: no physics, no engine, no sound.
void Still(PoolableBlock& block) {
    block.RemoveAudioNodes();
    std::vector<Car*> cars;
    block.Object().GetComponentsInChildren(cars, true);
    for (Car* car : cars) {
        car->StopTweens(false, false);
        car->SetEnabled(false);
    }
    std::vector<Engine::Rigidbody*> bodies;
    block.Object().GetComponentsInChildren(bodies, true);
    for (Engine::Rigidbody* body : bodies) body->SetIsKinematic(true);
}

}  // namespace

void ModelsRenderer::OnCreate() {
    Entity::OnCreate();
    const int layer = Engine::Layers::NameToLayer(layerName);
    if (!camera) {
        camera = Object().GetComponentInChildren<Engine::Camera>(true);
        if (!camera) {
            Engine::SceneObject& o = Object().GetScene().CreateObject("camera", &GetTransform());
            camera = &o.AddComponent<Engine::Camera>();
        }
    }
    Engine::Transform& eye = camera->GetTransform();
    eye.SetLocalPosition(cameraOffset);
    eye.LookAt(GetTransform().TransformPoint(cameraTarget));
    camera->cullingMask = Engine::Layers::GetMask(std::string_view(layerName));
    camera->fieldOfView = 30;
    camera->clearFlags = Engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = {0, 0, 0, 0};
    camera->depth = -10;
    camera->SetEnabled(false);

    cars.clear();
    blocks.clear();
    requests.reserve(16);
    const int count = Managers::SkinManager::GetSkinsCount();
    const Engine::Transform& at = GetTransform();
    for (int i = 0; i < count; ++i) {
        PoolableBlock* block =
            PoolableBlock::Create(at.Position(), at.EulerAngles(), *Managers::DataManager::GetBaseCarData(i));
        block->GetTransform().SetParent(&GetTransform(), true);
        Still(*block);
        CarSkinController::SetLayerRecursively(block->Object(), layer);
        CarSkinController* skin = block->Object().GetComponentInChildren<CarSkinController>(true);
        // Both lists grow on each pass, even when the block has no skin controller, so an index in
        // `cars` stays the skin index; Show tests for the null.
        blocks.push_back(block);
        cars.push_back(skin);
        if (skin)
            skin->Object().SetActive(false);
    }
}

void ModelsRenderer::RenderCar(Engine::RenderTexture* texture, int32_t carIndex) {
    if (!texture)
        return;
    // A texture waits at most once, and a repeat keeps its place: with {A, 2}, {B, 5} waiting,
    // RenderCar(A, 7) leaves {A, 7}, {B, 5}.
    for (Request& r : requests)
        if (r.texture == texture) {
            r.carIndex = carIndex;
            return;
        }
    requests.push_back({texture, carIndex});
}

void ModelsRenderer::Show(const Request& request) {
    shownCar =
        request.carIndex >= 0 && request.carIndex < static_cast<int32_t>(cars.size()) ? request.carIndex : -1;
    // With shownCar at -1 no index matches, so every car is switched off while the camera still
    // runs, leaving just the background in the texture.
    for (size_t i = 0; i < cars.size(); ++i)
        if (cars[i])
            cars[i]->Object().SetActive(static_cast<int32_t>(i) == shownCar);
    if (shownCar >= 0 && cars[static_cast<size_t>(shownCar)])
        if (const SkinUpgrades* upgrades = Managers::SkinManager::GetSkinUpgrades(shownCar))
            cars[static_cast<size_t>(shownCar)]->SetSkin(*upgrades);
    camera->targetTexture = request.texture;
    camera->SetEnabled(true);
    cameraBusy = true;
}

void ModelsRenderer::LateUpdate() {
    if (!camera)
        return;
    if (requests.empty()) {
        // The last picture is drawn after the LateUpdate that set it up, so the camera can go off
        // one call later at the earliest.
        if (cameraBusy) {
            camera->SetEnabled(false);
            camera->targetTexture = nullptr;
            cameraBusy = false;
        }
        return;
    }
    // Copied, since erase shifts the queue and a reference to the front would no longer name this
    // request.
    const Request next = requests.front();
    requests.erase(requests.begin());
    Show(next);
}

}  // namespace Tolvar::Application::Entities
