/*
 * Decodes UTF-8 one code point at a time: the lead byte tells how many continuation bytes follow,
 * and each of those adds six bits. Length runs the same decoder, so it counts a replacement
 * character wherever Next returns one.
 */
#include "engine/text/utf8.h"

namespace Engine::Utf8 {

// index must be below text.size(), as the lead byte is read unchecked. E2 82 AC gives 0x2, 0x82,
// then 0x20AC, and moves index by 3.
char32_t Next(std::string_view text, size_t& index) {
    constexpr char32_t replacement = 0xFFFD;
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(index);
    int extra;
    char32_t cp;
    if (lead < 0x80) {
        ++index;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        ++index;
        return replacement;
    }
    if (index + extra >= text.size()) {
        ++index;
        return replacement;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char c = byte(index + k);
        // Only the lead is consumed, so this byte is decoded afresh by the next call.
        if ((c & 0xC0) != 0x80) {
            ++index;
            return replacement;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    index += extra + 1;
    // Overlong forms and surrogates are not valid code points.
    static constexpr char32_t minimum[4] = {0, 0x80, 0x800, 0x10000};
    if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return replacement;
    return cp;
}

size_t Length(std::string_view text) {
    size_t n = 0;
    for (size_t i = 0; i < text.size(); ++n) Next(text, i);
    return n;
}

}  // namespace Engine::Utf8
