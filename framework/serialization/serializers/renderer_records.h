/*
 * Defines what is stored for renderers, mesh filters, lights, particle systems and 3D text:
 * structs with defaults, and tables that tie each key to a member. The renderer kinds derive from
 * RendererRecord and join its shared entries to their own, while the other records stand alone.
 * Assets and objects are held as paths, never as pointers, so the serializers resolve them at load
 * or apply time. The word tables for enumerations come first because a specialisation has to be
 * declared before anything uses it.
 */
#pragma once
// Stored records of the mesh holder, the renderers, the light, the particle system and 3D text.
// Enumerations the content sources name by word carry their words here (EnumNames); block
// descriptions store every enumeration as its integer.
#include <array>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/matrix.h"
#include "engine/core/vector.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "framework/helpers/fields.h"
#include "framework/serialization/serializers/record_parts.h"

namespace Tolvar {

// Specialises the general EnumNames template, which is why it sits in the same namespace. The
// words are part of the content format: changing one makes sources that use the old word
// unreadable by it.
template <>
struct EnumNames<Engine::ShadowCastingMode> {
    // The count is written out and has to grow with the list. One entry too many fails to compile,
    // but one too few leaves a trailing pair with an empty word and the enumerator value 0.
    static constexpr std::array<std::pair<std::string_view, Engine::ShadowCastingMode>, 4> values{
        {{"off", Engine::ShadowCastingMode::Off},
         {"on", Engine::ShadowCastingMode::On},
         {"twoSided", Engine::ShadowCastingMode::TwoSided},
         {"shadowsOnly", Engine::ShadowCastingMode::ShadowsOnly}}};
};

template <>
struct EnumNames<Engine::LightType> {
    // The extra pair of braces is needed: the outer ones open the std::array, the inner ones the
    // plain array it wraps.
    static constexpr std::array<std::pair<std::string_view, Engine::LightType>, 4> values{
        {{"spot", Engine::LightType::Spot},
         {"directional", Engine::LightType::Directional},
         {"point", Engine::LightType::Point},
         {"area", Engine::LightType::Area}}};
};

template <>
struct EnumNames<Engine::LightShadows> {
    // Three entries here against four in the tables above, so the count cannot be copied along
    // with the layout.
    static constexpr std::array<std::pair<std::string_view, Engine::LightShadows>, 3> values{
        {{"none", Engine::LightShadows::None},
         {"hard", Engine::LightShadows::Hard},
         {"soft", Engine::LightShadows::Soft}}};
};

// The renderer set shared by every renderer kind.
struct RendererRecord {
    bool enabled = true;
    // One of the few enumerations held by its engine type, which lets the word table above apply.
    // The modes below are bare integers and have no words.
    Engine::ShadowCastingMode shadowCastingMode = Engine::ShadowCastingMode::On;
    bool receiveShadows = true;
    int32_t motionVectorGenerationMode = 0;
    int32_t lightProbeUsage = 0;
    int32_t reflectionProbeUsage = 0;
    // A bit mask with only bit 0 set, so by default a renderer belongs to the first layer alone.
    uint32_t renderingLayerMask = 1;
    int32_t rendererPriority = 0;
    // The sorting layer is held both by name and by number. Nothing in the record ties the two
    // together, so whoever fills it has to keep them consistent.
    std::string sortingLayerName = "Default";
    int32_t sortingLayerID = 0;
    int32_t sortingOrder = 0;
    bool allowOcclusionWhenDynamic = true;
    std::string lightProbeProxyVolumeOverridePath;  // kept for round trips; nothing uses it
    // An index path to another object rather than an asset path; the default is empty and refers
    // to nothing.
    ObjectPath probeAnchor;
    // No valid index is negative, so -1 here and for the realtime index marks a renderer without a
    // lightmap.
    int32_t lightmapIndex = -1;
    int32_t realtimeLightmapIndex = -1;
    // Read as scale followed by offset, the default changes nothing: a coordinate of 0.25 stays
    // 0.25 * 1 + 0 = 0.25.
    Engine::Vector4 lightmapScaleOffset{1, 1, 0, 0};
    Engine::Vector4 realtimeLightmapScaleOffset{1, 1, 0, 0};
    // A single path, so the record names at most one shared material.
    std::string sharedMaterialPath;
    std::string tag;
    std::string name;

