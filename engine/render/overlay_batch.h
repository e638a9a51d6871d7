#pragma once
// The interface overlay's commands regrouped into as few draws as the picture allows: a command
// may move before earlier ones it does not overlap, so panels, icons and texts of one texture
// across a screen are one draw each, while anything drawn over another stays over it.
#include <cstdint>
#include <vector>

#include "engine/core/draw_list_2d.h"

namespace Engine {

struct OverlayDraw {
    const Texture* texture = nullptr;
    bool alphaTexture = false;
    bool clip = false;
    Rect clipRect;
    uint32_t firstIndex = 0, indexCount = 0;  // into OverlayBatch::indices
};

struct OverlayBatch {
    std::vector<uint32_t> indices;
    std::vector<OverlayDraw> draws;

    // Lists longer than `maxCommands` keep their order (the overlap test is quadratic).
    void Build(const DrawList2D& list, size_t maxCommands = 256);
    void Reserve(size_t commands, size_t indexCount);

private:
    struct Entry {
        Rect box;
        uint32_t command;
        uint32_t level;
        uint32_t group;  // first command of its texture and clip at its level
    };
    std::vector<Entry> entries;
    std::vector<uint32_t> order;
};

}  // namespace Engine
