/*
 * Gives the fuzz targets sample records, a text view over the raw input and an abort for a failed
 * check. Each record's Fields tuple pairs a text key with a member pointer, which is how the
 * field-table helpers reach its values, nested Inner ones included.
 */
#pragma once
// Shared by the fuzz targets: a record with a field of every kind the field tables map, and the
// way a target reports a broken contract (libFuzzer saves the input that made it abort).
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/matrix.h"
#include "engine/core/vector.h"
#include "framework/helpers/fields.h"

namespace Fuzz {

// Speed has an EnumNames table at the end of the file and Plain has none, so the records cover
// both sorts of enum.
enum class Speed : int32_t { Slow = 0, Fast = 1 };
enum class Plain : uint8_t { A = 0, B = 1 };

struct Inner {
    float distance = 1;
    Engine::Vector3 offset{1, 2, 3};
    std::vector<int32_t> steps;
    static constexpr auto Fields() {
        return std::tuple{Tolvar::MakeField("distance", &Inner::distance),
                          Tolvar::MakeField("offset", &Inner::offset),
                          Tolvar::MakeField("steps", &Inner::steps)};
    }
};

struct Record {
    int32_t count = 0;
    int64_t big = 0;
    uint16_t small = 0;
    float speed = 0;
    double exact = 0;
    bool enabled = false;
    std::string title;
    Speed speedMode = Speed::Slow;
    Plain plain = Plain::A;
    Engine::Vector2 point;
    Engine::Vector4 box;
    Engine::Color color;
    Engine::Quaternion rotation;
    Engine::Matrix4x4 matrix;
    std::array<float, 3> damping{};
    Inner inner;
    std::vector<Inner> list;
    std::vector<std::string> names;
    // A new member needs an entry here too: the round-trip checks compare serialized text, so an
    // unlisted member would go unchecked.
    static constexpr auto Fields() {
        using Tolvar::MakeField;
        return std::tuple{
            MakeField("count", &Record::count),       MakeField("big", &Record::big),
            MakeField("small", &Record::small),       MakeField("speed", &Record::speed),
            MakeField("exact", &Record::exact),       MakeField("enabled", &Record::enabled),
            MakeField("title", &Record::title),       MakeField("speedMode", &Record::speedMode),
            MakeField("plain", &Record::plain),       MakeField("point", &Record::point),
            MakeField("box", &Record::box),           MakeField("color", &Record::color),
            MakeField("rotation", &Record::rotation), MakeField("matrix", &Record::matrix),
            MakeField("damping", &Record::damping),   MakeField("inner", &Record::inner),
            MakeField("list", &Record::list),         MakeField("names", &Record::names)};
    }
};

// A broken contract: say what and abort, so libFuzzer keeps the input.
[[noreturn]] inline void Broken(const std::string& what) {
    std::fprintf(stderr, "fuzz: contract broken: %s\n", what.c_str());
    // Aborting rather than throwing matters because targets call this inside try blocks, whose
    // handlers could otherwise swallow the report.
    std::abort();
}

// The view copies nothing and has no terminating zero: it is valid only while the input buffer
// lives, and zero bytes inside it count as text.
inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace Fuzz

// Stands outside namespace Fuzz because a specialization of a Tolvar template must be declared in
// a namespace that encloses Tolvar.
template <>
struct Tolvar::EnumNames<Fuzz::Speed> {
    static constexpr std::array<std::pair<std::string_view, Fuzz::Speed>, 2> values{
        {{"Slow", Fuzz::Speed::Slow}, {"Fast", Fuzz::Speed::Fast}}};
};