    using B = RendererRecord;
    // Every field of the set but `name`.
    static constexpr auto RendererFieldSet() {
        // Entries refer to members of the base record, which lets one list serve all the derived
        // kinds. A derived record should not reuse one of these keys, since both lists end up in
        // the same table.
        return std::tuple{
            MakeField("enabled", &B::enabled),
            MakeField("shadowCastingMode", &B::shadowCastingMode),
            MakeField("receiveShadows", &B::receiveShadows),
            MakeField("motionVectorGenerationMode", &B::motionVectorGenerationMode),
            MakeField("lightProbeUsage", &B::lightProbeUsage),
            MakeField("reflectionProbeUsage", &B::reflectionProbeUsage),
            MakeField("renderingLayerMask", &B::renderingLayerMask),
            MakeField("rendererPriority", &B::rendererPriority),
            MakeField("sortingLayerName", &B::sortingLayerName),
            MakeField("sortingLayerID", &B::sortingLayerID),
            MakeField("sortingOrder", &B::sortingOrder),
            MakeField("allowOcclusionWhenDynamic", &B::allowOcclusionWhenDynamic),
            MakeField("lightProbeProxyVolumeOverridePath", &B::lightProbeProxyVolumeOverridePath),
            MakeField("probeAnchor", &B::probeAnchor),
            MakeField("lightmapIndex", &B::lightmapIndex),
            MakeField("realtimeLightmapIndex", &B::realtimeLightmapIndex),
            MakeField("lightmapScaleOffset", &B::lightmapScaleOffset),
            MakeField("realtimeLightmapScaleOffset", &B::realtimeLightmapScaleOffset),
            MakeField("sharedMaterialPath", &B::sharedMaterialPath),
            MakeField("tag", &B::tag)};
    }
    // Split off so that a renderer kind can leave the name out: the sprite, trail and particle
    // records append it, the mesh renderer does not. It is a tuple of one, ready for tuple_cat.
    static constexpr auto NameField() { return std::tuple{MakeField("name", &B::name)}; }
};

// Holds no renderer settings, only the mesh path with tag and name, and so does not derive from
// RendererRecord.
struct MeshFilterRecord {
    std::string sharedMeshPath;
    std::string tag;
    std::string name;

    using R = MeshFilterRecord;
    static constexpr auto Fields() {
        return std::tuple{MakeField("sharedMeshPath", &R::sharedMeshPath), MakeField("tag", &R::tag),
                          MakeField("name", &R::name)};
    }
};

// The renderer set without `name`.
struct MeshRendererRecord : RendererRecord {
    // The only entry this kind adds to the shared renderer set.
    std::string additionalVertexStreamsPath;

