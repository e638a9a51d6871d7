/*
 * Runs the framework's registrations in one pass: component kinds first, then audio, the
 * serializers, and last the loaders for templates, block data and the serialization configuration.
 * A function-local flag makes the pass run at most once, so a repeated call returns at once. A new
 * component kind of the framework gets its own Register line in the list below.
 */
#include "framework/framework_registration.h"

#include "engine/core/kind.h"
#include "framework/audio/audio_registration.h"
#include "framework/entities/button.h"
#include "framework/entities/camera.h"
#include "framework/entities/particles_button.h"
#include "framework/entities/spine.h"
#include "framework/entities/text.h"
#include "framework/managers/prefab_template.h"
#include "framework/presentations/popup.h"
#include "framework/presentations/screen.h"
#include "framework/serialization/poolable_block.h"
#include "framework/serialization/serialization_config.h"
#include "framework/serialization/serialized_block_data.h"
#include "framework/serialization/serializers_manager.h"

namespace Tolvar {

void RegisterFramework() {
    static bool done = false;
    if (done)
        return;
    // Set before the work starts, so a nested call from one of the registrations would return
    // instead of starting over.
    done = true;
    using Engine::ComponentKinds;
    ComponentKinds::Register<Entities::Node>();
    ComponentKinds::Register<Entities::Button>();
    ComponentKinds::Register<Entities::ParticlesButton>();
    ComponentKinds::Register<Entities::Text>();
    ComponentKinds::Register<Entities::Camera>();
    ComponentKinds::Register<Entities::Canvas>();
    ComponentKinds::Register<Entities::Spine>();
    ComponentKinds::Register<Screens::Screen>();
    ComponentKinds::Register<Popups::Popup>();
    ComponentKinds::Register<PoolableBlock>();
    Audio::RegisterAudio();
    SerializersManager::Initialize();
    RegisterTemplateLoader();
    SerializedBlockData::RegisterLoader();
    SerializationRuntimeConfig::RegisterLoader();
}

}  // namespace Tolvar
