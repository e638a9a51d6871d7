/*
 * Checks that values stored as JSON reach engine components through the serializers, and that
 * lookup finds the right serializer for a kind. The tests push text through one helper, which
 * fills a ComponentData, initializes it and deserializes it into a live component, and then they
 * read the component or its scene object back. Tests that create components register the kinds
 * first. The last test compares components made in code with ones built from an empty description,
 * which ties the defaults of the stored records to those of the components.
 */
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/runtime.h"
#include "framework/serialization/serialized_block_data.h"
#include "framework/serialization/serializers_manager.h"

using namespace Tolvar;

namespace {
// Parses stored values for a kind and writes them into the component, as a block build does.
void Write(const std::string& kind, const std::string& json, Engine::Component& component) {
    // Initialize has to come before Deserialize, which takes both the component and the object
    // that owns it. The owner is needed because some kinds also store a name and a tag.
    ComponentData data;
    data.componentName = kind;
    data.fullComponentName = "Engine." + kind;
    data.serializedJson = json;
    data.Initialize("test.json", "values");
    data.Deserialize(component, &component.Object());
}
}  // namespace

// Gives the renderer overrides both as a whole and for slot 0, then writes values that do not
// mention them. Both must be gone afterwards, so the write itself does the clearing. A renderer
// reused with new values therefore does not keep old colours.
TEST(EngineSerializers, MeshRendererEndsWithoutOverrides) {
    Engine::RegisterRenderKinds();
    Engine::Scene scene;
    auto& renderer = scene.CreateObject("r").AddComponent<Engine::MeshRenderer>();
    Engine::MaterialPropertyBlock block;
    block.SetColor("_BaseColor", Engine::Color::Red());
    renderer.SetPropertyBlock(block);
    renderer.SetPropertyBlock(block, 0);
    Write("MeshRenderer", R"({"shadowCastingMode": 0, "receiveShadows": false, "name": "ignored"})",
          renderer);
    EXPECT_FALSE(renderer.HasPropertyBlock());
    // A slot may report no block or an empty one; both count as having no override. The null check
    // has to come first because the pointer is dereferenced.
    EXPECT_EQ(renderer.SlotPropertyBlock(0) ? renderer.SlotPropertyBlock(0)->IsEmpty() : true, true);
    EXPECT_EQ(renderer.shadowCastingMode, Engine::ShadowCastingMode::Off);
    EXPECT_FALSE(renderer.receiveShadows);
    EXPECT_EQ(renderer.Object().Name(), "r");  // the mesh renderer's set has no name
}

// Covers a number that becomes an enum, a nested colour, a list, and fields that belong to the
// owning object instead of the component.
TEST(EngineSerializers, ValuesReachTheirComponents) {
    Engine::RegisterRenderKinds();
    Engine::Scene scene;
    auto& light = scene.CreateObject().AddComponent<Engine::Light>();
    Write("Light", R"({"type": 2, "range": 12.5, "color": {"r": 1, "g": 0.5, "b": 0, "a": 1},
                      "layerShadowCullDistances": [1, 2, 3], "name": "lamp", "tag": "Light"})",
          light);
    // Enums are stored as their numbers; 2 is the point light.
    EXPECT_EQ(light.type, Engine::LightType::Point);
    EXPECT_EQ(light.range, 12.5f);
    EXPECT_EQ(light.color, Engine::Color(1, 0.5f, 0, 1));
    EXPECT_EQ(light.layerShadowCullDistances, (std::vector<float>{1, 2, 3}));
    // For a light, name and tag end up on the scene object. The mesh renderer in the test above
    // ignores the same name field.
    EXPECT_EQ(light.Object().Name(), "lamp");
    EXPECT_EQ(light.Object().Tag(), "Light");

    auto& sprite = scene.CreateObject().AddComponent<Engine::SpriteRenderer>();
    // The object was created without a name and the text gives none, so only the component's own
    // fields are checked here.
    Write("SpriteRenderer", R"({"color": {"r": 0, "g": 1, "b": 0, "a": 0.5}, "flipX": true})", sprite);
    EXPECT_EQ(sprite.color, Engine::Color(0, 1, 0, 0.5f));
    EXPECT_TRUE(sprite.flipX);

    auto& particles = scene.CreateObject().AddComponent<Engine::ParticleSystem>();
    // A member of the wrong type is skipped; the rest still lands.
    Write("ParticleSystem", R"({"randomSeed": 42, "useAutoRandomSeed": "no"})", particles);
    // The text "no" is not a boolean, so the flag stays true, while the valid seed in the same
    // description is still applied.
    EXPECT_EQ(particles.randomSeed, 42u);
    EXPECT_TRUE(particles.useAutoRandomSeed);
}

