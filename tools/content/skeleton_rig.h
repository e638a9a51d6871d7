#pragma once
// Authoring a 2D skeletal animation in code: parts painted on sprite canvases and packed into one
// atlas, bones, slots, and animations whose eased segments are sampled into the linear keys of
// the engine's skeleton format. The result is the atlas PNG and the skeleton JSON.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/content/sprite_canvas.h"

namespace Tolvar::Tools {

// How a segment runs from the previous key to the key that carries it.
enum class Curve { Linear, InQuad, OutQuad, InOutSine, OutBack, OutCubic, Hold };

float ApplyCurve(Curve curve, float t);

struct Key {
    float time;
    float x;
    float y = 0;  // translate and scale only
    Curve curve = Curve::Linear;
};

class SkeletonRig {
public:
    // `texturePath`: the resource path the skeleton names for its atlas.
    explicit SkeletonRig(std::string texturePath);

    // A painted part; its attachment is centred on its canvas.
    void Part(const std::string& name, const SpriteCanvas& canvas);
    void Bone(const std::string& name, const std::string& parent, float x, float y, float rotation = 0,
              float scale = 1);
    // A slot showing `part` offset by (x, y) from its bone, in the set-up colour.
    void Slot(const std::string& name, const std::string& bone, const std::string& part, float x, float y,
              Engine::Color color = Engine::Color::White());
    void EventName(const std::string& name);

    // Timelines of animation `animation` (created on first use); keys in time order.
    void Rotate(const std::string& animation, const std::string& bone, const std::vector<Key>& keys);
    void Translate(const std::string& animation, const std::string& bone, const std::vector<Key>& keys);
    void Scale(const std::string& animation, const std::string& bone, const std::vector<Key>& keys);
    // Alpha keys (x) of a slot's colour, which keeps its set-up RGB.
    void Alpha(const std::string& animation, const std::string& slot, const std::vector<Key>& keys);
    void Fire(const std::string& animation, const std::string& event, float time);
    void Duration(const std::string& animation, float seconds);

    // Packs the atlas; call once, after every part.
    std::vector<uint8_t> AtlasPng();
    nlohmann::json Json() const;

private:
    struct PartImage {
        std::string name;
        int width, height;
        std::vector<uint8_t> rgba;
        int x = 0, y = 0;  // place in the atlas, from the top-left
    };
    struct SlotInfo {
        std::string bone, part;
        float x, y;
        Engine::Color color;
    };
    nlohmann::json& Animation(const std::string& name);
    static nlohmann::json Sampled(const std::vector<Key>& keys, bool twoValues, const char* a, const char* b);
    const PartImage& FindPart(const std::string& name) const;

    std::string texturePath;
    std::vector<PartImage> parts;
    int atlasWidth = 0, atlasHeight = 0;
    nlohmann::json bones = nlohmann::json::array();
    std::vector<std::pair<std::string, SlotInfo>> slots;
    nlohmann::json events = nlohmann::json::array();
    std::vector<std::pair<std::string, nlohmann::json>> animations;
};

std::string HexColor(Engine::Color c);

}  // namespace Tolvar::Tools
