// The overlay's regrouping: commands of one texture merge across the screen, and whatever is drawn
// over something else is still drawn after it.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/overlay_batch.h"

namespace Engine {
namespace {

struct Quad {
    const Texture* texture;
    float x, y, size;
};

DrawList2D ListOf(const std::vector<Quad>& quads) {
    DrawList2D list;
    const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const Quad& q : quads) {
        const Vector2 c[4] = {
            {q.x, q.y}, {q.x + q.size, q.y}, {q.x + q.size, q.y + q.size}, {q.x, q.y + q.size}};
        list.AddQuad(c, uvs, 0xFFFFFFFFu, q.texture);
    }
    return list;
}

// The order the quads are drawn in after regrouping, as their indices in the list ("0 2 | 1 3":
// two draws).
std::string DrawOrder(const OverlayBatch& batch) {
    std::string out;
    for (const OverlayDraw& d : batch.draws) {
        if (!out.empty())
            out += "| ";
        for (uint32_t i = d.firstIndex; i < d.firstIndex + d.indexCount; i += 6)
            out += std::to_string(batch.indices[i] / 4) + " ";
    }
    return out;
}

TEST(OverlayBatch, MergesWhatDoesNotOverlapAndKeepsWhatIsDrawnOver) {
    Texture panel, font;
    const struct {
        const char* what;
        std::vector<Quad> quads;
        const char* order;
    } cases[] = {
        {"two panels with a text each",
         {{&panel, 0, 0, 10}, {&font, 2, 2, 4}, {&panel, 20, 0, 10}, {&font, 22, 2, 4}},
         "0 2 | 1 3 "},
        {"a panel over the first text",
         {{&panel, 0, 0, 10}, {&font, 2, 2, 4}, {&panel, 3, 3, 10}, {&font, 22, 2, 4}},
         "0 | 1 3 | 2 "},
        {"one texture overlapping itself keeps its order",
         {{&panel, 0, 0, 10}, {&panel, 5, 5, 10}, {&font, 50, 50, 4}},
         "0 1 | 2 "},
        {"text over text of another texture",
         {{&font, 0, 0, 10}, {&panel, 2, 2, 4}, {&font, 3, 3, 4}},
         "0 | 1 | 2 "},
        {"edges that only touch do not overlap",
         {{&panel, 0, 0, 10}, {&font, 10, 0, 10}, {&panel, 20, 0, 10}},
         "0 2 | 1 "},
    };
    OverlayBatch batch;
    for (const auto& c : cases) {
        const DrawList2D list = ListOf(c.quads);
        batch.Build(list);
        EXPECT_EQ(DrawOrder(batch), c.order) << c.what;
        EXPECT_EQ(batch.indices.size(), list.indices.size()) << c.what;
    }
    // Past the limit the list is drawn as it came.
    const DrawList2D list = ListOf(cases[0].quads);
    batch.Build(list, 2);
    EXPECT_EQ(DrawOrder(batch), "0 | 1 | 2 | 3 ");
}

TEST(OverlayBatch, ClipRectsAreStateAndBoundTheBox) {
    Texture panel;
    DrawList2D list;
    const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const Vector2 wide[4] = {{0, 0}, {100, 0}, {100, 10}, {0, 10}};
    const Vector2 right[4] = {{60, 0}, {70, 0}, {70, 10}, {60, 10}};
    const Rect left{0, 0, 50, 10};
    list.AddQuad(wide, uvs, 0xFFFFFFFFu, &panel, false, &left);  // clipped to the left half
    list.AddQuad(right, uvs, 0xFFFFFFFFu, nullptr, false, nullptr);
    list.AddQuad(right, uvs, 0xFFFFFFFFu, &panel, false, &left);
    OverlayBatch batch;
    batch.Build(list);
    // The clipped quads merge: the unclipped one overlaps only the first quad's unclipped box.
    ASSERT_EQ(batch.draws.size(), 2u);
    EXPECT_TRUE(batch.draws[0].clip);
    EXPECT_EQ(DrawOrder(batch), "0 2 | 1 ");
}

}  // namespace
}  // namespace Engine
