#pragma once
// Shared, read-only description of a 2D skeleton: bones, slots, skins of region attachments,
// named events and animations. Loaded from our own JSON format (docs/modules/skeletal.md).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/color.h"

namespace Engine {

class Texture;

struct BoneData {
    std::string name;
    int parent = -1;  // index into the bones, always earlier
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    float length = 0;
};

// A textured rectangle placed relative to its slot's bone.
struct RegionAttachment {
    std::string name;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    float width = 0, height = 0;
    Color color = Color::White();
    Vector2 uvMin{0, 0}, uvMax{1, 1};  // bottom-left and top-right in the texture
};

struct SlotData {
    std::string name;
    int bone = 0;
    std::string attachment;  // set-up attachment name; empty: none
    Color color = Color::White();
};

struct Skin {
    std::string name;
    struct Entry {
        int slot;
        RegionAttachment attachment;
    };
    std::vector<Entry> entries;
    const RegionAttachment* Find(int slot, std::string_view attachmentName) const;
};

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

// One firing of an event: its definition and the payload at that key.
struct Event {
    const EventData* data = nullptr;
    float time = 0;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    const std::string& Name() const { return data->name; }
};

enum class CurveType { Linear, Stepped };

struct FloatKey {
    float time;
    float value;
    CurveType curve;
};
struct Vector2Key {
    float time;
    Vector2 value;
    CurveType curve;
};
struct ColorKey {
    float time;
    Color value;
    CurveType curve;
};
struct AttachmentKey {
    float time;
    std::string name;  // empty: no attachment
};

struct BoneTimeline {
    int bone;
    std::vector<FloatKey> rotate;       // degrees added to the set-up rotation
    std::vector<Vector2Key> translate;  // added to the set-up position
    std::vector<Vector2Key> scale;      // multiplies the set-up scale
};
struct SlotTimeline {
    int slot;
    std::vector<AttachmentKey> attachment;
    std::vector<ColorKey> color;
};

class Skeleton;

class Animation {
public:
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
    std::vector<Event> events;  // sorted by time

    // Poses the skeleton at `time` (seconds into the animation, already wrapped for loops).
    void Apply(Skeleton& skeleton, float time) const;
};

class SkeletonData : public Asset {
public:
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;  // draw order, back to front
    std::vector<Skin> skins;      // "default" first when present
    std::vector<EventData> events;
    std::vector<Animation> animations;
    std::string texturePath;  // resource path of the atlas, may be empty
    Texture* texture = nullptr;
    float width = 0, height = 0;  // texture size in pixels the regions refer to

    int FindBone(std::string_view name) const;
    int FindSlot(std::string_view name) const;
    const Skin* FindSkin(std::string_view name) const;
    const Skin* DefaultSkin() const { return FindSkin("default"); }
    const Animation* FindAnimation(std::string_view name) const;
    const EventData* FindEvent(std::string_view name) const;

    // Throws ResourceError naming the file and the field ("animations.open.bones.lid.rotate[1].time").
    static std::unique_ptr<SkeletonData> FromJson(std::string_view text, const std::string& fileName);
};

}  // namespace Engine
