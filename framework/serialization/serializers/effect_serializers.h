#pragma once
// Serializers of the sprite, trail and particle renderers, the particle system and 3D text; their
// stored fields are the records of renderer_records.h.
#include "framework/serialization/serializers/renderer_serializers.h"

namespace Engine {
class Sprite;
class Font;
}  // namespace Engine

namespace Tolvar {

class SpriteRendererSerializer : public RendererSerializerOf<SpriteRendererRecord> {
public:
    Engine::Sprite* sprite = nullptr;

    void Load() override;
    void Unload() override;
    void Deserialize(Engine::Component& component) override;
};

class TrailRendererSerializer : public RendererSerializerOf<TrailRendererRecord> {
public:
    // Writes the values, then clears the property block of every material slot.
    void Deserialize(Engine::Component& component) override;
};

class ParticleSystemRendererSerializer : public RendererSerializerOf<ParticleSystemRendererRecord> {
public:
    Engine::Material* trailMaterial = nullptr;

    void Load() override;
    void Unload() override;
    void Deserialize(Engine::Component& component) override;
};

class ParticleSystemSerializer : public RecordSerializer<ParticleSystemRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class TextMeshSerializer : public RecordSerializer<TextMeshRecord> {
public:
    Engine::Font* font = nullptr;

    // Fonts are registered by name: the last segment of the path ("Fonts/DejaVuSans" -> "DejaVuSans").
    void Load() override;
    void Unload() override { font = nullptr; }
    void Deserialize(Engine::Component& component) override;
};

}  // namespace Tolvar
