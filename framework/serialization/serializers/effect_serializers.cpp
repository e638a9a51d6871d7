/*
 * Loads the assets behind sprites, particle trails and 3D text, and writes stored values into the
 * matching engine components. Load turns stored paths into pointers, Deserialize copies those
 * pointers and the plain fields, and Unload drops them again. The renderer kinds pass their common
 * part to ApplyRenderer and call the base Load and Unload from their own overrides. Every
 * Deserialize relies on the caller to supply a component of the right type, as the casts are
 * unchecked.
 */
#include "framework/serialization/serializers/effect_serializers.h"

#include "engine/core/texture.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/render/trail_renderer.h"
#include "engine/resources/resources.h"
#include "engine/text/font.h"
#include "engine/text/fonts.h"
#include "framework/serialization/serializers/serializer_assets.h"

namespace Tolvar {

void SpriteRendererSerializer::Load() {
    sprite = LoadAsset<Engine::Sprite>(spritePath);
    // The base must be called explicitly, because this override replaces it and the shared
    // renderer part would otherwise not be loaded.
    RendererSerializerOf::Load();
}

void SpriteRendererSerializer::Unload() {
    sprite = nullptr;
    RendererSerializerOf::Unload();
}

void SpriteRendererSerializer::Deserialize(Engine::Component& component) {
    auto& r = static_cast<Engine::SpriteRenderer&>(component);
    r.sprite = sprite;
    // The draw mode is a typed enumeration in the engine and needs the cast; the tile mode and
    // mask interaction are assigned without one.
    r.drawMode = static_cast<Engine::SpriteDrawMode>(drawMode);
    r.size = size;
    r.adaptiveModeThreshold = adaptiveModeThreshold;
    r.tileMode = tileMode;
    r.color = color;
    r.maskInteraction = maskInteraction;
    r.flipX = flipX;
    r.flipY = flipY;
    r.spriteSortPoint = spriteSortPoint;
    ApplyRenderer(r);
}

void TrailRendererSerializer::Deserialize(Engine::Component& component) {
    auto& t = static_cast<Engine::TrailRenderer&>(component);
    t.time = time;
    t.startWidth = startWidth;
    t.endWidth = endWidth;
    t.widthMultiplier = widthMultiplier;
    t.autodestruct = autodestruct;
    t.emitting = emitting;
    t.numCornerVertices = numCornerVertices;
    t.numCapVertices = numCapVertices;
    t.minVertexDistance = minVertexDistance;
    t.startColor = startColor;
    t.endColor = endColor;
    t.shadowBias = shadowBias;
    t.generateLightingData = generateLightingData;
    t.textureMode = textureMode;
    t.alignment = alignment;
    ApplyRenderer(t);
    // Stays after ApplyRenderer, so that no property block set up to this point, including during
    // the shared write, remains on the trail.
    t.ClearPropertyBlocks();
}

void ParticleSystemRendererSerializer::Load() {
    // Separate from the shared material path of the renderer set, so a particle renderer can refer
    // to two materials.
    trailMaterial = LoadAsset<Engine::Material>(trailMaterialPath);
    RendererSerializerOf::Load();
}

void ParticleSystemRendererSerializer::Unload() {
    trailMaterial = nullptr;
    RendererSerializerOf::Unload();
}

void ParticleSystemRendererSerializer::Deserialize(Engine::Component& component) {
    auto& r = static_cast<Engine::ParticleSystemRenderer&>(component);
    r.alignment = alignment;
    r.renderMode = static_cast<Engine::ParticleRenderMode>(renderMode);
    r.sortMode = sortMode;
    r.lengthScale = lengthScale;
    r.velocityScale = velocityScale;
    r.cameraVelocityScale = cameraVelocityScale;
    r.normalDirection = normalDirection;
    r.shadowBias = shadowBias;
    r.sortingFudge = sortingFudge;
    r.minParticleSize = minParticleSize;
    r.maxParticleSize = maxParticleSize;
    r.pivot = pivot;
    r.flip = flip;
    r.maskInteraction = maskInteraction;
    // Null when Load has not run or Unload has; the null then replaces whatever trail material the
    // renderer had.
    r.trailMaterial = trailMaterial;
    r.enableGPUInstancing = enableGPUInstancing;
    r.allowRoll = allowRoll;
    ApplyRenderer(r);
}

void ParticleSystemSerializer::Deserialize(Engine::Component& component) {
    auto& p = static_cast<Engine::ParticleSystem&>(component);
    // Time goes through a setter, while the seed values are plain members.
    p.SetTime(time);
    p.randomSeed = randomSeed;
    p.useAutoRandomSeed = useAutoRandomSeed;
    ApplyTagAndName(p.Object(), tag, name);
}

// Tries the registered fonts first, then the resource store under the full path. An empty path
// returns at once, without a warning, and leaves the font pointer as it was.
void TextMeshSerializer::Load() {
    if (fontPath.empty())
        return;
    const size_t slash = fontPath.find_last_of('/');
    // A path without a slash is used whole. With one, the name starts just after it: in
    // "Fonts/DejaVuSans" the slash is at index 5, so substr(6) gives "DejaVuSans".
    font = Engine::Fonts::Find(slash == std::string::npos ? fontPath : fontPath.substr(slash + 1));
    // Not registered by name: the resource store has it when the content ships it.
    if (!font && Engine::Resources::Exists(fontPath))
        font = Engine::Resources::Load<Engine::Font>(fontPath);
    // A missing font is not an error: the pointer stays null and Deserialize then leaves the
    // component's font alone.
    if (!font)
        Engine::Log::Warning("Font ", fontPath, " not found; the default font is used");
}

void TextMeshSerializer::Deserialize(Engine::Component& component) {
    auto& t = static_cast<Engine::TextMesh&>(component);
    t.text = text;
    // Unlike the sprite and trail material, a null font is not written, so the text keeps the font
    // it already has.
    if (font)
        t.font = font;
    t.fontSize = fontSize;
    t.fontStyle = fontStyle;
    t.offsetZ = offsetZ;
    t.alignment = alignment;
    t.anchor = static_cast<Engine::TextAnchor>(anchor);
    t.characterSize = characterSize;
    t.lineSpacing = lineSpacing;
    t.tabSize = tabSize;
    t.richText = richText;
    t.color = color;
    ApplyTagAndName(t.Object(), tag, name);
}

}  // namespace Tolvar
