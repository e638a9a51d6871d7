/*
 * Draws the interface icons by name from simple shapes. DrawIcon compares the name and fills that
 * icon's shapes around the centre c, with every measure a fraction of s, so an icon scales freely.
 * Angles grow clockwise from +x because y points down, and later fills lie on top of earlier ones.
 * A name without a branch draws nothing, so a new icon needs both an entry in IconNames and a
 * branch in DrawIcon.
 */
#include "tools/content/sprite_icons.h"

#include <cmath>

#include "tools/content/mesh_builder.h"

namespace Tolvar::Tools {

using Engine::Color;
using Engine::Vector2;
using namespace Shapes;

// Built on the first call and kept until the program ends, so the returned reference stays valid.
const std::vector<std::string>& IconNames() {
    static const std::vector<std::string> names = {
        "play",  "pause", "gear",  "close",   "soundOn", "soundOff",  "coin",  "star", "lock",
        "arrow", "hand",  "check", "restart", "music",   "vibration", "video", "bolt"};
    return names;
}

namespace {

// For radius 10, -90 degrees gives (c.x, c.y - 10), the point straight above c.
Vector2 Polar(Vector2 c, float r, float deg) {
    const float a = deg * Engine::Mathf::Deg2Rad;
    return {c.x + r * std::cos(a), c.y + r * std::sin(a)};
}

Sdf Star(Vector2 c, float outer, float inner, float round) {
    std::vector<Vector2> pts;
    // Ten points 36 degrees apart, starting at the top. Even ones take outer and odd ones inner,
    // so the five tips fall at -90, -18, 54, 126 and 198 degrees.
    for (int i = 0; i < 10; ++i) pts.push_back(Polar(c, i % 2 ? inner : outer, -90.0f + 36.0f * i));
    return Polygon(pts, round);
}

Sdf Speaker(Vector2 c, float s) {
    // The box spans -0.38s to -0.18s and the cone starts at -0.22s, so they overlap and the union
    // shows no gap.
    const Sdf box = RoundedRect({c.x - s * 0.28f, c.y}, {s * 0.1f, s * 0.12f}, s * 0.02f);
    const Sdf cone = Polygon({{c.x - s * 0.22f, c.y - s * 0.12f},
                              {c.x - s * 0.02f, c.y - s * 0.3f},
                              {c.x - s * 0.02f, c.y + s * 0.3f},
                              {c.x - s * 0.22f, c.y + s * 0.12f}},
                             s * 0.02f);
    return Union(box, cone);
}

}  // namespace

void DrawIcon(SpriteCanvas& cv, const std::string& name, Vector2 c, float s, Color color) {
    // Capsule takes this as a radius but Arc as a full width: at s = 100 a capsule line is 15
    // pixels thick and an arc 7.5.
    const float stroke = s * 0.075f;
    if (name == "play") {
        cv.Fill(
            Polygon(
                {{c.x - s * 0.2f, c.y - s * 0.3f}, {c.x + s * 0.3f, c.y}, {c.x - s * 0.2f, c.y + s * 0.3f}},
                s * 0.04f),
            color);
    } else if (name == "pause") {
        // Bars centred 0.14s to each side with a half width of 0.08s leave a gap of 0.12s between
        // them.
        for (float dx : {-0.14f, 0.14f})
            cv.Fill(RoundedRect({c.x + s * dx, c.y}, {s * 0.08f, s * 0.28f}, s * 0.04f), color);
    } else if (name == "gear") {
        Sdf gear = Circle(c, s * 0.27f);
        for (int i = 0; i < 8; ++i) {
            const float a = 45.0f * i * Engine::Mathf::Deg2Rad;
            const Vector2 dir{std::cos(a), std::sin(a)}, side{-dir.y, dir.x};
            // A tooth is centred at 0.32s and reaches 0.08s each way, so its root at 0.24s lies
            // inside the 0.27s disc and joins it. Its corners narrow from 0.14s apart at the root
            // to 0.11s at the tip.
            const Vector2 t = c + dir * (s * 0.32f);
            std::vector<Vector2> tooth = {
                t - side * (s * 0.07f) - dir * (s * 0.08f), t - side * (s * 0.055f) + dir * (s * 0.08f),
                t + side * (s * 0.055f) + dir * (s * 0.08f), t + side * (s * 0.07f) - dir * (s * 0.08f)};
            gear = Union(gear, Polygon(tooth, s * 0.015f));
        }
        // The hole is cut once the teeth are joined, and whatever the canvas held there stays
        // visible.
        cv.Fill(Subtract(gear, Circle(c, s * 0.12f)), color);
    } else if (name == "close") {
        const float k = s * 0.24f;
        // One union filled once: two separate fills would blend a translucent colour twice where
        // the strokes cross.
        cv.Fill(Union(Capsule({c.x - k, c.y - k}, {c.x + k, c.y + k}, stroke),
                      Capsule({c.x - k, c.y + k}, {c.x + k, c.y - k}, stroke)),
                color);
    } else if (name == "check") {
        // Both strokes share the point (-0.08s, 0.2s), where their round ends form the corner.
        cv.Fill(Union(Capsule({c.x - s * 0.26f, c.y + s * 0.02f}, {c.x - s * 0.08f, c.y + s * 0.2f}, stroke),
                      Capsule({c.x - s * 0.08f, c.y + s * 0.2f}, {c.x + s * 0.28f, c.y - s * 0.2f}, stroke)),
                color);
    } else if (name == "soundOn" || name == "soundOff") {
        cv.Fill(Speaker(c, s), color);
        if (name == "soundOn") {
            // Both waves are centred on the cone's wide edge and open to the right, as their
            // angles are symmetric about 0.
            cv.Fill(Arc({c.x - s * 0.02f, c.y}, s * 0.14f, stroke * 0.8f, -45, 45), color);
            cv.Fill(Arc({c.x - s * 0.02f, c.y}, s * 0.27f, stroke * 0.8f, -50, 50), color);
        } else {
            // The cross takes the place of the waves. Its left edge lies near 0.05s, clear of the
            // cone's wide edge.
            const Vector2 o{c.x + s * 0.2f, c.y};
            const float k = s * 0.1f;
            cv.Fill(Union(Capsule({o.x - k, o.y - k}, {o.x + k, o.y + k}, stroke * 0.7f),
                          Capsule({o.x - k, o.y + k}, {o.x + k, o.y - k}, stroke * 0.7f)),
                    color);
        }
    } else if (name == "coin") {
        const float r = s * 0.45f;
        cv.Fill(Circle({c.x, c.y + s * 0.03f}, r), Shade(color, 0.7f));  // rim seen from below
        // The same size as the rim disc but 0.03s higher, so only a thin crescent of the rim stays
        // visible below.
        cv.Fill(Circle(c, r), Shade(color, 0.82f));
        cv.Fill(Circle(c, r * 0.8f), color);
        cv.Fill(Star(c, r * 0.5f, r * 0.22f, r * 0.03f), Shade(color, 0.8f));
        // 200 to 250 degrees is the upper left. At 0.66r the glint runs between the star, which
        // ends near 0.53r, and the edge of the face at 0.8r.
        cv.Fill(Arc(c, r * 0.66f, r * 0.08f, 200, 250), Color{1, 1, 1, 0.55f});
    } else if (name == "star") {
        cv.Fill(Star({c.x, c.y + s * 0.03f}, s * 0.46f, s * 0.2f, s * 0.04f), Shade(color, 0.72f));
        cv.Fill(Star(c, s * 0.46f, s * 0.2f, s * 0.04f), color);
        // Translucent white, drawn last and shifted up and left, so it lightens the star instead
        // of covering it.
        cv.Fill(Star({c.x - s * 0.03f, c.y - s * 0.04f}, s * 0.2f, s * 0.08f, s * 0.02f),
                Color{1, 1, 1, 0.35f});
    } else if (name == "lock") {
        // 180 to 360 degrees passes over the top, since 270 points up.
        cv.Fill(Arc({c.x, c.y - s * 0.06f}, s * 0.15f, stroke, 180, 360), color);
        // The legs begin at the arc's two ends, and half the stroke as a radius gives them the
        // arc's full width. They run down to 0.02s, past the body's top edge at -0.05s, so the
        // body drawn next covers their ends.
        cv.Fill(Union(Capsule({c.x - s * 0.15f, c.y - s * 0.06f}, {c.x - s * 0.15f, c.y + s * 0.02f},
                              stroke * 0.5f),
                      Capsule({c.x + s * 0.15f, c.y - s * 0.06f}, {c.x + s * 0.15f, c.y + s * 0.02f},
                              stroke * 0.5f)),
                color);
        const Sdf body = RoundedRect({c.x, c.y + s * 0.14f}, {s * 0.25f, s * 0.19f}, s * 0.05f);
        const Sdf hole = Union(Circle({c.x, c.y + s * 0.1f}, s * 0.05f),
                               Capsule({c.x, c.y + s * 0.1f}, {c.x, c.y + s * 0.2f}, s * 0.025f));
        cv.Fill(Subtract(body, hole), color);
    } else if (name == "arrow") {
        // The outline starts at the tail's upper corner. The shaft is 0.09s to each side of the
        // middle and the head 0.26s, so the polygon is concave where they meet.
        cv.Fill(Polygon({{c.x - s * 0.3f, c.y - s * 0.09f},
                         {c.x + s * 0.02f, c.y - s * 0.09f},
                         {c.x + s * 0.02f, c.y - s * 0.26f},
                         {c.x + s * 0.32f, c.y},
                         {c.x + s * 0.02f, c.y + s * 0.26f},
                         {c.x + s * 0.02f, c.y + s * 0.09f},
                         {c.x - s * 0.3f, c.y + s * 0.09f}},
                        s * 0.02f),
                color);
    } else if (name == "restart") {
        // A circular arrow: most of a ring, its head at the top end pointing clockwise.
        cv.Fill(Arc(c, s * 0.24f, stroke, -60, 220), color);
        // Uses the arc's radius and start angle, so the head sits on that end of the ring; these
        // values must change together.
        const Vector2 end = Polar(c, s * 0.24f, -60);
        cv.Fill(Polygon({{end.x - s * 0.16f, end.y - s * 0.05f},
                         {end.x + s * 0.08f, end.y - s * 0.1f},
                         {end.x + s * 0.02f, end.y + s * 0.15f}},
                        s * 0.02f),
                color);
    } else if (name == "music") {
        // Two notes joined by a beam.
        for (float dx : {-0.17f, 0.15f}) {
            // The stems rise 0.42s from heads at 0.22s and 0.16s, so they end at -0.2s and -0.26s,
            // at x -0.1s and 0.22s. The beam's upper corners below repeat those four numbers, so
            // heads, stems and beam must move together.
            const Vector2 head{c.x + s * dx, c.y + s * (dx < 0 ? 0.22f : 0.16f)};
            cv.Fill(Circle(head, s * 0.09f), color);
            cv.Fill(Capsule({head.x + s * 0.07f, head.y}, {head.x + s * 0.07f, head.y - s * 0.42f},
                            stroke * 0.45f),
                    color);
        }
        cv.Fill(Polygon({{c.x - s * 0.1f, c.y - s * 0.2f},
                         {c.x + s * 0.22f, c.y - s * 0.26f},
                         {c.x + s * 0.22f, c.y - s * 0.16f},
                         {c.x - s * 0.1f, c.y - s * 0.1f}},
                        s * 0.01f),
                color);
    } else if (name == "vibration") {
        // A phone between two pairs of shaking lines.
        const Sdf body = RoundedRect(c, {s * 0.13f, s * 0.25f}, s * 0.05f);
        // Cutting out the screen leaves a frame 0.05s thick at the sides and 0.07s at the top and
        // bottom.
        cv.Fill(Subtract(body, RoundedRect(c, {s * 0.08f, s * 0.18f}, s * 0.02f)), color);
        for (float side : {-1.0f, 1.0f})
            for (float k : {0.22f, 0.32f})
                cv.Fill(Capsule({c.x + side * s * k, c.y - s * 0.12f}, {c.x + side * s * k, c.y + s * 0.12f},
                                stroke * 0.35f),
                        color);
    } else if (name == "video") {
        // A film camera: the advert that pays out.
        cv.Fill(RoundedRect({c.x - s * 0.07f, c.y}, {s * 0.2f, s * 0.15f}, s * 0.04f), color);
        // The lens starts at 0.12s, just inside the body's right edge at 0.13s, so the two join.
        // It widens to the right.
        cv.Fill(Polygon({{c.x + s * 0.12f, c.y - s * 0.02f},
                         {c.x + s * 0.3f, c.y - s * 0.14f},
                         {c.x + s * 0.3f, c.y + s * 0.14f},
                         {c.x + s * 0.12f, c.y + s * 0.02f}},
                        s * 0.02f),
                color);
    } else if (name == "bolt") {
        // The third and sixth points are the inward corners that make the zigzag.
        cv.Fill(Polygon({{c.x + s * 0.08f, c.y - s * 0.36f},
                         {c.x - s * 0.2f, c.y + s * 0.04f},
                         {c.x - s * 0.01f, c.y + s * 0.04f},
                         {c.x - s * 0.08f, c.y + s * 0.36f},
                         {c.x + s * 0.2f, c.y - s * 0.06f},
                         {c.x + s * 0.01f, c.y - s * 0.06f}},
                        s * 0.015f),
                color);
    } else if (name == "hand") {
        // A pointing finger with the palm below and two tap ripples above the fingertip.
        const Vector2 tip{c.x - s * 0.06f, c.y - s * 0.2f};
        // Both ripples are centred on 270 degrees, straight up from the fingertip. The wider one
        // below is fainter, so they fade outwards.
        cv.Fill(Arc(tip, s * 0.12f, stroke * 0.45f, 200, 340),
                Color{color.r, color.g, color.b, color.a * 0.8f});
        cv.Fill(Arc(tip, s * 0.2f, stroke * 0.4f, 205, 335),
                Color{color.r, color.g, color.b, color.a * 0.5f});
        Sdf hand = Capsule(tip, {tip.x, c.y + s * 0.1f}, s * 0.065f);
        hand = Union(hand, RoundedRect({c.x + s * 0.06f, c.y + s * 0.2f}, {s * 0.17f, s * 0.17f}, s * 0.09f));
        for (int i = 0; i < 3; ++i) {
            // The folded fingers are 0.085s apart with a radius of 0.05s, so neighbours overlap
            // and form one bumpy edge.
            const float x = c.x + s * (0.07f + 0.085f * i);
            hand = Union(hand, Capsule({x, c.y + s * 0.02f}, {x, c.y + s * 0.14f}, s * 0.05f));
        }
        hand = Union(
            hand, Capsule({c.x - s * 0.12f, c.y + s * 0.2f}, {c.x - s * 0.22f, c.y + s * 0.06f}, s * 0.05f));
        // The grown copy goes first and leaves a rim of 0.025s around the hand. All parts were
        // united beforehand, so no rim shows between the fingers.
        cv.Fill(Grow(hand, s * 0.025f), Shade(color, 0.25f));
        cv.Fill(hand, color);
    }
}

}  // namespace Tolvar::Tools
