/*
 * Collects parts, bones, slots and timelines and turns them into an atlas PNG and a JSON document.
 * Timeline methods pass their keys through Sampled, which replaces eased segments with short
 * linear ones, and store the result under the named animation. AtlasPng writes each part's place
 * back into `parts`, and Json reads those places, so it has to run after packing. Part, Slot and
 * Alpha depend on each other in that order for the same slot. Misuse that is detected, such as an
 * unpainted part, throws std::logic_error.
 */
#include "tools/content/skeleton_rig.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace Tolvar::Tools {

using nlohmann::json;

namespace {
constexpr float kSampleStep = 1.0f / 30;  // eased segments become linear keys this far apart
constexpr int kPadding = 2;               // empty pixels around each part, so filtering never bleeds
constexpr int kAtlasWidth = 512;

// Three decimals keep times to the millisecond and turn a float such as 0.1f, which widens to
// 0.10000000149, back into 0.1 in the JSON.
double Round3(double v) {
    return std::round(v * 1000) / 1000;
}
}  // namespace

// Maps progress to a blend factor. The input is clamped, and the curves run from 0 at the start to
// 1 at the end, so a segment meets its keys.
float ApplyCurve(Curve curve, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (curve) {
        case Curve::InQuad:
            return t * t;
        case Curve::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Curve::InOutSine:
            return 0.5f - 0.5f * std::cos(t * 3.14159265f);
        case Curve::OutCubic:
            return 1 - (1 - t) * (1 - t) * (1 - t);
        case Curve::OutBack: {
            // The result passes 1 before it comes back: at t = 0.6, u is -0.4 and the value about
            // 1.10, an overshoot of a tenth of the segment's change.
            const float s = 1.70158f, u = t - 1;
            return 1 + u * u * ((s + 1) * u + s);
        }
        case Curve::Hold:
            return t < 1 ? 0.0f : 1.0f;
        case Curve::Linear:
            break;
    }
    return t;
}

std::string HexColor(Engine::Color c) {
    // Clamping keeps a channel at two hex digits, so the text fills the ten bytes with its '#' and
    // terminator. A value of 0.5 gives 127.5, rounded to 128, or 80.
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    char text[10];
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return text;
}

SkeletonRig::SkeletonRig(std::string path) : texturePath(std::move(path)) {}

void SkeletonRig::Part(const std::string& name, const SpriteCanvas& canvas) {
    parts.push_back({name, canvas.Width(), canvas.Height(), canvas.Pixels()});
}

void SkeletonRig::Bone(const std::string& name, const std::string& parent, float x, float y, float rotation,
                       float scale) {
    json b = {{"name", name},         {"x", x},          {"y", y},
              {"rotation", rotation}, {"scaleX", scale}, {"scaleY", scale}};
    if (!parent.empty())
        b["parent"] = parent;
    bones.push_back(std::move(b));
}

void SkeletonRig::Slot(const std::string& name, const std::string& bone, const std::string& part, float x,
                       float y, Engine::Color color) {
    // Called for its exception alone: a misspelt part fails here, at the slot that names it, and
    // not later in Json.
    FindPart(part);
    slots.push_back({name, {bone, part, x, y, color}});
}

void SkeletonRig::EventName(const std::string& name) {
    events.push_back({{"name", name}});
}

// Animations are kept in order of first use. The reference points into a vector, so use it at
// once: creating another animation may move the elements.
json& SkeletonRig::Animation(const std::string& name) {
    for (auto& [n, a] : animations)
        if (n == name)
            return a;
    animations.push_back({name, json{{"name", name}}});
    return animations.back().second;
}

json SkeletonRig::Sampled(const std::vector<Key>& keys, bool two, const char* a, const char* b) {
    json out = json::array();
    auto emit = [&](float time, float x, float y) {
        json k = {{"time", Round3(time)}, {a, Round3(x)}};
        if (two)
            k[b] = Round3(y);
        out.push_back(std::move(k));
    };
    for (size_t i = 0; i < keys.size(); ++i) {
        const Key& k = keys[i];
        if (i > 0 && k.time < keys[i - 1].time)
            throw std::logic_error("skeleton keys out of time order");
        // A Key's curve describes the segment that ends at it, while "stepped" belongs on the key
        // where the segment starts. `out.back()` is that key, since every round finishes by
        // emitting its own. The first key's curve has no segment and is ignored.
        if (i > 0 && k.curve == Curve::Hold) {
            out.back()["curve"] = "stepped";
        } else if (i > 0 && k.curve != Curve::Linear) {
            const Key& p = keys[i - 1];
            const float span = k.time - p.time;
            // A span of 0.25 s is 7.5 sample steps, rounded up to 8: seven keys in between, then
            // the authored key from the emit below the loop, which lands on its exact value.
            const int steps = std::max(1, static_cast<int>(std::ceil(span / kSampleStep)));
            for (int s = 1; s < steps; ++s) {
                const float t = static_cast<float>(s) / steps, e = ApplyCurve(k.curve, t);
                emit(p.time + span * t, p.x + (k.x - p.x) * e, p.y + (k.y - p.y) * e);
            }
        }
        emit(k.time, k.x, k.y);
    }
    return out;
}

