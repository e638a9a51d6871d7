#pragma once
// A sprite (or a plain colour) drawn over the rectangle: stretched (Simple), nine-sliced by the
// sprite's borders (Sliced), or partly filled (Filled: horizontal, vertical or radial 360).
#include "engine/core/texture.h"
#include "engine/ui/graphic.h"

namespace Engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Fill origins by method: Horizontal Left 0 / Right 1; Vertical Bottom 0 / Top 1;
// Radial360 Bottom 0 / Right 1 / Top 2 / Left 3.
enum class FillOrigin { Left = 0, Bottom = 0, Right = 1, Top = 1 };
enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

class Image : public Graphic {
public:
    const Sprite* sprite = nullptr;
    // Shown instead of sprite when set (buttons swap sprites this way).
    const Sprite* overrideSprite = nullptr;
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;  // Sliced: draw the middle piece
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;  // Radial360
    // Sliced borders are sprite pixels scaled by 100 / (sprite pixelsPerUnit * this).
    float pixelsPerUnitMultiplier = 1.0f;

    const Sprite* ActiveSprite() const { return overrideSprite ? overrideSprite : sprite; }
    void SetSprite(const Sprite* value) { sprite = value; }
    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float value) { fillAmount = Mathf::Clamp01(value); }
    // Sizes the rectangle to the sprite's pixel size (in canvas units at 100 pixels per unit).
    void SetNativeSize();

    void Populate(const UiDrawContext& context) override;

private:
    void PopulateSimple(const UiDrawContext& ctx, const Rect& r);
    void PopulateSliced(const UiDrawContext& ctx, const Rect& r);
    void PopulateFilled(const UiDrawContext& ctx, const Rect& r);
    void PopulateRadial(const UiDrawContext& ctx, const Rect& r, const Rect& uv);

    float fillAmount = 1.0f;
};

// A texture region drawn over the rectangle (render targets, scrolling patterns).
class RawImage : public Graphic {
public:
    const Texture* texture = nullptr;
    Rect uvRect{0, 0, 1, 1};

    void SetTexture(const Texture* value) { texture = value; }
    void Populate(const UiDrawContext& context) override;
};

}  // namespace Engine
