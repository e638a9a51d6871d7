#pragma once
// 3D text in the object's XY plane, laid out with engine/text. One font unit is
// characterSize / 100 world units, so size-32 text at characterSize 1 is 0.32 m tall.
#include <string>

#include "engine/render/renderer.h"
#include "engine/text/text_layout.h"

namespace Engine {

class TextMesh : public Renderer {
public:
    TextMesh();
    std::string text;
    Font* font = nullptr;
    int fontSize = 0;  // 0: the font's own pixel size
    int fontStyle = 0;
    float offsetZ = 0.0f;
    int alignment = 0;  // 0 left, 1 centre, 2 right (line alignment)
    TextAnchor anchor = TextAnchor::UpperLeft;
    float characterSize = 1.0f;
    float lineSpacing = 1.0f;
    float tabSize = 4.0f;
    bool richText = false;
    Color color = Color::White();

    // The current layout (re-laid out when text, font or settings changed).
    const TextLayout& Layout();
    // The material used when no shared material is set: unlit, alpha-blended, the font atlas.
    const Material& TextMaterial();

private:
    TextLayout layout;
    std::string laidText;
    const Font* laidFont = nullptr;
    float laidSize = -1, laidSpacing = -1;
    TextAnchor laidAnchor = TextAnchor::UpperLeft;
    uint32_t laidGeneration = 0;
    Material ownMaterial{"Unlit"};
};

}  // namespace Engine
