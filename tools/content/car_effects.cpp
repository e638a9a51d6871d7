/*
 * Builds the stored JSON for a car's headlight and particle effects. AddCarEffects numbers the
 * effects from firstChild on, in the order they are added, and puts each index both in the
 * returned element record and in a path stored on the car or a wheel, so reordering the additions
 * renumbers the children. Offsets from the body's bounds place the car's own effects, while the
 * wheel sprays start at zero.
 */
#include "tools/content/car_effects.h"

#include "framework/serialization/serializers/renderer_records.h"
#include "tools/content/stored_values.h"

namespace Tolvar::Tools {

using Engine::Vector3;
using nlohmann::json;

namespace {
// An index path of one step, so the target must be a direct child of the root: 7 gives {"path":
// [7]}.
json Path(int child) {
    return {{"path", {child}}};
}
}  // namespace

json HeadlightLight() {
    using L = LightRecord;
    return StoredValues<L>()
        .Set(&L::type, Engine::LightType::Spot)
        .Set(&L::spotAngle, 60.0f)
        .Set(&L::innerSpotAngle, 35.0f)
        .Set(&L::color, Engine::Color{1, 0.93f, 0.7f, 1})
        .Set(&L::intensity, 4.0f)
        .Set(&L::range, 14.0f)
        .Set(&L::tag, "Untagged")
        .Set(&L::name, "headlight")
        .ToJson();
}

Vector3 HeadlightPosition(const Engine::Bounds& body) {
    return {0, body.Min().y + 0.55f, body.Max().z + 0.02f};
}

json AddCarEffects(const Engine::Bounds& body, int headlightChild, int firstChild, TransformMaker transform,
                   json& car, std::array<json, 4>& wheels) {
    car["headlight"] = Path(headlightChild);
    json elements = json::array();
    int next = firstChild;
    // Facing backwards (yaw 180): the systems emit along their forward.
    const auto add = [&](const char* name, const char* kind, Vector3 at, float yaw) {
        elements.push_back({{"pathToRootTransform", {next}},
                            {"transformData", transform(name, at, yaw, 0)},
                            {"typeName", std::string("Tolvar.Application.Entities.") + kind},
                            {"isValuesSaved", false},
                            {"mainElementsValues", json::array()}});
        // The record above holds the index before this increment, so the caller's path names the
        // same child: from firstChild 10, smoke is 10, boost 11 and the launch jets 15 and 16.
        return next++;
    };
    const Vector3 min = body.Min(), max = body.Max();
    const float rear = min.z - 0.05f, low = min.y + 0.35f;
    car["smoke"] = Path(add("smoke", "ParticleSmoke", {-0.45f, low, rear}, 180));
    car["boost"] = Path(add("boost", "ParticleBoost", {-0.45f, low, rear}, 180));
    car["speed"] = Path(add("speed", "ParticleSpeed", {0, body.center.y + 0.3f, max.z + 3.5f}, 180));
    car["crash"] = Path(add("crash", "ParticleCrash", {0, body.center.y, 0}, 0));
    car["holdBoost"] = Path(add("hold.boost", "ParticleHoldBoost", {0, body.center.y, rear - 0.3f}, 180));
    car["launch"] = json::array({Path(add("launch.left", "ParticleLaunch", {-0.5f, low, rear}, 180)),
                                 Path(add("launch.right", "ParticleLaunch", {0.5f, low, rear}, 180))});
    // isPowered has to be in the wheels' values before this call; a wheel without it counts as
    // unpowered and takes no indices. Two powered wheels add four elements to the seven above.
    for (json& wheel : wheels) {
        if (!wheel.value("isPowered", false))
            continue;
        // Thrown up and back from the tyre.
        wheel["sand"] = Path(add("sand", "ParticleSand", {}, 180));
        wheel["ice"] = Path(add("ice", "ParticleIce", {}, 180));
    }
    return elements;
}

}  // namespace Tolvar::Tools