    static constexpr auto Fields() {
        // NameField() is left out on purpose of the format: the inherited name member still
        // exists, but is not in the table and stays empty when the record is filled through it.
        return std::tuple_cat(std::tuple{MakeField("additionalVertexStreamsPath",
                                                   &MeshRendererRecord::additionalVertexStreamsPath)},
                              RendererFieldSet());
    }
};

// Stands apart from the renderer records and repeats enabled, tag and name itself, so a change to
// the shared renderer set does not reach lights.
struct LightRecord {
    Engine::LightType type = Engine::LightType::Directional;
    float spotAngle = 30.0f;
    // Smaller than the default spotAngle of 30, so the inner cone lies within the outer one.
    // Nothing here enforces that for stored values.
    float innerSpotAngle = 21.8f;
    Engine::Color color = Engine::Color::White();
    float colorTemperature = 6570.0f;
    float intensity = 1.0f;
    float bounceIntensity = 1.0f;
    // A switch with its value: the sphere is stored whether or not the switch is on, so a false
    // flag does not mean the vector is empty. The shadow matrix below follows the same pattern.
    bool useBoundingSphereOverride = false;
    Engine::Vector4 boundingSphereOverride;
    // Negative like shadowResolution below, where 0 or more would be a real setting; -1 stands for
    // no explicit choice.
    int32_t shadowCustomResolution = -1;
    float shadowBias = 0.05f;
    float shadowNormalBias = 0.4f;
    float shadowNearPlane = 0.2f;
    bool useShadowMatrixOverride = false;
    Engine::Matrix4x4 shadowMatrixOverride;
    float range = 10.0f;
    std::string flarePath;  // flares are not drawn; kept for round trips
    // All 32 bits set, so by default no layer is excluded. The rendering layer mask below starts
    // with bit 0 alone.
    uint32_t cullingMask = 0xFFFFFFFFu;
    uint32_t renderingLayerMask = 1;
    int32_t lightShadowCasterMode = 0;
    Engine::LightShadows shadows = Engine::LightShadows::None;
    float shadowStrength = 1.0f;
    int32_t shadowResolution = -1;
    // Starts empty, so code that reads a distance by layer has to check the length first.
    std::vector<float> layerShadowCullDistances;
    float cookieSize = 10.0f;
    std::string cookiePath;
    int32_t renderMode = 0;
    bool enabled = true;
    std::string tag;
    std::string name;

    using L = LightRecord;
    static constexpr auto Fields() {
        // Every member of the struct has an entry here, in the order of declaration. Keeping that
        // order makes a forgotten field easy to spot.
        return std::tuple{MakeField("type", &L::type),
                          MakeField("spotAngle", &L::spotAngle),
                          MakeField("innerSpotAngle", &L::innerSpotAngle),
                          MakeField("color", &L::color),
                          MakeField("colorTemperature", &L::colorTemperature),
                          MakeField("intensity", &L::intensity),
                          MakeField("bounceIntensity", &L::bounceIntensity),
                          MakeField("useBoundingSphereOverride", &L::useBoundingSphereOverride),
                          MakeField("boundingSphereOverride", &L::boundingSphereOverride),
                          MakeField("shadowCustomResolution", &L::shadowCustomResolution),
                          MakeField("shadowBias", &L::shadowBias),
                          MakeField("shadowNormalBias", &L::shadowNormalBias),
                          MakeField("shadowNearPlane", &L::shadowNearPlane),
                          MakeField("useShadowMatrixOverride", &L::useShadowMatrixOverride),
                          MakeField("shadowMatrixOverride", &L::shadowMatrixOverride),
                          MakeField("range", &L::range),
                          MakeField("flarePath", &L::flarePath),
                          MakeField("cullingMask", &L::cullingMask),
                          MakeField("renderingLayerMask", &L::renderingLayerMask),
                          MakeField("lightShadowCasterMode", &L::lightShadowCasterMode),
                          MakeField("shadows", &L::shadows),
                          MakeField("shadowStrength", &L::shadowStrength),
                          MakeField("shadowResolution", &L::shadowResolution),
                          MakeField("layerShadowCullDistances", &L::layerShadowCullDistances),
                          MakeField("cookieSize", &L::cookieSize),
                          MakeField("cookiePath", &L::cookiePath),
                          MakeField("renderMode", &L::renderMode),
                          MakeField("enabled", &L::enabled),
                          MakeField("tag", &L::tag),
                          MakeField("name", &L::name)};
    }
};

// Adds the sprite's own look to the renderer set. The sprite is stored as a path and becomes a
// pointer in the serializer's Load.
struct SpriteRendererRecord : RendererRecord {
    std::string spritePath;
    // Cast to the engine's sprite draw mode when applied, so the number must match that
    // enumeration's values.
    int32_t drawMode = 0;
    Engine::Vector2 size{1, 1};
    float adaptiveModeThreshold = 0.5f;
    int32_t tileMode = 0;
    // White as a tint leaves the sprite's own colours unchanged.
    Engine::Color color = Engine::Color::White();
    int32_t maskInteraction = 0;
    bool flipX = false;
    bool flipY = false;
    int32_t spriteSortPoint = 0;

