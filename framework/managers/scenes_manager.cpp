/*
 * Builds the fixed scene when ApplicationLoaded is raised. The two Initialize methods subscribe
 * their handlers, each guarded by its own flag so that repeated calls add no second subscription.
 * OnApplicationLoaded fills the shared camera and canvas pointers first, then creates the
 * miscellaneous objects and the presentations; the pointers are null until then.
 */
#include "framework/managers/scenes_manager.h"

#include <algorithm>

#include "framework/events/events.h"
#include "framework/managers/prefabs_manager.h"
#include "framework/presentations/presentation.h"

namespace Tolvar::Managers {

namespace {
bool scenesSubscribed = false;
bool canvasSubscribed = false;
}  // namespace

void CanvasManager::Initialize() {
    if (canvasSubscribed) return;
    canvasSubscribed = true;
    Events::ApplicationStarted.Subscribe(&CanvasManager::OnApplicationStarted);
}

void CanvasManager::OnApplicationStarted() {}

void ScenesManager::Initialize() {
    if (scenesSubscribed) return;
    scenesSubscribed = true;
    Engine::ComponentKinds::Of<Entities::Camera>();
    Engine::ComponentKinds::Of<Entities::Canvas>();
    Events::ApplicationLoaded.Subscribe(&ScenesManager::OnApplicationLoaded);
}

void ScenesManager::OnApplicationLoaded() {
    CameraManager::camera = PrefabsManager::Instantiate<Entities::Camera>(cameraTemplatePath);
    CanvasManager::canvas = PrefabsManager::Instantiate<Entities::Canvas>();

    for (Engine::SceneObject* root : PrefabsManager::TemplateRoots(miscFolder)) {
        // A root without a Node is instantiated through its Transform instead, so plain objects in
        // the folder are created too.
        Engine::Component* reference = root->GetComponent<Entities::Node>();
        PrefabsManager::Instantiate(reference ? *reference : static_cast<Engine::Component&>(root->GetTransform()));
    }

    std::vector<Presentations::Presentation*> presentations = PrefabsManager::GetPrefabs<Presentations::Presentation>();
    // Presentations are attached to the canvas in this order. The stable sort keeps those with an
    // equal orderInParent in the order GetPrefabs gave them, so ties do not shuffle.
    std::stable_sort(presentations.begin(), presentations.end(),
                     [](const auto* a, const auto* b) { return a->orderInParent < b->orderInParent; });
    Engine::Transform& canvas = CanvasManager::canvas->GetTransform();
    for (Presentations::Presentation* reference : presentations)
        PrefabsManager::Instantiate(*reference)->GetTransform().SetParent(&canvas, false);
}

void ScenesManager::ResetForTests() {
    // The flags tell which handlers are subscribed, so they are read before being cleared.
    if (scenesSubscribed) Events::ApplicationLoaded.Unsubscribe(&ScenesManager::OnApplicationLoaded);
    if (canvasSubscribed) Events::ApplicationStarted.Unsubscribe(&CanvasManager::OnApplicationStarted);
    scenesSubscribed = canvasSubscribed = false;
    CameraManager::camera = nullptr;
    CanvasManager::canvas = nullptr;
}

}  // namespace Tolvar::Managers
