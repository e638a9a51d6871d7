/*
 * Tells SerializersManager which serializer class goes with which name, for transforms, colliders,
 * bodies, joints, renderers, effects and views. It is one plain list of calls that nothing here
 * starts by itself, so the function has to run before these serializers are needed.
 */
#include "framework/serialization/serializers/body_serializers.h"
#include "framework/serialization/serializers/collider_serializers.h"
#include "framework/serialization/serializers/effect_serializers.h"
#include "framework/serialization/serializers/renderer_serializers.h"
#include "framework/serialization/serializers/transform_serializer.h"
#include "framework/serialization/serializers/view_serializers.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "framework/serialization/serializers_manager.h"

namespace Tolvar {

// Registers the serializers of the engine's own component kinds.
void RegisterEngineSerializers() {
    // The name is typed out beside the class and the compiler does not compare the two, so
    // renaming a class means changing both.
    SerializersManager::Register<TransformSerializer>("TransformSerializer");
    SerializersManager::Register<BoxColliderSerializer>("BoxColliderSerializer");
    SerializersManager::Register<SphereColliderSerializer>("SphereColliderSerializer");
    SerializersManager::Register<CapsuleColliderSerializer>("CapsuleColliderSerializer");
    SerializersManager::Register<MeshColliderSerializer>("MeshColliderSerializer");
    SerializersManager::Register<RigidbodySerializer>("RigidbodySerializer");
    SerializersManager::Register<WheelColliderSerializer>("WheelColliderSerializer");
    // Each joint class is registered by itself; no line here covers a common base.
    SerializersManager::Register<FixedJointSerializer>("FixedJointSerializer");
    SerializersManager::Register<HingeJointSerializer>("HingeJointSerializer");
    SerializersManager::Register<CharacterJointSerializer>("CharacterJointSerializer");
    SerializersManager::Register<ConfigurableJointSerializer>("ConfigurableJointSerializer");
    SerializersManager::Register<MeshFilterSerializer>("MeshFilterSerializer");
    SerializersManager::Register<MeshRendererSerializer>("MeshRendererSerializer");
    SerializersManager::Register<LightSerializer>("LightSerializer");
    SerializersManager::Register<SpriteRendererSerializer>("SpriteRendererSerializer");
    SerializersManager::Register<TrailRendererSerializer>("TrailRendererSerializer");
    // The particle system and its renderer are separate entries whose names differ only by
    // "Renderer".
    SerializersManager::Register<ParticleSystemRendererSerializer>("ParticleSystemRendererSerializer");
    SerializersManager::Register<ParticleSystemSerializer>("ParticleSystemSerializer");
    SerializersManager::Register<TextMeshSerializer>("TextMeshSerializer");
    // Templates only; both share a short name with a framework entity.
    SerializersManager::RegisterFor<CameraSerializer, Engine::Camera>("CameraSerializer");
    // Naming Engine::Canvas as a type settles the engine class at compile time, without relying on
    // the shared short name.
    SerializersManager::RegisterFor<CanvasSerializer, Engine::Canvas>("CanvasSerializer");
}

}  // namespace Tolvar
