#include "engine/render/overlay_batch.h"

#include <algorithm>
#include <cstdint>

namespace Engine {

namespace {

bool SameState(const DrawCommand2D& a, const DrawCommand2D& b) {
    return a.texture == b.texture && a.alphaTexture == b.alphaTexture && a.clip == b.clip &&
           (!a.clip || a.clipRect == b.clipRect);
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

Rect BoxOf(const DrawList2D& list, const DrawCommand2D& c) {
    Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (uint32_t i = c.firstIndex; i < c.firstIndex + c.indexCount; ++i) {
        const Vector2 p = list.vertices[list.indices[i]].position;
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    if (c.clip) {
        lo = {std::max(lo.x, c.clipRect.x), std::max(lo.y, c.clipRect.y)};
        hi = {std::min(hi.x, c.clipRect.x + c.clipRect.width),
              std::min(hi.y, c.clipRect.y + c.clipRect.height)};
    }
    return {lo.x, lo.y, std::max(0.0f, hi.x - lo.x), std::max(0.0f, hi.y - lo.y)};
}

}  // namespace

void OverlayBatch::Reserve(size_t commands, size_t indexCount) {
    indices.reserve(indexCount);
    draws.reserve(commands);
    entries.reserve(commands);
    order.reserve(commands);
}

void OverlayBatch::Build(const DrawList2D& list, size_t maxCommands) {
    indices.clear();
    draws.clear();
    entries.clear();
    order.clear();
    const bool regroup = list.commands.size() <= maxCommands;
    // A command's level is at least one above every earlier command of another state it overlaps
    // (and at least that of one of its own state), so within a level no two commands of different
    // states overlap and the states may be drawn in any order.
    for (uint32_t c = 0; c < list.commands.size(); ++c) {
        const DrawCommand2D& cmd = list.commands[c];
        if (cmd.indexCount == 0)
            continue;
        Entry e{BoxOf(list, cmd), c, 0, c};
        if (regroup) {
            for (const Entry& earlier : entries) {
                if (!Overlap(earlier.box, e.box))
                    continue;
                const bool same = SameState(list.commands[earlier.command], cmd);
                e.level = std::max(e.level, earlier.level + (same ? 0u : 1u));
            }
            // Any level from there up holds no other state it overlaps: it joins the lowest that
            // already draws its state.
            uint32_t best = UINT32_MAX;
            for (const Entry& earlier : entries)
                if (earlier.level >= e.level && earlier.level < best &&
                    SameState(list.commands[earlier.command], cmd)) {
                    best = earlier.level;
                    e.group = earlier.group;
                }
            if (best != UINT32_MAX)
                e.level = best;
        } else {
            e.level = static_cast<uint32_t>(entries.size());
        }
        order.push_back(static_cast<uint32_t>(entries.size()));
        entries.push_back(e);
    }
    // By level, then by the group's first command, then in the list's order.
    std::sort(order.begin(), order.end(), [this](uint32_t a, uint32_t b) {
        const Entry& x = entries[a];
        const Entry& y = entries[b];
        if (x.level != y.level)
            return x.level < y.level;
        if (x.group != y.group)
            return x.group < y.group;
        return x.command < y.command;
    });
    for (size_t k = 0; k < order.size(); ++k) {
        const Entry& e = entries[order[k]];
        const DrawCommand2D& cmd = list.commands[e.command];
        const bool joins =
            k > 0 && entries[order[k - 1]].level == e.level && entries[order[k - 1]].group == e.group;
        if (!joins)
            draws.push_back({cmd.texture, cmd.alphaTexture, cmd.clip, cmd.clipRect,
                             static_cast<uint32_t>(indices.size()), 0});
        indices.insert(indices.end(), list.indices.begin() + cmd.firstIndex,
                       list.indices.begin() + cmd.firstIndex + cmd.indexCount);
        draws.back().indexCount += cmd.indexCount;
    }
}

}  // namespace Engine
