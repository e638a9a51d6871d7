#pragma once
// Screen-space triangles for the interface overlay. The interface module fills it each frame,
// the renderer draws it over the 3D view. Positions are pixels, origin bottom-left.
#include <cstdint>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/texture.h"

namespace Engine {

struct Vertex2D {
    Vector2 position;
    Vector2 uv;
    uint32_t color;  // RGBA8, r in the lowest byte
};

struct DrawCommand2D {
    const Texture* texture = nullptr;  // nullptr: plain colour only
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    bool clip = false;  // scissor to clipRect
    Rect clipRect;
    bool alphaTexture = false;  // texture holds coverage in alpha (font atlases)
};

struct DrawList2D {
    std::vector<Vertex2D> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawCommand2D> commands;

    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
    // A quad (corners bottom-left, bottom-right, top-right, top-left), textured or, with no
    // texture, plain colour. It merges into the previous command when texture and clip agree; a
    // plain quad carries PlainUv instead of texture coordinates, so it joins any command of its
    // clip and a textured quad may join a command of plain ones: an interface of panels and
    // text draws in a few commands, not one per change between them.
    static constexpr float PlainUv = -10000.0f;  // the shader draws vertex colour alone below -1000
    void AddQuad(const Vector2 corners[4], const Vector2 uvs[4], uint32_t color, const Texture* texture,
                 bool alphaTexture = false, const Rect* clipRect = nullptr);
};

}  // namespace Engine
