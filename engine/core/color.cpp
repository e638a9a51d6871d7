/*
 * Parses hex colour text into a Color, and grows and tests axis-aligned boxes through their corner
 * points.
 */
#include "engine/core/color.h"

#include <algorithm>
#include <cstring>

namespace Engine {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
}  // namespace

bool Color::FromHex(const char* text, Color& out) {
    if (!text || text[0] != '#')
        return false;
    const size_t n = std::strlen(text + 1);
    // Six digits leave alpha at 255; eight supply it. "#FF8000" gives bytes 255, 128, 0, 255. On
    // failure out is left untouched.
    if (n != 6 && n != 8)
        return false;
    uint8_t bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < n / 2; ++i) {
        const int hi = HexDigit(text[1 + i * 2]), lo = HexDigit(text[2 + i * 2]);
        if (hi < 0 || lo < 0)
            return false;
        bytes[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    out = FromRgba8(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

void Bounds::Encapsulate(Vector3 p) {
    // Both corners are taken before center and extents change, since they derive from them. A box
    // spanning 0 to 2 on x that takes in 4 ends with center 2 and extent 2.
    const Vector3 lo = Min(), hi = Max();
    const Vector3 nlo{std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    const Vector3 nhi{std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    center = (nlo + nhi) * 0.5f;
    extents = (nhi - nlo) * 0.5f;
}

bool Bounds::Contains(Vector3 p) const {
    const Vector3 lo = Min(), hi = Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

}  // namespace Engine
