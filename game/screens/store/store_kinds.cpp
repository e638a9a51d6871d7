/*
 * Registers the component types used by the store with the engine's kind registry, through one
 * helper that passes over types already present.
 */
#include "game/screens/store/store_kinds.h"

#include <typeindex>

#include "engine/core/kind.h"
#include "game/entities/skins/models_renderer.h"
#include "game/screens/store/pages_controller.h"
#include "game/screens/store/store.h"
#include "game/screens/store/store_scene.h"
#include "game/screens/store/store_widgets.h"

namespace Tolvar::Application {

namespace {
// Looks T up by its type_index first, so a second call of RegisterStoreKinds, or a type registered
// elsewhere, does not register it again.
template <class T>
void Kind() {
    if (!Engine::ComponentKinds::Find(std::type_index(typeid(T))))
        Engine::ComponentKinds::Register<T>();
}
}  // namespace

void RegisterStoreKinds() {
    Kind<Screens::Store>();
    Kind<Entities::StoreScene>();
    Kind<Entities::PagesController>();
    Kind<Entities::StoreElement>();
    Kind<Entities::StoreTabPoint>();
    Kind<Entities::StoreTabPointsController>();
    Kind<Entities::StoreUpgradeButton>();
    Kind<Entities::CarStatsPanel>();
    Kind<Entities::StoreButton>();
    Kind<Entities::StoreBackButton>();
    Kind<Entities::ModelsRenderer>();
}

}  // namespace Tolvar::Application