// A kind without a serializer makes the lookup throw, so a missing one fails here instead of
// during a block build. The kind is appended to the message because the loop would otherwise not
// show which one failed.
TEST(EngineSerializers, EveryEngineKindOfTheBlockDataHasOne) {
    for (const char* kind :
         {"Transform", "Rigidbody", "BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider",
          "WheelCollider", "FixedJoint", "HingeJoint", "CharacterJoint", "ConfigurableJoint", "MeshFilter",
          "MeshRenderer", "SpriteRenderer", "TrailRenderer", "ParticleSystemRenderer", "ParticleSystem",
          "Light", "TextMesh"})
        EXPECT_NO_THROW(SerializersManager::GetSerializerType(kind)) << kind;
}

TEST(EngineSerializers, SharedShortNamesReachOnlyTheirOwnClass) {
    Engine::RegisterRenderKinds();
    // The local class gets its own full name at registration, so two kinds now end in "Camera" and
    // a lookup by the short name alone could not tell them apart.
    struct Camera : Engine::Component {};  // an entity that happens to share the engine camera's short name
    const Engine::ComponentKind& entity = Engine::ComponentKinds::Register<Camera>("Game.Entities.Camera");
    EXPECT_NO_THROW(SerializersManager::GetSerializerType(Engine::ComponentKinds::Of<Engine::Camera>()));
    // The game class has no serializer of its own and must be refused. Handing it the engine
    // camera's would write camera fields into an unrelated object.
    EXPECT_THROW(SerializersManager::GetSerializerType(entity), std::runtime_error);

    Engine::Scene scene;
    auto& camera = scene.CreateObject().AddComponent<Engine::Camera>();
    // With the second Camera still registered, the values must go to the engine's, which the
    // helper names in full as Engine.Camera.
    Write(
        "Camera",
        R"({"fieldOfView": 55, "farClipPlane": 300, "backgroundColor": {"r": 0.6, "g": 0.8, "b": 1, "a": 1}})",
        camera);
    EXPECT_EQ(camera.fieldOfView, 55.0f);
    EXPECT_EQ(camera.farClipPlane, 300.0f);
    EXPECT_EQ(camera.backgroundColor, Engine::Color(0.6f, 0.8f, 1, 1));
}

// A component as made in code and one built from "{}" (every field the record's default).
template <class C>
std::pair<C&, C&> FreshAndBuilt(Engine::Scene& scene, const char* kind) {
    // Two separate objects are used, so writing to one cannot change the other. The returned
    // references point into the scene and are valid only while it lives.
    C& fresh = scene.CreateObject().AddComponent<C>();
    C& built = scene.CreateObject().AddComponent<C>();
    Write(kind, "{}", built);
    return {fresh, built};
}

