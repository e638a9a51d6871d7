#include <algorithm>
#include <cmath>

#include "tools/content/piece_recipes.h"
#include "tools/content/shapes.h"

namespace Tolvar::Tools {

using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;

void BuildFactory(MeshBuilder& b, SourceFields& f) {
    const Vector3 size = f.Vector("size", {14, 6, 10});
    if (size.x <= 4 || size.y <= 3 || size.z <= 2)
        f.Fail("size", "expected at least [4, 3, 2] metres");
    const Color walls = f.ColorValue("walls"), roof = f.ColorValue("roof"), trim = f.ColorValue("trim");
    const Color door = f.ColorValue("door"), windows = f.ColorValue("windows");
    const Color chimney = f.ColorValue("chimney", trim);
    const int teeth = f.Int("roofTeeth", 3);
    if (teeth < 1 || teeth > 8)
        f.Fail("roofTeeth", "must be between 1 and 8");
    const float doorWidth = f.Float("doorWidth", 5.0f), doorHeight = f.Float("doorHeight", 3.6f);
    if (doorWidth >= size.x - 1 || doorHeight >= size.y - 0.5f)
        f.Fail("doorWidth", "the door must fit in the front wall");

    // The front wall faces -z at z = 0, so the road arrives at the door. With a `bay` [width,
    // height, depth] the door opens into a garage bay (its floor at `floor` above the base),
    // built as the walls around it so a car fits inside; otherwise the door is painted on. With
    // `passage` the bay runs through the building and opens at the back too (a drive-through);
    // a `sideBay` {x, width, height, depth} is a second, smaller bay with its own doorway in the
    // wall right of the door (x its centre).
    bool sideDoor = false;
    if (f.Has("bay")) {
        Vector3 bay = f.Vector("bay");
        const float floor = f.Float("floor", 0.5f);
        const bool passage = f.Bool("passage", false);
        if (passage)
            bay.z = size.z;
        if (bay.x > size.x - 1 || bay.y > size.y - 0.5f || (!passage && bay.z > size.z - 1) ||
            bay.x < doorWidth || bay.y < doorHeight)
            f.Fail("bay", "the bay must hold the door and fit in the building");
        const float side = (size.x - bay.x) * 0.5f;
        if (!passage)
            AddBox(b, {0, size.y * 0.5f, (bay.z + size.z) * 0.5f}, {size.x, size.y, size.z - bay.z}, walls);
        // The walls left and right of the bay, the right one around the side bay if there is one.
        struct Cavity {
            float x0 = 0, x1 = 0, height = 0, depth = 0;
        } cavity;
        if (f.Has("sideBay")) {
            SourceFields sb = f.Child("sideBay");
            const float x = sb.Float("x"), width = sb.Float("width", 3.0f);
            cavity = {x - width * 0.5f, x + width * 0.5f, sb.Float("height", doorHeight),
                      sb.Float("depth", 6.0f)};
            sb.Finish();
            if (cavity.x0 < bay.x * 0.5f + 0.3f || cavity.x1 > size.x * 0.5f - 0.3f ||
                cavity.height > size.y - 0.5f || cavity.height < 2 || cavity.depth > bay.z ||
                cavity.depth < 2)
                f.Fail("sideBay", "the side bay must fit in the wall right of the bay");
            sideDoor = true;
        }
        const float outer = size.x * 0.5f, inner = bay.x * 0.5f;
        AddBox(b, {-(inner + side * 0.5f), size.y * 0.5f, bay.z * 0.5f}, {side, size.y, bay.z}, walls);
        if (!sideDoor) {
            AddBox(b, {inner + side * 0.5f, size.y * 0.5f, bay.z * 0.5f}, {side, size.y, bay.z}, walls);
        } else {
            const float w = cavity.x1 - cavity.x0, cx = (cavity.x0 + cavity.x1) * 0.5f;
            AddBox(b, {(inner + cavity.x0) * 0.5f, size.y * 0.5f, bay.z * 0.5f},
                   {cavity.x0 - inner, size.y, bay.z}, walls);
            AddBox(b, {(cavity.x1 + outer) * 0.5f, size.y * 0.5f, bay.z * 0.5f},
                   {outer - cavity.x1, size.y, bay.z}, walls);
            AddBox(b, {cx, (cavity.height + size.y) * 0.5f, cavity.depth * 0.5f},
                   {w, size.y - cavity.height, cavity.depth}, walls);
            AddBox(b, {cx, size.y * 0.5f, (cavity.depth + bay.z) * 0.5f}, {w, size.y, bay.z - cavity.depth},
                   walls);
            const Color inside = Shade(door, 0.55f);
            AddBox(b, {cx, floor * 0.5f, cavity.depth * 0.5f}, {w, floor, cavity.depth}, Shade(door, 0.8f));
            AddBox(b, {cx, cavity.height * 0.5f, cavity.depth - 0.01f}, {w, cavity.height, 0.02f}, inside);
            AddBox(b, {cx, cavity.height - 0.01f, cavity.depth * 0.5f}, {w, 0.02f, cavity.depth}, inside);
            for (float s : {-1.0f, 1.0f}) {
                AddBox(b, {cx + s * (w * 0.5f - 0.01f), cavity.height * 0.5f, cavity.depth * 0.5f},
                       {0.02f, cavity.height, cavity.depth}, inside);
                AddBox(b, {cx + s * (w * 0.5f + 0.12f), cavity.height * 0.5f, -0.05f},
                       {0.24f, cavity.height, 0.12f}, trim);
            }
            AddBox(b, {cx, cavity.height + 0.12f, -0.05f}, {w + 0.5f, 0.24f, 0.16f}, trim);
        }
        AddBox(b, {0, (bay.y + size.y) * 0.5f, bay.z * 0.5f}, {bay.x, size.y - bay.y, bay.z}, walls);
        // Inside: a dark lining and the floor the car stands on (a passage has no back lining).
        const Color inside = Shade(door, 0.55f);
        AddBox(b, {0, floor * 0.5f, bay.z * 0.5f}, {bay.x, floor, bay.z}, Shade(door, 0.8f));
        if (!passage)
            AddBox(b, {0, bay.y * 0.5f, bay.z - 0.01f}, {bay.x, bay.y, 0.02f}, inside);
        AddBox(b, {0, bay.y - 0.01f, bay.z * 0.5f}, {bay.x, 0.02f, bay.z}, inside);
        for (float s : {-1.0f, 1.0f})
            AddBox(b, {s * (bay.x * 0.5f - 0.01f), bay.y * 0.5f, bay.z * 0.5f}, {0.02f, bay.y, bay.z},
                   inside);
        // The frame around the opening (and around the back one of a passage).
        for (float s : {-1.0f, 1.0f}) {
            AddBox(b, {s * (doorWidth * 0.5f + 0.12f), doorHeight * 0.5f, -0.05f}, {0.24f, doorHeight, 0.12f},
                   trim);
            if (passage)
                AddBox(b, {s * (bay.x * 0.5f + 0.12f), bay.y * 0.5f, size.z + 0.05f}, {0.24f, bay.y, 0.12f},
                       trim);
        }
        if (passage)
            AddBox(b, {0, bay.y + 0.12f, size.z + 0.05f}, {bay.x + 0.5f, 0.24f, 0.16f}, trim);
        if (doorWidth < bay.x || doorHeight < bay.y) {
            // The wall between the door and a wider bay.
            const float rim = (bay.x - doorWidth) * 0.5f;
            if (rim > 0)
                for (float s : {-1.0f, 1.0f})
                    AddBox(b, {s * (doorWidth * 0.5f + rim * 0.5f), bay.y * 0.5f, 0.1f}, {rim, bay.y, 0.2f},
                           walls);
            if (bay.y > doorHeight)
                AddBox(b, {0, (doorHeight + bay.y) * 0.5f, 0.1f}, {doorWidth, bay.y - doorHeight, 0.2f},
                       walls);
        }
    } else {
        AddBox(b, {0, size.y * 0.5f, size.z * 0.5f}, size, walls);
        AddBox(b, {0, doorHeight * 0.5f, -0.02f}, {doorWidth, doorHeight, 0.1f}, door);
        for (int i = 0; i < 4; ++i)
            AddBox(b, {0, 0.45f + i * 0.8f, -0.08f}, {doorWidth - 0.2f, 0.06f, 0.06f}, trim);
    }
    AddBox(b, {0, 0.15f, size.z * 0.5f}, {size.x + 0.2f, 0.3f, size.z + 0.2f}, trim);
    AddBox(b, {0, doorHeight + 0.12f, -0.05f}, {doorWidth + 0.5f, 0.24f, 0.16f}, trim);
    // Windows either side of the door and along the sides.
    const float wy = size.y * 0.6f;
    for (float s : {-1.0f, 1.0f}) {
        if (!(sideDoor && s > 0))
            AddBox(b, {s * (doorWidth * 0.5f + (size.x - doorWidth) * 0.25f), wy, -0.03f},
                   {1.4f, 1.1f, 0.08f}, windows);
        for (int i = 0; i < 3; ++i)
            AddBox(b, {s * (size.x * 0.5f + 0.01f), wy, size.z * (0.2f + 0.3f * i)}, {0.08f, 1.1f, 1.4f},
                   windows);
    }
    // Sawtooth roof: teeth one behind another, each steep face (its glazing) looking forward.
    const float toothDepth = size.z / teeth, toothHeight = std::min(2.0f, size.y * 0.35f);
    for (int i = 0; i < teeth; ++i) {
        const float z = toothDepth * (i + 0.5f);
        AddTaperedBox(b, {0, size.y, z}, {size.x, toothDepth}, {size.x, 0.2f}, toothHeight,
                      {0, -toothDepth * 0.5f + 0.1f}, roof);
        AddTaperedBox(b, {0, size.y, z - toothDepth * 0.5f + 0.06f}, {size.x - 0.6f, 0.1f},
                      {size.x - 0.6f, 0.1f}, toothHeight * 0.85f, {0, 0}, windows);
    }
    // Chimney at the back corner with a stripe.
    const Vector3 base{size.x * 0.35f, size.y, size.z * 0.8f};
    AddFrustum(b, base, 0.7f, 0.55f, size.y * 0.8f, 10, chimney, Shade(chimney, 0.6f));
    AddFrustum(b, base + Vector3{0, size.y * 0.6f, 0}, 0.62f, 0.6f, 0.4f, 10, trim, trim);
}

// A roller door panel hanging below its origin (its top edge), facing -z: slats with grooves.
void BuildRollerDoor(MeshBuilder& b, SourceFields& f) {
    const float width = f.Float("width", 5.0f), height = f.Float("height", 3.6f);
    if (!(width > 0.5f) || !(height > 0.5f))
        f.Fail("width", "the door must be at least 0.5 x 0.5 metres");
    const Color slats = f.ColorValue("color"), grooves = f.ColorValue("grooves", Shade(slats, 0.7f));
    const int n = std::max(2, static_cast<int>(height / 0.3f));
    const float step = height / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        const float y = -step * (static_cast<float>(i) + 0.5f);
        AddBox(b, {0, y, 0}, {width, step * 0.86f, 0.08f}, slats);
        AddBox(b, {0, y - step * 0.5f, 0.01f}, {width * 0.98f, step * 0.14f, 0.06f}, grooves);
    }
    AddBox(b, {0, -height + 0.06f, -0.02f}, {width, 0.12f, 0.1f}, Shade(slats, 0.5f));
}

