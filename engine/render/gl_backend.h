#pragma once
// The GL side of the renderer: GPU caches for meshes and textures, the frame targets, the shadow
// map and the passes. Internal to engine/render; everything else talks to RenderSystem.
//
// A pass asks the render index what its frustum sees, turns each visible sub-mesh into an item,
// sorts opaque items by shader, material and mesh (transparent ones back to front), and draws
// every run of items sharing mesh, material and state as one instanced draw: model matrices go
// through a per-pass instance buffer, so the shaders take the model matrix as a vertex attribute
// and derive the normal matrix themselves. GL state and material uniforms are set only when they
// change between draws.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/draw_list_2d.h"
#include "engine/core/mesh.h"
#include "engine/core/scene.h"
#include "engine/render/frustum.h"
#include "engine/render/overlay_batch.h"
#include "engine/render/render_system.h"

namespace Engine {

class Camera;
class Material;
class MaterialPropertyBlock;
class Renderer;
class RenderTexture;
struct ShaderValues;
struct IndexEntry;

// Binds the Vertex layout to attribute slots 0..3 of the bound vertex array, and the per-instance
// model matrix to slots 4..7 and its base and final colours to 8 and 9 (pointed at the instance
// buffer before each draw).
void GlSetupVertexLayout();

// The shadow pass's slope-scaled depth offset for a light's bias (the warm-up draws with the
// default light's, as the offset is part of what the driver compiles).
inline float ShadowSlopeOffset(float shadowBias) {
    return 1.5f + shadowBias * 20.0f;
}
constexpr float ShadowConstantOffset = 4.0f;

class GlBackend {
public:
    GlBackend();
    ~GlBackend();
    bool Initialize(std::string& error);
    void RenderFrame(Scene& scene, const DrawList2D* overlay, int width, int height, RenderStats& stats);
    void DrawOverlay(const DrawList2D& list, int width, int height, RenderStats& stats);
    void Present(int windowWidth, int windowHeight);
    bool Capture(Texture& out) const;
    void Finish() const;
    bool ReadRenderTexture(const RenderTexture& target, Texture& out);
    void Release(RenderTexture& target);
    // Uploads now what the scene's live renderers draw, so the first frame does not.
    void Preload(Scene& scene);

    struct Vertex {
        Vector3 position;
        Vector3 normal;
        Vector2 uv;
        uint32_t color;
    };
    // What each instance of a draw brings: its pose and the colours its property blocks give, so
    // renderers told apart only by colour still share one draw.
    struct Instance {
        Matrix4x4 model;
        Color baseColor;
        Color finalColor;
    };

private:
    struct GpuMesh {
        uint32_t vao = 0, vbo = 0, ibo = 0;
        uint32_t version = 0;
        uint32_t lastFrame = 0;
        uint32_t id = 0;  // sort key part
        const Mesh* mesh = nullptr;
        // Edits that forgot Mesh::MarkChanged still show in the vertex storage.
        size_t vertexCount = 0, subMeshCount = 0;
        const void* vertexData = nullptr;
        std::vector<uint32_t> firstIndex, indexCount;
    };
    struct GpuTexture {
        uint32_t id = 0;
        uint32_t version = 0;
        uint32_t lastFrame = 0;
        const Texture* texture = nullptr;
        bool external = false;  // a render texture's target, owned by the RenderTexture
    };
    struct LitProgram {
        uint32_t id = 0;
        int viewProj, shadowMatrix, baseMapST, worldBend, cameraPos;
        int baseMap, hasBaseMap, lit, receiveShadows;
        int ambientSky, ambientEquator, ambientGround, sunDirection, sunColor;
        int lightCount, lightPosRange, lightColor, lightSpot, lightCone;
        int fog, fogColor, rectFogColor, shadowMap, shadowParams;
    };
    struct Item {
        uint64_t key;
        float distance;
        const Renderer* renderer;
        const Material* material;
        const GpuMesh* mesh;  // nullptr: dynamic geometry range
        uint32_t first, count;
        const Matrix4x4* model;  // nullptr: identity (dynamic geometry is in world space)
        const Texture* texture;  // replaces the material's _BaseMap (sprites)
        Color baseColor, finalColor;
        uint16_t slot;
        bool alone;  // has property blocks: drawn on its own
        bool transparent;
    };
    struct ShadowItem {
        uint64_t key;
        const GpuMesh* mesh;
        uint32_t first, count;
        const Matrix4x4* model;
        const Renderer* renderer;
        bool twoSided;  // faces turned away from the light cast as well
    };
    struct Target {
        uint32_t fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0, samples = 0;
    };
    // What the GL state is, so draws set only what differs.
    struct DrawState {
        uint32_t program = 0, vao = 0, texture = ~0u;
        int blend = -1, cull = -1, depthWrite = -1, lit = -1, receive = -1, hasBaseMap = -1;
        Vector4 baseMapST{-1, -1, -1, -1};
    };

