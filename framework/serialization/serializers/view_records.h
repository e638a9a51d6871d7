/*
 * Plain value records for a camera and a canvas, each with a Fields() tuple that ties a stored
 * name to a member. The member initialisers are the values a record holds until something
 * overwrites them. A new member needs its own entry in Fields() to be reachable by its stored
 * name.
 */
#pragma once
// Stored records of the camera and the interface canvas (templates).
#include <cstdint>
#include <string>
#include <tuple>

#include "engine/core/color.h"
#include "engine/core/vector.h"
#include "framework/helpers/fields.h"

namespace Tolvar {

struct CameraRecord {
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;
    // Kept as a plain integer and cast to the engine's enum when the camera is written.
    int32_t clearFlags = 2;
    Engine::Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // All 32 bits are set, so by default no layer bit is masked out.
    uint32_t cullingMask = 0xFFFFFFFFu;
    float depth = 0.0f;
    bool enabled = true;
    // Left empty, the tag and name leave the object's own unchanged when the record is applied.
    std::string tag;
    std::string name;

    using C = CameraRecord;
    // The strings are the stored names, so renaming one makes values saved under the old name
    // unknown.
    static constexpr auto Fields() {
        return std::tuple{MakeField("fieldOfView", &C::fieldOfView),
                          MakeField("nearClipPlane", &C::nearClipPlane),
                          MakeField("farClipPlane", &C::farClipPlane),
                          MakeField("orthographic", &C::orthographic),
                          MakeField("orthographicSize", &C::orthographicSize),
                          MakeField("clearFlags", &C::clearFlags),
                          MakeField("backgroundColor", &C::backgroundColor),
                          MakeField("cullingMask", &C::cullingMask),
                          MakeField("depth", &C::depth),
                          MakeField("enabled", &C::enabled),
                          MakeField("tag", &C::tag),
                          MakeField("name", &C::name)};
    }
};

struct CanvasRecord {
    Engine::Vector2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;
    int32_t sortOrder = 0;

    using C = CanvasRecord;
    static constexpr auto Fields() {
        return std::tuple{MakeField("referenceResolution", &C::referenceResolution),
                          MakeField("matchWidthOrHeight", &C::matchWidthOrHeight),
                          MakeField("sortOrder", &C::sortOrder)};
    }
};

}  // namespace Tolvar
