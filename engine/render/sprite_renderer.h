#pragma once
// A sprite drawn as a quad in the object's XY plane (pixelsPerUnit sets its world size).
#include "engine/core/texture.h"
#include "engine/render/renderer.h"

namespace Engine {

enum class SpriteDrawMode : int { Simple = 0, Sliced = 1, Tiled = 2 };

class SpriteRenderer : public Renderer {
public:
    SpriteRenderer() { drawKind = RendererKind::Sprite; }
    Sprite* sprite = nullptr;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vector2 size{1, 1};
    float adaptiveModeThreshold = 0.5f;
    int tileMode = 0;
    int maskInteraction = 0;
    int spriteSortPoint = 0;

    // Local-space corners (bottom-left, bottom-right, top-right, top-left) and their UVs.
    void GetQuad(Vector3 corners[4], Vector2 uvs[4]) const;
};

}  // namespace Engine