    GpuMesh& Upload(const Mesh& mesh);
    uint32_t TextureId(const Texture* texture);
    void EnsureTarget(Target& t, int w, int h, int samples, bool colorTexture);
    void EnsureShadowMap(int size);
    void SweepCaches();
    void EnsureRenderTexture(RenderTexture& rt);
    static void OnAssetReleased(const Asset& asset, void* self);
    static void OnAssetPinned(const Asset& asset, void* self);
    void Forget(const Asset& asset);
    void UploadPinned();

    void CollectItems(Scene& scene, const Camera& camera, const Frustum& frustum, Vector3 cameraPos);
    void BuildDynamic(const IndexEntry& e, const Camera& camera, Vector3 cameraPos);
    void RenderShadowMap(Scene& scene, const Camera& main, RenderStats& stats);
    void RenderCamera(Scene& scene, const Camera& camera, int targetW, int targetH, uint32_t fbo,
                      RenderStats& stats);
    void SetCommonUniforms(const Camera& camera, const Matrix4x4& viewProj, Vector3 cameraPos);
    void ApplyMaterial(const Material& m, const Renderer* r, int slot, bool cullFaces,
                       const Texture* mainTexture);
    void DrawItems(RenderStats& stats);
    void UploadInstances();
    void BindGeometry(uint32_t vao, size_t firstInstance);
    void SetBlend(int mode);
    void SetCull(bool cull);
    void SetDepthWrite(bool write);
    bool WarmUpShaders(std::string& error);
    // Draws once with each state the passes use for the (sampler mode, blend) pairs in
    // `variants` (VariantBit) not yet drawn into a target of `samples` samples.
    void WarmVariants(int samples, uint32_t variants);
    static uint32_t SamplerModeOf(const Texture& texture);
    // Blend 0 opaque, 1 alpha, 2 additive (as SetBlend).
    static uint32_t VariantBit(uint32_t samplerMode, int blend);

    LitProgram lit{};
    uint32_t depthProgram = 0;
    int depthViewProj = -1, depthBend = -1, depthCameraPos = -1;
    uint32_t overlayProgram = 0;
    int overlayScreen = -1, overlayMode = -1, overlayTexture = -1;
    uint32_t overlayVao = 0, overlayVbo = 0, overlayIbo = 0;
    uint32_t dynamicVao = 0, dynamicVbo = 0, dynamicIbo = 0;
    size_t dynamicVboCapacity = 0, dynamicIboCapacity = 0;
    size_t overlayVboCapacity = 0, overlayIboCapacity = 0;
    uint32_t instanceVbo = 0;
    size_t instanceCapacity = 0;  // bytes
    uint32_t whiteTexture = 0;
    uint32_t noShadowTexture = 0;  // a 1x1 depth texture bound while there is no shadow map

    // Keyed as assets, so a release (seen from the asset's own destructor) finds its entry.
    std::unordered_map<const Asset*, GpuMesh> meshes;
    std::unordered_map<const Asset*, GpuTexture> textures;
    std::vector<Item> items;
    std::vector<ShadowItem> shadowItems;
    std::vector<int32_t> visible;
    std::vector<Instance> instances;
    // Draws of the pass: [first item, end item) drawn from instance `firstInstance` on.
    struct Draw {
        uint32_t begin, end;
        uint32_t firstInstance;
    };
    std::vector<Draw> draws;
    std::vector<Vertex> dynamicVertices;
    std::vector<uint32_t> dynamicIndices;
    std::vector<uint32_t> uploadIndices;
    std::vector<Vertex> uploadVertices;
    std::vector<const Camera*> cameras;
    OverlayBatch overlayBatch;
    std::vector<const Asset*> pinnedToUpload;  // pinned since the last frame, copied before it draws
    DrawState state;
    struct WarmedModes {
        int samples = -1;  // -1: a free slot
        uint32_t variants = 0;
    };
    WarmedModes warmed[4];
    int maxSamples = -1;
    uint32_t sceneVariants = 0;  // variants the drawn or preloaded textures and materials need

    Target sceneTarget, finalTarget, resolveTarget;
    uint32_t frameIndex = 0;
    uint32_t nextMeshId = 0;
    uint64_t meshUploads = 0, textureUploads = 0;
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

    // TOLVAR_DRAW_DUMP=N: the draws of the first frames above N colour plus shadow draws go to
    // stderr (what each draw holds), to find what breaks batching in a busy frame.
    int dumpAbove = -1;
    int dumpedFrames = 0;
    std::string dumpText;
    void DumpDraw(const char* pass, const Mesh* mesh, const Material* material, const Renderer* renderer,
                  uint32_t instances, bool alone);
};

}  // namespace Engine
