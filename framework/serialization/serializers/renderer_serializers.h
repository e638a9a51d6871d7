#pragma once
// Serializers of the mesh holder, the mesh renderer and the light; their stored fields are the
// records of renderer_records.h.
#include <string>

#include "framework/serialization/base_serializer.h"
#include "framework/serialization/serializers/renderer_records.h"

namespace Engine {
class Renderer;
class Material;
class Mesh;
}  // namespace Engine

namespace Tolvar {

Engine::Material* LoadMaterial(const std::string& path);
void ApplyRendererSet(Engine::Renderer& r, const RendererRecord& values, Engine::Material* material);

// The renderer set's loaded material and its write, shared by every renderer kind.
template <class TRecord>
class RendererSerializerOf : public RecordSerializer<TRecord> {
public:
    Engine::Material* sharedMaterial = nullptr;

    void Load() override { sharedMaterial = LoadMaterial(this->sharedMaterialPath); }
    void Unload() override { sharedMaterial = nullptr; }

protected:
    void ApplyRenderer(Engine::Renderer& r) const { ApplyRendererSet(r, *this, sharedMaterial); }
};

class MeshFilterSerializer : public RecordSerializer<MeshFilterRecord> {
public:
    Engine::Mesh* sharedMesh = nullptr;

    void Load() override;
    void Unload() override;
    void Deserialize(Engine::Component& component) override;
};

class MeshRendererSerializer : public RendererSerializerOf<MeshRendererRecord> {
public:
    Engine::Mesh* additionalVertexStreams = nullptr;

    void Load() override;
    void Unload() override;
    // Writes the values, then clears the renderer's and every material slot's overrides.
    void Deserialize(Engine::Component& component) override;
};

class LightSerializer : public RecordSerializer<LightRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

}  // namespace Tolvar