void SkeletonRig::Rotate(const std::string& animation, const std::string& bone,
                         const std::vector<Key>& keys) {
    Animation(animation)["bones"][bone]["rotate"] = Sampled(keys, false, "value", nullptr);
}

void SkeletonRig::Translate(const std::string& animation, const std::string& bone,
                            const std::vector<Key>& keys) {
    Animation(animation)["bones"][bone]["translate"] = Sampled(keys, true, "x", "y");
}

void SkeletonRig::Scale(const std::string& animation, const std::string& bone, const std::vector<Key>& keys) {
    Animation(animation)["bones"][bone]["scale"] = Sampled(keys, true, "x", "y");
}

void SkeletonRig::Alpha(const std::string& animation, const std::string& slot, const std::vector<Key>& keys) {
    Engine::Color base = Engine::Color::White();
    // The slot must be declared before this call, otherwise its RGB falls back to white. The key's
    // alpha replaces the set-up alpha and isn't multiplied by it, so slots hidden at 0 can still
    // appear.
    for (const auto& [n, s] : slots)
        if (n == slot)
            base = s.color;
    json out = json::array();
    for (json& k : Sampled(keys, false, "value", nullptr)) {
        Engine::Color c = base;
        c.a = k["value"].get<float>();
        json key = {{"time", k["time"]}, {"color", HexColor(c)}};
        // The colour keys are built anew, so a hold marked by Sampled has to be copied across or
        // it would turn into a fade.
        if (k.contains("curve"))
            key["curve"] = k["curve"];
        out.push_back(std::move(key));
    }
    Animation(animation)["slots"][slot]["color"] = std::move(out);
}

void SkeletonRig::Fire(const std::string& animation, const std::string& event, float time) {
    // Unlike the timelines, which a second call replaces, events add up. The first push_back turns
    // the new null entry into an array.
    json& list = Animation(animation)["events"];
    list.push_back({{"time", Round3(time)}, {"name", event}});
}

void SkeletonRig::Duration(const std::string& animation, float seconds) {
    Animation(animation)["duration"] = Round3(seconds);
}

const SkeletonRig::PartImage& SkeletonRig::FindPart(const std::string& name) const {
    for (const PartImage& p : parts)
        if (p.name == name)
            return p;
    throw std::logic_error("skeleton part '" + name + "' is not painted");
}

std::vector<uint8_t> SkeletonRig::AtlasPng() {
    // Shelves, tallest parts first.
    std::vector<PartImage*> order;
    // Sorting pointers leaves `parts` in its own order while the places are written into it. The
    // stable sort keeps parts of equal height in the order they were added, so the same input
    // packs the same way.
    for (PartImage& p : parts) order.push_back(&p);
    std::stable_sort(order.begin(), order.end(),
                     [](const PartImage* a, const PartImage* b) { return a->height > b->height; });
    int x = 0, y = 0, shelf = 0;
    for (PartImage* p : order) {
        const int w = p->width + kPadding * 2, h = p->height + kPadding * 2;
        if (w > kAtlasWidth)
            throw std::logic_error("skeleton part '" + p->name + "' is wider than the atlas");
        // A part that doesn't fit opens a new shelf below the tallest part of the current one.
        // Parts 200 x 250, 150 x 150 and 90 x 90 take 204 + 154 + 94 = 452 pixels and share one
        // shelf 254 high, for which the height doubles up to 256.
        if (x + w > kAtlasWidth) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        p->x = x + kPadding;
        p->y = y + kPadding;
        x += w;
        shelf = std::max(shelf, h);
    }
    atlasWidth = kAtlasWidth;
    atlasHeight = 1;
    while (atlasHeight < y + shelf) atlasHeight *= 2;
    std::vector<uint8_t> atlas(static_cast<size_t>(atlasWidth) * atlasHeight * 4, 0);
    for (const PartImage& p : parts)
        for (int row = 0; row < p.height; ++row)
            std::copy_n(p.rgba.begin() + static_cast<size_t>(row) * p.width * 4, p.width * 4,
                        atlas.begin() + (static_cast<size_t>(p.y + row) * atlasWidth + p.x) * 4);
    return EncodePng(atlasWidth, atlasHeight, atlas);
}

json SkeletonRig::Json() const {
    // The width is 0 until AtlasPng has run, so it doubles as the sign that the regions below hold
    // real places.
    if (atlasWidth == 0)
        throw std::logic_error("skeleton atlas not packed");
    json slotList = json::array(), attachments = json::object();
    for (const auto& [name, s] : slots) {
        slotList.push_back(
            {{"name", name}, {"bone", s.bone}, {"attachment", s.part}, {"color", HexColor(s.color)}});
        const PartImage& p = FindPart(s.part);
        // The region leaves out the padding, and the attachment is filed under its slot and then
        // its part, so one part can serve several slots with different offsets.
        attachments[name][s.part] = {{"region", {p.x, p.y, p.width, p.height}}, {"x", s.x}, {"y", s.y}};
    }
    json anims = json::array();
    for (const auto& [n, a] : animations) anims.push_back(a);
    return {{"skeleton", {{"texture", texturePath}, {"width", atlasWidth}, {"height", atlasHeight}}},
            {"bones", bones},
            {"slots", slotList},
            {"skins", json::array({{{"name", "default"}, {"attachments", attachments}}})},
            {"events", events},
            {"animations", anims}};
}

}  // namespace Tolvar::Tools