    using S = SpriteRendererRecord;
    static constexpr auto Fields() {
        // The order is own entries, shared renderer entries, then the name; the trail and particle
        // renderer records are put together the same way.
        return std::tuple_cat(
            std::tuple{MakeField("spritePath", &S::spritePath), MakeField("drawMode", &S::drawMode),
                       MakeField("size", &S::size),
                       MakeField("adaptiveModeThreshold", &S::adaptiveModeThreshold),
                       MakeField("tileMode", &S::tileMode), MakeField("color", &S::color),
                       MakeField("maskInteraction", &S::maskInteraction), MakeField("flipX", &S::flipX),
                       MakeField("flipY", &S::flipY), MakeField("spriteSortPoint", &S::spriteSortPoint)},
            RendererFieldSet(), NameField());
    }
};

// Width curves and colour gradients are stored by the authoring side but the engine's trail
// fades linearly from the start to the end values, so those two members are not read.
struct TrailRendererRecord : RendererRecord {
    float time = 0.5f;
    float startWidth = 0.2f;
    // Together with startWidth this makes the trail taper to a point. As the fade is linear, the
    // default width halfway along is (0.2 + 0.0) / 2 = 0.1, before the multiplier of 1.
    float endWidth = 0.0f;
    float widthMultiplier = 1.0f;
    bool autodestruct = false;
    bool emitting = true;
    int32_t numCornerVertices = 0;
    int32_t numCapVertices = 0;
    float minVertexDistance = 0.1f;
    Engine::Color startColor = Engine::Color::White();
    // White with zero alpha, so the default trail fades out without changing hue.
    Engine::Color endColor{1, 1, 1, 0};
    float shadowBias = 0.0f;
    bool generateLightingData = false;
    int32_t textureMode = 0;
    int32_t alignment = 0;

    using T = TrailRendererRecord;
    static constexpr auto Fields() {
        // The curve and gradient have no entry here, so what a record carries of the trail's shape
        // is the pair of end values for width and for colour.
        return std::tuple_cat(
            std::tuple{MakeField("time", &T::time), MakeField("startWidth", &T::startWidth),
                       MakeField("endWidth", &T::endWidth), MakeField("widthMultiplier", &T::widthMultiplier),
                       MakeField("autodestruct", &T::autodestruct), MakeField("emitting", &T::emitting),
                       MakeField("numCornerVertices", &T::numCornerVertices),
                       MakeField("numCapVertices", &T::numCapVertices),
                       MakeField("minVertexDistance", &T::minVertexDistance),
                       MakeField("startColor", &T::startColor), MakeField("endColor", &T::endColor),
                       MakeField("shadowBias", &T::shadowBias),
                       MakeField("generateLightingData", &T::generateLightingData),
                       MakeField("textureMode", &T::textureMode), MakeField("alignment", &T::alignment)},
            RendererFieldSet(), NameField());
    }
};

// Covers only how particles are drawn. The playback time and seed are in ParticleSystemRecord,
// which belongs to a separate component.
struct ParticleSystemRendererRecord : RendererRecord {
    int32_t alignment = 0;
    // Cast to the engine's particle render mode when applied; alignment and sortMode are assigned
    // without a cast.
    int32_t renderMode = 0;
    int32_t sortMode = 0;
    float lengthScale = 2.0f;
    float velocityScale = 0.0f;
    float cameraVelocityScale = 0.0f;
    float normalDirection = 1.0f;
    float shadowBias = 0.0f;
    float sortingFudge = 0.0f;
    // Lower and upper bound of one range, stored as independent numbers: the record does not check
    // that the minimum stays below the maximum.
    float minParticleSize = 0.0f;
    float maxParticleSize = 0.5f;
    // Pivot and flip carry no initialiser, so their defaults are those of Vector3 itself.
    Engine::Vector3 pivot;
    Engine::Vector3 flip;
    int32_t maskInteraction = 0;
    // A second material beside the inherited sharedMaterialPath, loaded by the particle renderer's
    // own Load.
    std::string trailMaterialPath;
    bool enableGPUInstancing = false;
    bool allowRoll = true;

