#pragma once
// Serializers of the sprite, trail and particle renderers, the particle system and 3D text.
#include <string>

#include "framework/serialization/serializers/renderer_serializers.h"

namespace Engine {
class Sprite;
class Font;
}  // namespace Engine

namespace Tolvar {

class SpriteRendererSerializer : public SerializerOf<SpriteRendererSerializer, RendererSerializerBase> {
public:
    std::string spritePath;
    Engine::Sprite* sprite = nullptr;
    int32_t drawMode = 0;
    Engine::Vector2 size{1, 1};
    float adaptiveModeThreshold = 0.5f;
    int32_t tileMode = 0;
    Engine::Color color = Engine::Color::White();
    int32_t maskInteraction = 0;
    bool flipX = false;
    bool flipY = false;
    int32_t spriteSortPoint = 0;

    using S = SpriteRendererSerializer;
    static constexpr auto Fields() {
        return std::tuple_cat(
            std::tuple{MakeField("spritePath", &S::spritePath), MakeField("drawMode", &S::drawMode),
                       MakeField("size", &S::size),
                       MakeField("adaptiveModeThreshold", &S::adaptiveModeThreshold),
                       MakeField("tileMode", &S::tileMode), MakeField("color", &S::color),
                       MakeField("maskInteraction", &S::maskInteraction), MakeField("flipX", &S::flipX),
                       MakeField("flipY", &S::flipY), MakeField("spriteSortPoint", &S::spriteSortPoint)},
            RendererFieldSet(), NameField());
    }
    void Load() override;
    void Unload() override;
    void Deserialize(Engine::Component& component) override;
};

// Width curves and colour gradients are stored by the authoring side but the engine's trail
// fades linearly from the start to the end values, so those two members are not read.
class TrailRendererSerializer : public SerializerOf<TrailRendererSerializer, RendererSerializerBase> {
public:
    float time = 0.5f;
    float startWidth = 0.2f;
    float endWidth = 0.0f;
    float widthMultiplier = 1.0f;
    bool autodestruct = false;
    bool emitting = true;
    int32_t numCornerVertices = 0;
    int32_t numCapVertices = 0;
    float minVertexDistance = 0.1f;
    Engine::Color startColor = Engine::Color::White();
    Engine::Color endColor{1, 1, 1, 0};
    float shadowBias = 0.0f;
    bool generateLightingData = false;
    int32_t textureMode = 0;
    int32_t alignment = 0;

    using T = TrailRendererSerializer;
    static constexpr auto Fields() {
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
    // Writes the values, then clears the property block of every material slot.
    void Deserialize(Engine::Component& component) override;
};

class ParticleSystemRendererSerializer
    : public SerializerOf<ParticleSystemRendererSerializer, RendererSerializerBase> {
public:
    int32_t alignment = 0;
    int32_t renderMode = 0;
    int32_t sortMode = 0;
    float lengthScale = 2.0f;
    float velocityScale = 0.0f;
    float cameraVelocityScale = 0.0f;
    float normalDirection = 1.0f;
    float shadowBias = 0.0f;
    float sortingFudge = 0.0f;
    float minParticleSize = 0.0f;
    float maxParticleSize = 0.5f;
    Engine::Vector3 pivot;
    Engine::Vector3 flip;
    int32_t maskInteraction = 0;
    std::string trailMaterialPath;
    Engine::Material* trailMaterial = nullptr;
    bool enableGPUInstancing = false;
    bool allowRoll = true;

    using P = ParticleSystemRendererSerializer;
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
    void Load() override;
    void Unload() override;
    void Deserialize(Engine::Component& component) override;
};

class ParticleSystemSerializer : public SerializerOf<ParticleSystemSerializer> {
public:
    float time = 0.0f;
    uint32_t randomSeed = 0;
    bool useAutoRandomSeed = true;
    std::string tag;
    std::string name;
    static constexpr auto Fields() {
        return std::tuple{MakeField("time", &ParticleSystemSerializer::time),
                          MakeField("randomSeed", &ParticleSystemSerializer::randomSeed),
                          MakeField("useAutoRandomSeed", &ParticleSystemSerializer::useAutoRandomSeed),
                          MakeField("tag", &ParticleSystemSerializer::tag),
                          MakeField("name", &ParticleSystemSerializer::name)};
    }
    void Deserialize(Engine::Component& component) override;
};

class TextMeshSerializer : public SerializerOf<TextMeshSerializer> {
public:
    std::string text;
    std::string fontPath;
    Engine::Font* font = nullptr;
    int32_t fontSize = 0;
    int32_t fontStyle = 0;
    float offsetZ = 0.0f;
    int32_t alignment = 0;
    int32_t anchor = 0;
    float characterSize = 1.0f;
    float lineSpacing = 1.0f;
    float tabSize = 4.0f;
    bool richText = false;
    Engine::Color color = Engine::Color::White();
    std::string tag;
    std::string name;

    using T = TextMeshSerializer;
    static constexpr auto Fields() {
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
    // Fonts are registered by name: the last segment of the path ("Fonts/DejaVuSans" -> "DejaVuSans").
    void Load() override;
    void Unload() override { font = nullptr; }
    void Deserialize(Engine::Component& component) override;
};

}  // namespace Tolvar
