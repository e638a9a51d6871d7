/*
 * Draws the meshes of a GLB file into a grid of square cells and saves the picture as a PNG. Each
 * mesh is centred and scaled to its cell by its bounds, rotated into view space and projected
 * without perspective. Its triangles are then culled, lit once each and filled pixel by pixel
 * against a depth buffer shared by the whole image.
 */
#include "tools/content/model_preview.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include "engine/core/quaternion.h"
#include "engine/resources/glb.h"
#include "tools/content/sprite_canvas.h"

namespace Tolvar::Tools {

using Engine::Color;
using Engine::Vector3;

int WriteModelPreview(const std::filesystem::path& glb, const std::filesystem::path& outputPng) {
    std::ifstream in(glb, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto meshes = Engine::LoadGlbMeshes(bytes, glb.string());
    // At most three columns, with the rows rounded up: four pieces need (4 + 3 - 1) / 3 = 2 rows,
    // an image of 1080 by 720.
    const int cell = 360, columns = std::min<int>(3, static_cast<int>(meshes.size()));
    const int rows = static_cast<int>((meshes.size() + columns - 1) / columns);
    const int width = cell * columns, height = cell * rows;
    std::vector<uint8_t> image(static_cast<size_t>(width) * height * 4);
    // Starts at the largest float so that the first face to reach a pixel passes the depth test.
    std::vector<float> depth(static_cast<size_t>(width) * height, std::numeric_limits<float>::max());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // k restarts at 0 on each cell's top row, so each cell gets its own gradient.
            const float k = static_cast<float>(y % cell) / cell;
            uint8_t* p = &image[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = static_cast<uint8_t>(170 + 50 * k), p[1] = static_cast<uint8_t>(200 + 30 * k), p[2] = 235,
            p[3] = 255;
        }
    // Camera from the front-right, above, looking back along -z: the view rotation turns world into view
    // space (+z ahead).
    const Engine::Quaternion view = Engine::Quaternion::Inverse(Engine::Quaternion::Euler(30, 215, 0));
    // Points towards the light: faces whose normal leans this way are brighter.
    const Vector3 sun = Vector3{-0.4f, 0.85f, -0.35f}.Normalized();
    for (size_t m = 0; m < meshes.size(); ++m) {
        const Engine::Mesh& mesh = *meshes[m];
        // Cells fill row by row: with three columns, piece 4 has its top left corner at (360,
        // 360).
        const int ox = static_cast<int>(m % columns) * cell, oy = static_cast<int>(m / columns) * cell;
        const Vector3 center = mesh.bounds.center;
        // Half the box diagonal, which bounds the piece at any rotation. The lower limit avoids
        // dividing by zero for a point-sized piece.
        const float radius = std::max(mesh.bounds.extents.Magnitude(), 0.01f);
        // The radius spans 0.46 of a cell, 165.6 of the 180 pixels from centre to edge, which
        // leaves a narrow margin.
        const float scale = cell * 0.46f / radius;
        // x and y become pixels, with y negated because image rows run downwards; z stays in model
        // units and serves only as depth.
        auto project = [&](Vector3 v) {
            const Vector3 p = view * (v - center);
            return Vector3{ox + cell * 0.5f + p.x * scale, oy + cell * 0.5f - p.y * scale, p.z};
        };
        for (const auto& sub : mesh.subMeshes)
            for (size_t i = 0; i + 2 < sub.size(); i += 3) {
                const Vector3 a = project(mesh.vertices[sub[i]]), b = project(mesh.vertices[sub[i + 1]]),
                              c = project(mesh.vertices[sub[i + 2]]);
                // Back faces are culled as the engine does: front faces wind clockwise on screen
                // (y down here, so the signed area is positive).
                const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
                // Zero is dropped as well, since the area is the divisor when depth is
                // interpolated.
                if (area <= 0)
                    continue;
                const Vector3 n = mesh.normals.empty() ? Vector3::Up() : mesh.normals[sub[i]];
                // From 0.45 for faces turned away from the sun to 1.05 for those facing it
                // squarely.
                const float light = 0.45f + 0.6f * std::max(0.0f, Vector3::Dot(n, sun));
                const Color base = mesh.colors.empty() ? Color::White() : mesh.colors[sub[i]];
                const uint32_t rgba = Color{base.r * light, base.g * light, base.b * light, 1}.ToRgba8();
                // The pixel box is clipped to the piece's own cell, which keeps it off its
                // neighbours and inside the image arrays.
                const int x0 = std::max(ox, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
                const int x1 =
                    std::min(ox + cell - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
                const int y0 = std::max(oy, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
                const int y1 =
                    std::min(oy + cell - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
                for (int y = y0; y <= y1; ++y)
                    for (int x = x0; x <= x1; ++x) {
                        const float px = x + 0.5f, py = y + 0.5f;
                        // Each weight is twice the signed area between the pixel centre and the
                        // edge opposite one corner. Inside the triangle none is negative, and
                        // together they add up to area.
                        const float w0 = (c.x - b.x) * (py - b.y) - (c.y - b.y) * (px - b.x);
                        const float w1 = (a.x - c.x) * (py - c.y) - (a.y - c.y) * (px - c.x);
                        const float w2 = (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
                        if (w0 < 0 || w1 < 0 || w2 < 0)
                            continue;
                        const float z = (w0 * a.z + w1 * b.z + w2 * c.z) / area;
                        float& d = depth[static_cast<size_t>(y) * width + x];
                        // Smaller z is nearer; at equal depth the face drawn first stays.
                        if (z >= d)
                            continue;
                        d = z;
                        uint8_t* p = &image[(static_cast<size_t>(y) * width + x) * 4];
                        for (int k = 0; k < 4; ++k) p[k] = static_cast<uint8_t>(rgba >> (8 * k));
                    }
            }
    }
    const std::vector<uint8_t> png = EncodePng(width, height, image);
    std::ofstream(outputPng, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<int>(meshes.size());
}

}  // namespace Tolvar::Tools
