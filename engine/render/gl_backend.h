#pragma once
// The GL side of the renderer: GPU caches for meshes and textures, the frame targets, the shadow
// map and the passes. Internal to engine/render; everything else talks to RenderSystem.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/draw_list_2d.h"
#include "engine/core/mesh.h"
#include "engine/core/scene.h"
#include "engine/render/render_system.h"

namespace Engine {

class Camera;
class Material;
class MaterialPropertyBlock;
class Renderer;
class RenderTexture;

// Binds the Vertex layout to attribute slots 0..3 of the bound vertex array.
void GlSetupVertexLayout();

class GlBackend {
public:
    GlBackend();
    ~GlBackend();
    bool Initialize(std::string& error);
    void RenderFrame(Scene& scene, const DrawList2D* overlay, int width, int height, RenderStats& stats);
    void Present(int windowWidth, int windowHeight);
    bool Capture(Texture& out) const;
    void Finish() const;
    bool ReadRenderTexture(const RenderTexture& target, Texture& out);
    void Release(RenderTexture& target);

    struct Vertex {
        Vector3 position;
        Vector3 normal;
        Vector2 uv;
        uint32_t color;
    };

private:
    struct GpuMesh {
        uint32_t vao = 0, vbo = 0, ibo = 0;
        uint32_t version = 0;
        uint32_t lastFrame = 0;
        size_t vertexCount = 0, subMeshCount = 0;
        const void* vertexData = nullptr;
        std::vector<uint32_t> firstIndex, indexCount;
    };
    struct GpuTexture {
        uint32_t id = 0;
        uint32_t version = 0;
        uint32_t lastFrame = 0;
        const void* pixelData = nullptr;
        bool external = false;  // a render texture's target, owned by the RenderTexture
    };
    struct LitProgram {
        uint32_t id = 0;
        int model, normalMatrix, viewProj, shadowMatrix, baseMapST, worldBend, cameraPos;
        int baseColor, finalColor, baseMap, hasBaseMap, lit, receiveShadows;
        int ambientSky, ambientEquator, ambientGround, sunDirection, sunColor;
        int lightCount, lightPosRange, lightColor, lightSpot, lightCone;
        int fog, fogColor, rectFogColor, shadowMap, shadowParams;
    };
    struct Item {
        const Renderer* renderer;
        const Material* material;
        const GpuMesh* mesh;  // nullptr: dynamic geometry range
        uint32_t first, count;
        const Matrix4x4* model;
        float distance;
        uint64_t key;
        const Texture* texture;  // replaces the material's _BaseMap (sprites)
    };
    struct Target {
        uint32_t fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0, samples = 0;
    };

    GpuMesh& Upload(const Mesh& mesh);
    uint32_t TextureId(const Texture* texture);
    void EnsureTarget(Target& t, int w, int h, int samples, bool colorTexture);
    void EnsureShadowMap(int size);
    void SweepCaches();
    void EnsureRenderTexture(RenderTexture& rt);
    void CollectItems(Scene& scene, const Camera& camera, const Matrix4x4& viewProj, Vector3 cameraPos);
    void BuildDynamic(const Renderer& r, const Camera& camera, Vector3 cameraPos);
    void RenderShadowMap(Scene& scene, const Camera& main, RenderStats& stats);
    void RenderCamera(Scene& scene, const Camera& camera, int targetW, int targetH, uint32_t fbo,
                      RenderStats& stats);
    void SetCommonUniforms(const Camera& camera, const Matrix4x4& viewProj, Vector3 cameraPos);
    void ApplyMaterial(const Material& m, const Renderer* r, int slot, bool cullFaces,
                       const Texture* mainTexture);
    void DrawItem(const Item& item, RenderStats& stats);
    void DrawOverlay(const DrawList2D& list, int width, int height, RenderStats& stats);

    LitProgram lit{};
    uint32_t depthProgram = 0;
    int depthModel = -1, depthViewProj = -1, depthBend = -1, depthCameraPos = -1;
    uint32_t overlayProgram = 0;
    int overlayScreen = -1, overlayMode = -1, overlayTexture = -1;
    uint32_t overlayVao = 0, overlayVbo = 0, overlayIbo = 0;
    uint32_t dynamicVao = 0, dynamicVbo = 0, dynamicIbo = 0;
    size_t dynamicVboCapacity = 0, dynamicIboCapacity = 0;
    uint32_t whiteTexture = 0;

    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<const Texture*, GpuTexture> textures;
    std::vector<Item> items;
    std::vector<Vertex> dynamicVertices;
    std::vector<uint32_t> dynamicIndices;
    std::vector<const Camera*> cameras;
    std::vector<Matrix4x4> dynamicModels;

    Target sceneTarget, finalTarget, resolveTarget;
    uint32_t frameIndex = 0;
    uint32_t shadowFbo = 0, shadowTexture = 0;
    int shadowSize = 0;
    bool shadowActive = false;
    Matrix4x4 shadowMatrix;
    Vector3 sunDirection{0, 1, 0};
    Color sunColor = Color::Black();
    float shadowStrength = 1.0f;
    int frameWidth = 0, frameHeight = 0;
    Material* defaultMaterial = nullptr;
    Material* defaultParticleMaterial = nullptr;
    Material* defaultSpriteMaterial = nullptr;
    std::unique_ptr<Texture> particleTexture;
};

}  // namespace Engine