    using P = ParticleSystemRendererRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(
            std::tuple{MakeField("alignment", &P::alignment), MakeField("renderMode", &P::renderMode),
                       MakeField("sortMode", &P::sortMode), MakeField("lengthScale", &P::lengthScale),
                       MakeField("velocityScale", &P::velocityScale),
                       MakeField("cameraVelocityScale", &P::cameraVelocityScale),
                       MakeField("normalDirection", &P::normalDirection),
                       MakeField("shadowBias", &P::shadowBias), MakeField("sortingFudge", &P::sortingFudge),
                       MakeField("minParticleSize", &P::minParticleSize),
                       MakeField("maxParticleSize", &P::maxParticleSize), MakeField("pivot", &P::pivot),
                       MakeField("flip", &P::flip), MakeField("maskInteraction", &P::maskInteraction),
                       MakeField("trailMaterialPath", &P::trailMaterialPath),
                       MakeField("enableGPUInstancing", &P::enableGPUInstancing),
                       MakeField("allowRoll", &P::allowRoll)},
            RendererFieldSet(), NameField());
    }
};

// Holds just the playback state, with no emission or shape settings, so applying it leaves the
// rest of a particle system as it was.
struct ParticleSystemRecord {
    float time = 0.0f;
    // Stored even while useAutoRandomSeed is true, and both are written to the system. Unsigned,
    // so the full 32-bit range survives storage.
    uint32_t randomSeed = 0;
    bool useAutoRandomSeed = true;
    std::string tag;
    std::string name;

    using P = ParticleSystemRecord;
    static constexpr auto Fields() {
        return std::tuple{MakeField("time", &P::time), MakeField("randomSeed", &P::randomSeed),
                          MakeField("useAutoRandomSeed", &P::useAutoRandomSeed), MakeField("tag", &P::tag),
                          MakeField("name", &P::name)};
    }
};

// Not a renderer record: it has no material or sorting fields, only the text, its layout and the
// object's tag and name.
struct TextMeshRecord {
    std::string text;
    // May be empty, in which case no font is looked up and the component keeps its own. Otherwise
    // the last segment is tried as a registered name before the whole path is tried as a resource.
    std::string fontPath;
    int32_t fontSize = 0;
    int32_t fontStyle = 0;
    float offsetZ = 0.0f;
    int32_t alignment = 0;
    // Cast to the engine's text anchor when applied, while alignment and fontStyle are assigned as
    // they are.
    int32_t anchor = 0;
    float characterSize = 1.0f;
    float lineSpacing = 1.0f;
    float tabSize = 4.0f;
    bool richText = false;
    Engine::Color color = Engine::Color::White();
    std::string tag;
    std::string name;

    using T = TextMeshRecord;
    static constexpr auto Fields() {
        // Complete in itself, with tag and name listed directly, because there is no shared base
        // whose entries could be appended.
        return std::tuple{MakeField("text", &T::text),
                          MakeField("fontPath", &T::fontPath),
                          MakeField("fontSize", &T::fontSize),
                          MakeField("fontStyle", &T::fontStyle),
                          MakeField("offsetZ", &T::offsetZ),
                          MakeField("alignment", &T::alignment),
                          MakeField("anchor", &T::anchor),
                          MakeField("characterSize", &T::characterSize),
                          MakeField("lineSpacing", &T::lineSpacing),
                          MakeField("tabSize", &T::tabSize),
                          MakeField("richText", &T::richText),
                          MakeField("color", &T::color),
                          MakeField("tag", &T::tag),
                          MakeField("name", &T::name)};
    }
};

}  // namespace Tolvar