void BuildFunnel(MeshBuilder& b, SourceFields& f) {
    const float height = f.Float("height", 4.0f), pipe = f.Float("pipeRadius", 0.45f);
    const float mouth = f.Float("mouthRadius", 1.5f), mouthHeight = f.Float("mouthHeight", 1.3f);
    if (!(pipe > 0) || mouth <= pipe)
        f.Fail("mouthRadius", "must be wider than pipeRadius");
    if (height <= mouthHeight)
        f.Fail("height", "must be taller than mouthHeight");
    const Color body = f.ColorValue("color"), rim = f.ColorValue("rim", Shade(body, 0.7f));
    const Color inside = f.ColorValue("inside", Shade(body, 0.35f));
    const int n = 14;
    AddFrustum(b, {0, 0, 0}, pipe * 1.5f, pipe * 1.5f, 0.3f, n, rim, rim);
    AddFrustum(b, {0, 0.3f, 0}, pipe, pipe, height - mouthHeight - 0.3f, n, body, body);
    // Hollow mouth: outer wall up, rim over, inner wall down to a dark floor.
    const float wall = 0.12f, y0 = height - mouthHeight;
    AddLathe(b,
             {{0, y0},
              {pipe, y0},
              {mouth, height},
              {mouth + wall, height},
              {mouth + wall, height + 0.15f},
              {mouth - wall, height + 0.15f},
              {pipe - wall * 0.5f, y0 + 0.35f},
              {0, y0 + 0.35f}},
             n, {body, body, rim, rim, rim, inside, inside, inside}, Engine::Matrix4x4::Identity());
}

void BuildBoard(MeshBuilder& b, SourceFields& f) {
    const float width = f.Float("width", 4.0f), height = f.Float("height", 1.6f);
    if (!(width > 0.5f) || !(height > 0.3f))
        f.Fail("width", "the board must be at least 0.5 x 0.3 metres");
    const Color face = f.ColorValue("face"), frame = f.ColorValue("frame");
    // Face towards -z (towards the arriving car), origin at its centre.
    AddBox(b, {0, 0, 0.05f}, {width + 0.3f, height + 0.3f, 0.1f}, frame);
    AddBox(b, {0, 0, -0.01f}, {width, height, 0.04f}, face);
}

}  // namespace Tolvar::Tools
