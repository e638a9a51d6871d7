#include "tools/block_viewer/labels.h"

#include <string>

#include "engine/resources/resources.h"
#include "engine/text/font.h"
#include "engine/text/font_loader.h"
#include "engine/text/fonts.h"

namespace Tolvar::Tools {

namespace {

// Every printable ASCII glyph into the atlas up front, so the atlas does not grow (and move
// UVs) between two texts of one draw list.
Engine::Font& Warmed(Engine::Font& font) {
    std::string ascii;
    for (char c = 32; c < 127; ++c) ascii += c;
    Engine::TextLayout layout;
    Engine::LayoutText(font, ascii, {}, layout);
    return font;
}

}  // namespace

Engine::Font& LabelFont() {
    Engine::RegisterFontResourceLoader();
    for (const char* path : {"Fonts/DejaVuSans-Bold", "Fonts/DejaVuSans"})
        if (auto* font = Engine::Resources::Load<Engine::Font>(path))
            return Warmed(*font);
    return Warmed(Engine::Fonts::Default());
}

void AddPanel(Engine::DrawList2D& list, Engine::Rect rect, Engine::Color color) {
    const Engine::Vector2 corners[4] = {{rect.x, rect.y},
                                        {rect.x + rect.width, rect.y},
                                        {rect.x + rect.width, rect.y + rect.height},
                                        {rect.x, rect.y + rect.height}};
    const Engine::Vector2 uvs[4] = {};
    list.AddQuad(corners, uvs, color.ToRgba8(), nullptr);
}

void AddText(Engine::DrawList2D& list, Engine::Font& font, std::string_view text, Engine::Rect box,
             float size, Engine::TextAnchor alignment, Engine::Color color) {
    Engine::TextSettings settings;
    settings.size = size;
    settings.alignment = alignment;
    settings.box = box;
    Engine::TextLayout layout;
    Engine::LayoutText(font, text, settings, layout);
    const uint32_t rgba = color.ToRgba8();
    for (const Engine::GlyphQuad& q : layout.quads) {
        const Engine::Vector2 corners[4] = {q.min, {q.max.x, q.min.y}, q.max, {q.min.x, q.max.y}};
        const Engine::Vector2 uvs[4] = {q.uvMin, {q.uvMax.x, q.uvMin.y}, q.uvMax, {q.uvMin.x, q.uvMax.y}};
        list.AddQuad(corners, uvs, rgba, &font.Atlas(), true);
    }
}

}  // namespace Tolvar::Tools
