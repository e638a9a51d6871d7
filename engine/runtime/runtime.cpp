/*
 * Registers the engine's kinds and loaders, equips scenes with frame systems and closes the sound
 * device on shutdown. Registration is process-wide, while systems are added per scene; shutdown
 * leaves the `done` flag set, so registering again afterwards does nothing.
 */
#include "engine/runtime/runtime.h"

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_loaders.h"
#include "engine/audio/audio_system.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_kinds.h"
#include "engine/physics/physics_world.h"
#include "engine/render/material_loader.h"
#include "engine/render/render_system.h"
#include "engine/resources/resources.h"
#include "engine/skeletal/skeleton_components.h"
#include "engine/text/font_loader.h"
#include "engine/tween/tweens.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_system.h"

namespace Engine {

void RegisterEngineModules() {
    static bool done = false;
    if (done)
        return;
    // Set before the registrations run, so a call made from inside one of them returns instead of
    // registering twice.
    done = true;
    RegisterBuiltinResourceLoaders();
    RegisterRenderKinds();
    RegisterMaterialResourceLoader();
    RegisterPhysicsKinds();
    RegisterUiKinds();
    RegisterFontResourceLoader();
    RegisterAudioComponents();
    RegisterAudioResourceLoaders();
    RegisterSkeletalComponents();
    RegisterSkeletalResourceLoaders();
}

void AddEngineSystems(Scene& scene) {
    // Looking first keeps a system the caller already added, with its state, and lets repeated
    // calls on one scene add nothing.
    if (!scene.FindSystem<PhysicsWorld>())
        scene.EmplaceSystem<PhysicsWorld>(scene);
    if (!scene.FindSystem<EventSystem>())
        scene.EmplaceSystem<EventSystem>();
    if (!scene.FindSystem<TweenSystem>())
        scene.EmplaceSystem<TweenSystem>();
    if (!scene.FindSystem<UiSystem>())
        scene.EmplaceSystem<UiSystem>();
    if (!scene.FindSystem<AudioSystem>())
        scene.EmplaceSystem<AudioSystem>();
}

}  // namespace Engine

namespace Engine {

void ShutdownEngineModules() {
    AudioDevice::Close();
}

}  // namespace Engine