// Fields a description leaves out take the record's defaults, which must be the component's own:
// a component built from "{}" is the component as made in code.
TEST(EngineSerializers, RecordDefaultsAreTheComponentsOwn) {
    // The kinds below come from both physics and rendering, so the engine modules are registered
    // together. The comparison goes field by field: a field added to a component is covered only
    // once it gets a line here.
    Engine::RegisterEngineModules();
    Engine::Scene scene;
    // Flattens a friction curve into five floats, so one comparison covers the whole curve and a
    // failure prints the numbers.
    auto curve = [](const Engine::WheelFrictionCurve& c) {
        return std::vector<float>{c.extremumSlip, c.extremumValue, c.asymptoteSlip, c.asymptoteValue,
                                  c.stiffness};
    };
    {
        // The bindings are references to the two components, a made in code and b built from "{}".
        // The braces around each group let the names be used again.
        auto [a, b] = FreshAndBuilt<Engine::WheelCollider>(scene, "WheelCollider");
        EXPECT_EQ(a.Radius(), b.Radius());
        EXPECT_EQ(a.SuspensionDistance(), b.SuspensionDistance());
        EXPECT_EQ(a.SuspensionSpring().spring, b.SuspensionSpring().spring);
        EXPECT_EQ(a.SuspensionSpring().damper, b.SuspensionSpring().damper);
        EXPECT_EQ(a.SuspensionSpring().targetPosition, b.SuspensionSpring().targetPosition);
        EXPECT_EQ(a.WheelMass(), b.WheelMass());
        EXPECT_EQ(a.WheelDampingRate(), b.WheelDampingRate());
        EXPECT_EQ(curve(a.ForwardFriction()), curve(b.ForwardFriction()));
        EXPECT_EQ(curve(a.SidewaysFriction()), curve(b.SidewaysFriction()));
        EXPECT_EQ(a.ContactOffset(), b.ContactOffset());
    }
    {
        // A default that differs here would change how a body moves whenever a description leaves
        // the field out, with no error to show for it.
        auto [a, b] = FreshAndBuilt<Engine::Rigidbody>(scene, "Rigidbody");
        EXPECT_EQ(a.Mass(), b.Mass());
        EXPECT_EQ(a.Drag(), b.Drag());
        EXPECT_EQ(a.AngularDrag(), b.AngularDrag());
        EXPECT_EQ(a.GetCollisionDetectionMode(), b.GetCollisionDetectionMode());
        EXPECT_EQ(a.Interpolation(), b.Interpolation());
        EXPECT_EQ(a.SleepThreshold(), b.SleepThreshold());
        EXPECT_EQ(a.MaxAngularVelocity(), b.MaxAngularVelocity());
        EXPECT_EQ(a.SolverIterations(), b.SolverIterations());
    }
    {
        auto [a, b] = FreshAndBuilt<Engine::CapsuleCollider>(scene, "CapsuleCollider");
        EXPECT_EQ(a.Radius(), b.Radius());
        EXPECT_EQ(a.Height(), b.Height());
        EXPECT_EQ(a.Direction(), b.Direction());
        EXPECT_EQ(a.IsTrigger(), b.IsTrigger());
        EXPECT_EQ(a.ContactOffset(), b.ContactOffset());
        // Shares the scope with the capsule and so needs names of its own.
        auto [box, builtBox] = FreshAndBuilt<Engine::BoxCollider>(scene, "BoxCollider");
        EXPECT_EQ(box.Size(), builtBox.Size());
    }
    {
        auto [a, b] = FreshAndBuilt<Engine::MeshRenderer>(scene, "MeshRenderer");
        EXPECT_EQ(a.shadowCastingMode, b.shadowCastingMode);
        EXPECT_EQ(a.receiveShadows, b.receiveShadows);
        EXPECT_EQ(a.renderingLayerMask, b.renderingLayerMask);
        EXPECT_EQ(a.sortingLayerName, b.sortingLayerName);
        EXPECT_EQ(a.lightmapIndex, b.lightmapIndex);
        EXPECT_EQ(a.lightmapScaleOffset, b.lightmapScaleOffset);
    }
    {
        // The type is compared as well, since a description without one must still give the kind
        // of light that code gets.
        auto [a, b] = FreshAndBuilt<Engine::Light>(scene, "Light");
        EXPECT_EQ(a.type, b.type);
        EXPECT_EQ(a.intensity, b.intensity);
        EXPECT_EQ(a.range, b.range);
        EXPECT_EQ(a.spotAngle, b.spotAngle);
        EXPECT_EQ(a.shadows, b.shadows);
        EXPECT_EQ(a.shadowBias, b.shadowBias);
        EXPECT_EQ(a.shadowNormalBias, b.shadowNormalBias);
        EXPECT_EQ(a.color, b.color);
    }
    {
        // Uses the same short name that the test above registers for a game class; the helper's
        // full name keeps it on the engine camera.
        auto [a, b] = FreshAndBuilt<Engine::Camera>(scene, "Camera");
        EXPECT_EQ(a.fieldOfView, b.fieldOfView);
        EXPECT_EQ(a.nearClipPlane, b.nearClipPlane);
        EXPECT_EQ(a.farClipPlane, b.farClipPlane);
        EXPECT_EQ(a.clearFlags, b.clearFlags);
        EXPECT_EQ(a.backgroundColor, b.backgroundColor);
    }
}
