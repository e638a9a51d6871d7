/*
 * Turns a JSON skeleton description into one SkeletonData and poses a Skeleton from its
 * animations. FromJson runs the readers in dependency order: bones, slots, skins, events, then
 * animations, each resolving names against what was read before it. Timelines therefore hold
 * indices and fired events hold pointers, and only attachment names are still looked up during
 * playback. The readers report a bad field through one Reader, whose ResourceError abandons the
 * half-built object. Animation::Apply relies on what loading checked, above all valid indices and
 * keys in time order.
 */
#include "engine/skeletal/skeleton_data.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/resources/resource_error.h"
#include "engine/skeletal/skeleton.h"

namespace Engine {

using nlohmann::json;

// Scans the entries in order, so the first match on both slot and name wins. The pointer refers
// into the entries vector and dies if that vector is changed or freed.
const RegionAttachment* Skin::Find(int slot, std::string_view attachmentName) const {
    for (const Entry& e : entries)
        if (e.slot == slot && e.attachment.name == attachmentName) return &e.attachment;
    return nullptr;
}

// Returns the position in the vector, or -1 for an unknown name. During loading the vector holds
// only what has been read so far, and the readers use that to detect duplicates and to insist on
// earlier parents.
int SkeletonData::FindBone(std::string_view name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return -1;
}
int SkeletonData::FindSlot(std::string_view name) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == name) return static_cast<int>(i);
    return -1;
}
// Returns null for an unknown name. The result points into the skins vector, so reordering or
// growing that vector makes it stale.
const Skin* SkeletonData::FindSkin(std::string_view name) const {
    for (const Skin& s : skins)
        if (s.name == name) return &s;
    return nullptr;
}
const Animation* SkeletonData::FindAnimation(std::string_view name) const {
    for (const Animation& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}
// Loaded animations keep the pointers this returns, so the events vector must not change once
// ReadAnimations has run.
const EventData* SkeletonData::FindEvent(std::string_view name) const {
    for (const EventData& e : events)
        if (e.name == name) return &e;
    return nullptr;
}

namespace {

// The key in effect at `time`: the last one at or before it (the first before any).
template <class Key>
size_t KeyAt(const std::vector<Key>& keys, float time) {
    // Needs keys sorted by time. With keys at 0, 1 and 2 seconds, 1.5 gives index 1; among keys
    // with equal times the last one wins. An empty vector also gives 0, so callers check for keys
    // before indexing.
    size_t i = 0;
    while (i + 1 < keys.size() && keys[i + 1].time <= time) ++i;
    return i;
}

// Gives the track's value at a time, blending between the surrounding keys unless the earlier one
// is stepped. The keys must not be empty.
template <class Key, class T>
T Sample(const std::vector<Key>& keys, float time, T (*lerp)(const T&, const T&, float)) {
    const size_t i = KeyAt(keys, time);
    const Key& k = keys[i];
    // Outside the keyed range the nearest key's value holds: the first before the start, the last
    // after the end.
    if (i + 1 >= keys.size() || time <= k.time || k.curve == CurveType::Stepped) return k.value;
    const Key& n = keys[i + 1];
    // The divisor cannot be zero: KeyAt stopped because the next key is later than time, and time
    // is already past this key. With keys at 1 and 3 seconds, time 1.5 gives u = 0.25.
    const float u = (time - k.time) / (n.time - k.time);
    return lerp(k.value, n.value, u);
}

// Angles are blended as plain numbers without taking the shorter way round: from 350 to 10 degrees
// the midpoint is 180, not 0.
float LerpF(const float& a, const float& b, float u) { return a + (b - a) * u; }
Vector2 LerpV(const Vector2& a, const Vector2& b, float u) { return a + (b - a) * u; }
Color LerpC(const Color& a, const Color& b, float u) { return a + (b - a) * u; }

}  // namespace

// Writes values computed from the set-up pose and the keys, never from the bone's current values,
// so applying the same time twice gives the same pose. Channels without keys are left alone, which
// is why SkeletonInstance::Pose resets the bones first and updates world transforms afterwards.
void Animation::Apply(Skeleton& skeleton, float time) const {
    std::vector<Bone>& bonesOut = skeleton.Bones();
    for (const BoneTimeline& t : bones) {
        // The index was resolved against the SkeletonData at load, so the skeleton must have been
        // built from that same data.
        Bone& bone = bonesOut[t.bone];
        const BoneData& setup = *bone.data;
        if (!t.rotate.empty()) bone.rotation = setup.rotation + Sample(t.rotate, time, &LerpF);
        if (!t.translate.empty()) {
            const Vector2 v = Sample(t.translate, time, &LerpV);
            bone.x = setup.x + v.x;
            bone.y = setup.y + v.y;
        }
        if (!t.scale.empty()) {
            const Vector2 v = Sample(t.scale, time, &LerpV);
            // Scale keys are factors: a set-up scale of 2 with a key of 1.5 gives 3, and a key of
            // 1 keeps the set-up scale.
            bone.scaleX = setup.scaleX * v.x;
            bone.scaleY = setup.scaleY * v.y;
        }
    }
    std::vector<Slot>& slotsOut = skeleton.Slots();
    for (const SlotTimeline& t : slots) {
        Slot& slot = slotsOut[t.slot];
        // Before the first attachment key the slot keeps whatever it shows now, unlike the sampled
        // channels, which take their first key's value early.
        if (!t.attachment.empty() && time >= t.attachment.front().time) {
            const AttachmentKey& k = t.attachment[KeyAt(t.attachment, time)];
            // An empty key name clears the slot. Other names are looked up through the skeleton at
            // this moment, not stored as pointers in the key.
            slot.attachment = k.name.empty() ? nullptr : skeleton.GetAttachment(t.slot, k.name);
        }
        // Replaces the slot's colour outright; the set-up colour is not multiplied in.
        if (!t.color.empty()) slot.color = Sample(t.color, time, &LerpC);
    }
}

namespace {

// Reads fields with errors that name the file and the field's path.
class Reader {
public:
    // Keeps a reference to the file name, so the string must outlive the reader. In FromJson it is
    // the caller's argument, which does.
    explicit Reader(const std::string& file) : file(file) {}

    // Never returns, which lets the methods below go on to use a value straight after checking it.
    [[noreturn]] void Fail(const std::string& path, const std::string& problem) const {
        throw ResourceError(file, path + ": " + problem);
    }
    // A missing field gives the fallback, while a field of the wrong type is an error. Whole
    // numbers such as 3 are accepted too.
    float Number(const json& node, const char* field, float fallback, const std::string& path) const {
        if (!node.contains(field)) return fallback;
        if (!node[field].is_number()) Fail(path + "." + field, "must be a number");
        return node[field].get<float>();
    }
    // Stricter than Number: 2.0 is a floating-point value in the parsed JSON and is rejected.
    int Int(const json& node, const char* field, int fallback, const std::string& path) const {
        if (!node.contains(field)) return fallback;
        if (!node[field].is_number_integer()) Fail(path + "." + field, "must be an integer");
        return node[field].get<int>();
    }
    // An explicit null counts as absent, so an attachment key with a null name falls back to the
    // empty name, which clears the slot.
    std::string String(const json& node, const char* field, const std::string& fallback,
                       const std::string& path) const {
        if (!node.contains(field) || node[field].is_null()) return fallback;
        if (!node[field].is_string()) Fail(path + "." + field, "must be a string");
        return node[field].get<std::string>();
    }
    // A node that is not an object is reported as lacking the field, so list readers can pass
    // elements here before checking their type.
    std::string Required(const json& node, const char* field, const std::string& path) const {
        if (!node.is_object() || !node.contains(field)) Fail(path + "." + field, "is missing");
        if (!node[field].is_string() || node[field].get<std::string>().empty())
            Fail(path + "." + field, "must be a non-empty string");
        return node[field].get<std::string>();
    }
    // The colour c is returned only after FromHex has accepted the text; a non-string value fails
    // before any conversion.
    Color ColorField(const json& node, const char* field, Color fallback, const std::string& path) const {
        if (!node.contains(field)) return fallback;
        Color c;
        if (!node[field].is_string() || !Color::FromHex(node[field].get<std::string>().c_str(), c))
            Fail(path + "." + field, "must be \"#RRGGBB\" or \"#RRGGBBAA\"");
        return c;
    }
    // Returns a reference into the parsed document, or to a shared empty array when the field is
    // absent, so callers can loop without a special case. The document must stay alive while the
    // result is used.
    const json& Array(const json& node, const char* field, const std::string& path) const {
        static const json empty = json::array();
        if (!node.contains(field)) return empty;
        if (!node[field].is_array()) Fail(path + "." + field, "must be an array");
        return node[field];
    }
    const json& Object(const json& node, const char* field, const std::string& path) const {
        static const json empty = json::object();
        if (!node.contains(field)) return empty;
        if (!node[field].is_object()) Fail(path + "." + field, "must be an object");
        return node[field];
    }
    // Interpolation is linear when the key names no curve.
    CurveType Curve(const json& key, const std::string& path) const {
        const std::string c = String(key, "curve", "linear", path);
        if (c == "linear") return CurveType::Linear;
        if (c == "stepped") return CurveType::Stepped;
        Fail(path + ".curve", "must be \"linear\" or \"stepped\"");
    }
    // Checks a key's order as it is read; callers start previous at 0 for each track and pass the
    // result back in. Equal times are allowed, and KeyAt then picks the later key. This order is
    // what KeyAt and LastTime depend on.
    float Time(const json& key, float previous, const std::string& path) const {
        if (!key.is_object()) Fail(path, "must be an object");
        const float t = Number(key, "time", 0.0f, path);
        if (t < 0.0f) Fail(path + ".time", "must not be negative");
        if (t < previous) Fail(path + ".time", "keys must be in time order");
        return t;
    }

private:
    const std::string& file;
};

// Builds one step of an error path: "bones" and 2 give "bones[2]".
std::string Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

// Bones are stored in file order, and each parent's index is smaller than its child's.
void ReadBones(const Reader& r, const json& root, SkeletonData& out) {
    const json& bones = r.Array(root, "bones", "");
    if (bones.empty()) r.Fail("bones", "a skeleton needs at least one bone");
    for (size_t i = 0; i < bones.size(); ++i) {
        const std::string path = Index("bones", i);
        const json& b = bones[i];
        BoneData bone;
        bone.name = r.Required(b, "name", path);
        // The bone is not in the vector yet, so a hit here means an earlier one has the same name.
        if (out.FindBone(bone.name) >= 0) r.Fail(path + ".name", "duplicate bone " + bone.name);
        const std::string parent = r.String(b, "parent", "", path);
        if (!parent.empty()) {
            // Looking only among bones already read rules out cycles and a bone being its own
            // parent. It also makes the first bone a root, since no name can be found for it.
            bone.parent = out.FindBone(parent);
            if (bone.parent < 0) r.Fail(path + ".parent", "no earlier bone named " + parent);
        } else if (i > 0) {
            r.Fail(path + ".parent", "is missing (only the first bone is the root)");
        }
        bone.x = r.Number(b, "x", 0, path);
        bone.y = r.Number(b, "y", 0, path);
        bone.rotation = r.Number(b, "rotation", 0, path);
        bone.scaleX = r.Number(b, "scaleX", 1, path);
        bone.scaleY = r.Number(b, "scaleY", 1, path);
        bone.length = r.Number(b, "length", 0, path);
        out.bones.push_back(std::move(bone));
    }
}

// A slot's position in the file becomes its index and its place in the draw order. The set-up
// attachment is only stored as a name here, because the skins that define it refer to slots and
// are read later; FromJson checks it at the end.
void ReadSlots(const Reader& r, const json& root, SkeletonData& out) {
    const json& slots = r.Array(root, "slots", "");
    for (size_t i = 0; i < slots.size(); ++i) {
        const std::string path = Index("slots", i);
        SlotData slot;
        slot.name = r.Required(slots[i], "name", path);
        if (out.FindSlot(slot.name) >= 0) r.Fail(path + ".name", "duplicate slot " + slot.name);
        const std::string bone = r.Required(slots[i], "bone", path);
        slot.bone = out.FindBone(bone);
        if (slot.bone < 0) r.Fail(path + ".bone", "no bone named " + bone);
        slot.attachment = r.String(slots[i], "attachment", "", path);
        slot.color = r.ColorField(slots[i], "color", Color::White(), path);
        out.slots.push_back(std::move(slot));
    }
}

// Flattens the nested slot and attachment objects into one entry list per skin, with the slot name
// replaced by its index. Needs the slots and the texture size to be read already.
void ReadSkins(const Reader& r, const json& root, SkeletonData& out) {
    const json& skins = r.Array(root, "skins", "");
    for (size_t i = 0; i < skins.size(); ++i) {
        const std::string path = Index("skins", i);
        Skin skin;
        skin.name = r.Required(skins[i], "name", path);
        const json& slots = r.Object(skins[i], "attachments", path);
        for (const auto& [slotName, attachments] : slots.items()) {
            const std::string slotPath = path + ".attachments." + slotName;
            const int slot = out.FindSlot(slotName);
            if (slot < 0) r.Fail(slotPath, "no slot named " + slotName);
            if (!attachments.is_object()) r.Fail(slotPath, "must be an object of attachments");
            for (const auto& [name, a] : attachments.items()) {
                const std::string ap = slotPath + "." + name;
                if (!a.is_object()) r.Fail(ap, "must be an object");
                RegionAttachment att;
                att.name = name;
                att.x = r.Number(a, "x", 0, ap);
                att.y = r.Number(a, "y", 0, ap);
                att.rotation = r.Number(a, "rotation", 0, ap);
                att.scaleX = r.Number(a, "scaleX", 1, ap);
                att.scaleY = r.Number(a, "scaleY", 1, ap);
                att.color = r.ColorField(a, "color", Color::White(), ap);
                if (a.contains("region")) {
                    const json& region = a["region"];
                    if (!region.is_array() || region.size() != 4 ||
                        !std::all_of(region.begin(), region.end(), [](const json& v) { return v.is_number(); }))
                        r.Fail(ap + ".region", "must be [x, y, width, height] in pixels");
                    // The texture size is demanded only when a region is given, because the UV
                    // divisions below would otherwise divide by zero.
                    if (out.width <= 0 || out.height <= 0)
                        r.Fail("skeleton.width", "texture width and height are needed for regions");
                    // For a 256 by 128 texture, region [0, 0, 64, 32] gives uvMin (0, 0.75) and
                    // uvMax (0.25, 1): the image's top-left corner is at the top of texture space.
                    const float x = region[0].get<float>(), y = region[1].get<float>();
                    const float w = region[2].get<float>(), h = region[3].get<float>();
                    // Regions count y from the image's top; texture rows run bottom to top.
                    att.uvMin = {x / out.width, 1.0f - (y + h) / out.height};
                    att.uvMax = {(x + w) / out.width, 1.0f - y / out.height};
                    // The drawn size defaults to the region's pixel size but can differ, which
                    // stretches the picture without changing its UVs.
                    att.width = r.Number(a, "width", w, ap);
                    att.height = r.Number(a, "height", h, ap);
                } else {
                    // Without a region the UVs keep their 0 to 1 defaults, the whole texture, and
                    // the size is 0 unless given.
                    att.width = r.Number(a, "width", 0, ap);
                    att.height = r.Number(a, "height", 0, ap);
                }
                skin.entries.push_back(Skin::Entry{slot, std::move(att)});
            }
        }
        out.skins.push_back(std::move(skin));
    }
}

// The payload values read here are defaults, which a key in an animation may replace field by
// field.
void ReadEvents(const Reader& r, const json& root, SkeletonData& out) {
    const json& events = r.Array(root, "events", "");
    for (size_t i = 0; i < events.size(); ++i) {
        const std::string path = Index("events", i);
        EventData e;
        e.name = r.Required(events[i], "name", path);
        e.intValue = r.Int(events[i], "int", 0, path);
        e.floatValue = r.Number(events[i], "float", 0, path);
        e.stringValue = r.String(events[i], "string", "", path);
        out.events.push_back(std::move(e));
    }
}

// Takes the last key as the latest, which holds because Time rejects keys out of order.
template <class Key>
float LastTime(const std::vector<Key>& keys) {
    return keys.empty() ? 0.0f : keys.back().time;
}

// Reads each animation's bone, slot and event tracks and derives its length from the latest key
// found. Must follow the readers for bones, slots and events, whose names it resolves.
void ReadAnimations(const Reader& r, const json& root, SkeletonData& out) {
    const json& animations = r.Array(root, "animations", "");
    out.animations.reserve(animations.size());
    for (size_t i = 0; i < animations.size(); ++i) {
        const std::string path = Index("animations", i);
        const json& a = animations[i];
        Animation anim;
        anim.name = r.Required(a, "name", path);
        float end = 0;
        for (const auto& [boneName, timelines] : r.Object(a, "bones", path).items()) {
            const std::string bp = path + ".bones." + boneName;
            BoneTimeline t;
            t.bone = out.FindBone(boneName);
            if (t.bone < 0) r.Fail(bp, "no bone named " + boneName);
            // Order is checked within one track only, so previous starts again at 0 for every
            // track.
            float previous = 0;
            const json& rotate = r.Array(timelines, "rotate", bp);
            for (size_t k = 0; k < rotate.size(); ++k) {
                const std::string kp = Index(bp + ".rotate", k);
                previous = r.Time(rotate[k], previous, kp);
                t.rotate.push_back(FloatKey{previous, r.Number(rotate[k], "value", 0, kp), r.Curve(rotate[k], kp)});
            }
            for (const char* kind : {"translate", "scale"}) {
                // A key that omits an axis must leave the set-up pose unchanged there: 1 for
                // scale, which multiplies, and 0 for translation, which is added.
                const float fallback = std::string(kind) == "scale" ? 1.0f : 0.0f;
                const json& keys = r.Array(timelines, kind, bp);
                previous = 0;
                auto& target = std::string(kind) == "scale" ? t.scale : t.translate;
                for (size_t k = 0; k < keys.size(); ++k) {
                    const std::string kp = Index(bp + "." + kind, k);
                    previous = r.Time(keys[k], previous, kp);
                    target.push_back(Vector2Key{previous,
                                                {r.Number(keys[k], "x", fallback, kp), r.Number(keys[k], "y", fallback, kp)},
                                                r.Curve(keys[k], kp)});
                }
            }
            end = std::max({end, LastTime(t.rotate), LastTime(t.translate), LastTime(t.scale)});
            anim.bones.push_back(std::move(t));
        }
        for (const auto& [slotName, timelines] : r.Object(a, "slots", path).items()) {
            const std::string sp = path + ".slots." + slotName;
            SlotTimeline t;
            t.slot = out.FindSlot(slotName);
            if (t.slot < 0) r.Fail(sp, "no slot named " + slotName);
            float previous = 0;
            const json& attachment = r.Array(timelines, "attachment", sp);
            for (size_t k = 0; k < attachment.size(); ++k) {
                const std::string kp = Index(sp + ".attachment", k);
                previous = r.Time(attachment[k], previous, kp);
                // The attachment name is not checked against the skins here; it is resolved when
                // the animation is applied.
                t.attachment.push_back(AttachmentKey{previous, r.String(attachment[k], "name", "", kp)});
            }
            previous = 0;
            const json& color = r.Array(timelines, "color", sp);
            for (size_t k = 0; k < color.size(); ++k) {
                const std::string kp = Index(sp + ".color", k);
                previous = r.Time(color[k], previous, kp);
                t.color.push_back(ColorKey{previous, r.ColorField(color[k], "color", Color::White(), kp),
                                           r.Curve(color[k], kp)});
            }
            end = std::max({end, LastTime(t.attachment), LastTime(t.color)});
            anim.slots.push_back(std::move(t));
        }
        const json& events = r.Array(a, "events", path);
        float previous = 0;
        for (size_t k = 0; k < events.size(); ++k) {
            const std::string kp = Index(path + ".events", k);
            previous = r.Time(events[k], previous, kp);
            const std::string name = r.Required(events[k], "name", kp);
            // The pointer goes into the vector owned by out. It stays valid because no events are
            // added after ReadEvents and FromJson hands over the same heap object.
            const EventData* data = out.FindEvent(name);
            if (!data) r.Fail(kp + ".name", "no event named " + name);
            Event e;
            e.data = data;
            e.time = previous;
            // Payload fields absent from the key take the event definition's values, so a key can
            // override just one of them.
            e.intValue = r.Int(events[k], "int", data->intValue, kp);
            e.floatValue = r.Number(events[k], "float", data->floatValue, kp);
            e.stringValue = r.String(events[k], "string", data->stringValue, kp);
            anim.events.push_back(std::move(e));
        }
        end = std::max(end, LastTime(anim.events));
        // The length defaults to the latest key or event: tracks ending at 1.5 seconds with an
        // event at 2 give 2. An explicit duration wins, whether longer, to hold the last pose, or
        // shorter.
        anim.duration = r.Number(a, "duration", end, path);
        if (anim.duration < 0) r.Fail(path + ".duration", "must not be negative");
        out.animations.push_back(std::move(anim));
    }
}

}  // namespace

// Builds the whole skeleton or throws; the caller owns the result. It records texturePath but
// leaves the texture pointer null.
std::unique_ptr<SkeletonData> SkeletonData::FromJson(std::string_view text, const std::string& fileName) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        // Turns the parser's exception into the same error type as the field errors, keeping its
        // message.
        throw ResourceError(fileName, std::string("invalid JSON: ") + e.what());
    }
    const Reader r(fileName);
    if (!root.is_object()) r.Fail("(root)", "a skeleton must be a JSON object");
    auto out = std::make_unique<SkeletonData>();
    const json& head = r.Object(root, "skeleton", "");
    out->texturePath = r.String(head, "texture", "", "skeleton");
    // The texture size has to be known before ReadSkins, which divides region pixels by it. Zero
    // means not given.
    out->width = r.Number(head, "width", 0, "skeleton");
    out->height = r.Number(head, "height", 0, "skeleton");
    ReadBones(r, root, *out);
    ReadSlots(r, root, *out);
    ReadSkins(r, root, *out);
    // The default skin is looked up first in many places: keep it in front.
    const auto def = std::find_if(out->skins.begin(), out->skins.end(), [](const Skin& s) { return s.name == "default"; });
    // Moves that one skin to the front and keeps the others in order: A, default, B becomes
    // default, A, B. This is harmless here because nothing holds a pointer or index to a skin yet.
    if (def != out->skins.end()) std::rotate(out->skins.begin(), def, def + 1);
    ReadEvents(r, root, *out);
    ReadAnimations(r, root, *out);
    // Set-up attachments can be checked only now that slots and skins are both known. They must
    // exist in the default skin, so a slot that names one makes that skin mandatory.
    for (size_t i = 0; i < out->slots.size(); ++i) {
        const SlotData& s = out->slots[i];
        const Skin* def = out->DefaultSkin();
        if (!s.attachment.empty() && (!def || !def->Find(static_cast<int>(i), s.attachment)))
            r.Fail(Index("slots", i) + ".attachment", "no attachment " + s.attachment + " in the default skin");
    }
    return out;
}

}  // namespace Engine
