/*
 * Turns a rectangle and a sprite or texture into textured quads. Populate skips empty rectangles
 * and picks the routine for the image type; each routine computes positions in rectangle space
 * together with matching texture coordinates and hands them to the draw context. Positions and
 * coordinates are cut by the same proportions in filled images, so a partial fill reveals the
 * picture instead of squashing it.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

void AddRectQuad(const UiDrawContext& ctx, float x0, float y0, float x1, float y1, float u0, float v0,
                 float u1, float v1, Color color, const Texture* texture) {
    const Vector2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    const Vector2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    ctx.AddQuad(corners, uvs, color, texture);
}

Rect UvOf(const Sprite* s) {
    // Without a texture the full unit range is used, which goes with the null texture that
    // TextureOf returns.
    return s && s->texture ? s->UvRect() : Rect{0, 0, 1, 1};
}
const Texture* TextureOf(const Sprite* s) {
    return s ? s->texture : nullptr;
}

}  // namespace

void Image::SetNativeSize() {
    const Sprite* s = ActiveSprite();
    if (!s)
        return;
    // A 200 x 100 pixel sprite at 50 pixels per unit gives k = 2 and a size of 400 x 200. The
    // lower bound avoids a division by zero.
    const float k = 100.0f / std::max(s->pixelsPerUnit, 1e-3f);
    GetRectTransform().SetSizeDelta({s->rect.width * k, s->rect.height * k});
}

void Image::Populate(const UiDrawContext& ctx) {
    const Rect r = ctx.rect;
    if (r.width <= 0 || r.height <= 0)
        return;
    switch (type) {
        case ImageType::Simple:
            PopulateSimple(ctx, r);
            break;
        case ImageType::Sliced:
            // PopulateSliced reads the sprite without a null check, so this test must come first.
            // A sprite without borders is drawn as Simple, where preserveAspect applies too.
            if (ActiveSprite() && (ActiveSprite()->border.x > 0 || ActiveSprite()->border.y > 0 ||
                                   ActiveSprite()->border.z > 0 || ActiveSprite()->border.w > 0))
                PopulateSliced(ctx, r);
            else
                PopulateSimple(ctx, r);
            break;
        case ImageType::Filled:
            PopulateFilled(ctx, r);
            break;
    }
}

void Image::PopulateSimple(const UiDrawContext& ctx, const Rect& rect) {
    const Sprite* s = ActiveSprite();
    Rect r = rect;
    if (preserveAspect && s && s->rect.width > 0 && s->rect.height > 0) {
        const float aspect = s->rect.width / s->rect.height;
        // Fits the sprite inside the rectangle and centres it. A square sprite in a 200 x 100
        // rectangle becomes 100 wide and moves right by 50; in a 100 x 200 one it becomes 100 high
        // and moves up by 50.
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            const float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    const Rect uv = UvOf(s);
    AddRectQuad(ctx, r.x, r.y, r.x + r.width, r.y + r.height, uv.x, uv.y, uv.x + uv.width, uv.y + uv.height,
                color, TextureOf(s));
}

void Image::PopulateSliced(const UiDrawContext& ctx, const Rect& r) {
    const Sprite* s = ActiveSprite();
    const Rect uv = UvOf(s);
    const float k = 100.0f / std::max(s->pixelsPerUnit * pixelsPerUnitMultiplier, 1e-3f);
    // Borders in rectangle units; squeezed evenly when the rectangle is smaller than both.
    float l = s->border.x * k, b = s->border.y * k, rt = s->border.z * k, t = s->border.w * k;
    // Borders of 30 and 10 in a width of 20 are scaled by 0.5 to 15 and 5. The middle column is
    // then empty and is skipped below.
    if (l + rt > r.width && l + rt > 0) {
        const float f = r.width / (l + rt);
        l *= f;
        rt *= f;
    }
    if (b + t > r.height && b + t > 0) {
        const float f = r.height / (b + t);
        b *= f;
        t *= f;
    }
    // Borders are in sprite pixels while coordinates are fractions of the whole texture, hence the
    // division by the texture size. The squeeze above doesn't touch these, so small rectangles
    // show shrunken borders, not cropped ones.
    const float texW = s->texture ? static_cast<float>(s->texture->width) : s->rect.width;
    const float texH = s->texture ? static_cast<float>(s->texture->height) : s->rect.height;
    const float xs[4] = {r.x, r.x + l, r.x + r.width - rt, r.x + r.width};
    const float ys[4] = {r.y, r.y + b, r.y + r.height - t, r.y + r.height};
    const float us[4] = {uv.x, uv.x + s->border.x / texW, uv.x + uv.width - s->border.z / texW,
                         uv.x + uv.width};
    const float vs[4] = {uv.y, uv.y + s->border.y / texH, uv.y + uv.height - s->border.w / texH,
                         uv.y + uv.height};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter)
                continue;
            // Drops pieces without area, such as the column of a zero border.
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0)
                continue;
            AddRectQuad(ctx, xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1], color,
                        s->texture);
        }
    }
}

void Image::PopulateFilled(const UiDrawContext& ctx, const Rect& r) {
    if (fillAmount <= 0.0f)
        return;
    const Sprite* s = ActiveSprite();
    const Rect uv = UvOf(s);
    float x0 = r.x, x1 = r.x + r.width, y0 = r.y, y1 = r.y + r.height;
    float u0 = uv.x, u1 = uv.x + uv.width, v0 = uv.y, v1 = uv.y + uv.height;
    const float f = fillAmount;
    switch (fillMethod) {
        // For a width of 200 and a fill of 0.25, origin 0 keeps the left 50 units and any other
        // origin the right 50, with the same quarter of the texture range.
        case FillMethod::Horizontal:
            if (fillOrigin == 0) {
                x1 = x0 + r.width * f;
                u1 = u0 + uv.width * f;
            } else {
                x0 = x1 - r.width * f;
                u0 = u1 - uv.width * f;
            }
            break;
        case FillMethod::Vertical:
            if (fillOrigin == 0) {
                y1 = y0 + r.height * f;
                v1 = v0 + uv.height * f;
            } else {
                y0 = y1 - r.height * f;
                v0 = v1 - uv.height * f;
            }
            break;
        case FillMethod::Radial360:
            PopulateRadial(ctx, r, uv);
            // The radial fill adds its own quads, so the shared one below must not follow.
            return;
    }
    AddRectQuad(ctx, x0, y0, x1, y1, u0, v0, u1, v1, color, TextureOf(s));
}

// The filled sector is built in a square [-1, 1]^2 around the centre, then stretched over the
// rectangle: four 90-degree pieces starting at the origin edge's midpoint, each a quad of centre,
// start midpoint, corner and end point (the corner dropped while the fill has not reached it).
void Image::PopulateRadial(const UiDrawContext& ctx, const Rect& r, const Rect& uv) {
    static const Vector2 starts[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};  // Bottom, Right, Top, Left
    // Clamped because fillOrigin is a plain int used here as an array index.
    const Vector2 d0 = starts[std::clamp(fillOrigin, 0, 3)];
    const float sign = fillClockwise ? 1.0f : -1.0f;
    // Direction at an angle from the origin, turning clockwise (y up) when sign is 1.
    auto direction = [&](float degrees) {
        const float a = degrees * Mathf::Deg2Rad * sign;
        const float c = std::cos(a), sn = std::sin(a);
        // Starting at the bottom (0, -1), 90 degrees clockwise gives (-1, 0), the left side.
        return Vector2{d0.x * c + d0.y * sn, -d0.x * sn + d0.y * c};
    };
    auto onSquare = [](Vector2 d) {
        // Dividing by the larger component pushes the direction out to the square's edge: 45
        // degrees from the bottom, about (-0.71, -0.71), lands on the corner (-1, -1).
        const float m = std::max(std::fabs(d.x), std::fabs(d.y));
        return m > 0 ? d / m : d;
    };
    auto toLocal = [&](Vector2 n) {
        return Vector2{r.x + (n.x + 1) * 0.5f * r.width, r.y + (n.y + 1) * 0.5f * r.height};
    };
    auto toUv = [&](Vector2 n) {
        return Vector2{uv.x + (n.x + 1) * 0.5f * uv.width, uv.y + (n.y + 1) * 0.5f * uv.height};
    };
    const Texture* texture = TextureOf(ActiveSprite());
    const float total = fillAmount * 360.0f;
    for (int k = 0; k < 4; ++k) {
        // A fill of 0.4 is 144 degrees: the first piece covers 90, the second 54, and the third
        // comes out negative and ends the loop.
        const float covered = std::min(total - k * 90.0f, 90.0f);
        if (covered <= 0.0f)
            break;
        const Vector2 center{0, 0};
        const Vector2 start = onSquare(direction(k * 90.0f));
        const Vector2 corner = onSquare(direction(k * 90.0f + 45.0f));
        const Vector2 end = onSquare(direction(k * 90.0f + covered));
        // Up to 45 degrees the end point is repeated in place of the corner, so the quad collapses
        // to a triangle. Past that the corner is needed, or the shape would cut across it.
        const Vector2 n[4] = {center, start, covered > 45.0f ? corner : end, end};
        Vector2 corners[4], uvs[4];
        for (int i = 0; i < 4; ++i) {
            corners[i] = toLocal(n[i]);
            uvs[i] = toUv(n[i]);
        }
        ctx.AddQuad(corners, uvs, color, texture);
    }
}

// Uses uvRect exactly as set, with no sprite region or aspect correction; a null texture is passed
// on as it is.
void RawImage::Populate(const UiDrawContext& ctx) {
    const Rect r = ctx.rect;
    if (r.width <= 0 || r.height <= 0)
        return;
    AddRectQuad(ctx, r.x, r.y, r.x + r.width, r.y + r.height, uvRect.x, uvRect.y, uvRect.x + uvRect.width,
                uvRect.y + uvRect.height, color, texture);
}

}  // namespace Engine
