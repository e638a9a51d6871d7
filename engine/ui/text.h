#pragma once
// Interface text: a UTF-8 string laid out in the rectangle with a font (the default font when
// none is set). The layout is kept until the string, a setting, the rectangle or the font
// atlas changes, so an unchanged text costs only its quads each frame.
#include <string>
#include <string_view>

#include "engine/text/text_layout.h"
#include "engine/ui/graphic.h"

namespace Engine {

class Text : public Graphic {
public:
    Font* font = nullptr;  // nullptr: Fonts::Default()
    float fontSize = 40.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;  // false: lines run past the rectangle's width
    float lineSpacing = 1.0f;
    // Best fit: the largest size from maxSize down to minSize at which the text fits.
    bool bestFit = false;
    float minSize = 10.0f;
    float maxSize = 40.0f;

    Text() { raycastTarget = false; }

    const std::string& GetText() const { return text; }
    void SetText(std::string_view value);
    // Size of the text on one line at fontSize (what a fitting rectangle would need).
    float PreferredWidth();
    float PreferredHeight();
    // The size best fit chose (fontSize without best fit).
    float ShownSize();
    // The current layout in rectangle space (brought up to date).
    const TextLayout& Layout();

    void Populate(const UiDrawContext& context) override;

private:
    Font& UsedFont();
    bool Stale(Font& f, const Rect& r) const;
    void Relayout(Font& f, const Rect& r);

    std::string text;
    TextLayout layout;
    struct Key {
        const Font* font = nullptr;
        float fontSize = 0, lineSpacing = 0, minSize = 0, maxSize = 0;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool wrap = false, bestFit = false;
        Rect rect;
        uint32_t atlasGeneration = 0;
        uint32_t textVersion = 0;
    } key;
    uint32_t textVersion = 1;
    float shownSize = 0;
};

}  // namespace Engine
