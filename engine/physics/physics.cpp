/*
 * Keeps the process-wide physics settings in one static object and passes queries on to the
 * PhysicsWorld of the current scene. The world is looked up anew on each call, so queries follow a
 * scene change. Changes to gravity and the layer matrix are stored and also handed to the current
 * world, if there is one; the other setters only store. Loading settings from JSON goes through
 * these same setters.
 */
#include "engine/physics/physics.h"

#include <array>
#include <nlohmann/json.hpp>

#include "engine/core/layers.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"
#include "engine/resources/resource_error.h"

namespace Engine {

namespace {
struct Settings {
    Vector3 gravity{0, -9.81f, 0};
    bool queriesHitTriggers = true;
    float defaultContactOffset = 0.01f;
    float bounceThreshold = 2.0f;
    // Bit b of masks[a] is set when layers a and b collide. IgnoreLayerCollision writes both
    // halves, which keeps the matrix symmetric.
    std::array<uint32_t, 32> masks;
    Settings() { masks.fill(0xFFFFFFFFu); }
};
// Created on first use, so the settings are ready even for a call made during static
// initialisation.
Settings& S() {
    static Settings s;
    return s;
}
bool ValidLayer(int l) {
    return l >= 0 && l < 32;
}
}  // namespace

Vector3 Physics::Gravity() {
    return S().gravity;
}
void Physics::SetGravity(Vector3 value) {
    // Stored before the world is looked up, so the value is kept when no scene is current.
    S().gravity = value;
    if (PhysicsWorld* w = CurrentWorld())
        w->SetGravity(value);
}
bool Physics::QueriesHitTriggers() {
    return S().queriesHitTriggers;
}
void Physics::SetQueriesHitTriggers(bool value) {
    S().queriesHitTriggers = value;
}
float Physics::DefaultContactOffset() {
    return S().defaultContactOffset;
}
void Physics::SetDefaultContactOffset(float value) {
    // Keeps the offset above zero: zero, negative values and NaN all fail the comparison and
    // become 1e-5.
    S().defaultContactOffset = value > 1e-5f ? value : 1e-5f;
}
float Physics::BounceThreshold() {
    return S().bounceThreshold;
}
void Physics::SetBounceThreshold(float value) {
    S().bounceThreshold = value;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b))
        return;
    auto& m = S().masks;
    if (ignore) {
        // Ignoring layers 0 and 5 clears bit 5 in masks[0], giving 0xFFFFFFDF from a full mask,
        // and bit 0 in masks[5], giving 0xFFFFFFFE. With a equal to b both lines touch the same
        // bit, which does no harm.
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    } else {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    }
    // Pairs the world already has were filtered by the old matrix, so they have to be judged
    // again.
    if (PhysicsWorld* w = CurrentWorld())
        w->RefilterAllPairs();
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    if (!ValidLayer(a) || !ValidLayer(b))
        return false;
    return (S().masks[a] & (1u << b)) == 0;
}

uint32_t Physics::GetLayerCollisionMask(int layer) {
    return ValidLayer(layer) ? S().masks[layer] : 0u;
}

void Physics::SetLayerCollisionMask(int layer, uint32_t mask) {
    if (!ValidLayer(layer))
        return;
    // Goes bit by bit through IgnoreLayerCollision so that the other layers' rows change too. Mask
    // 0x1 for layer 3 leaves it colliding with layer 0 only and clears bit 3 in every other row,
    // its own included. With a current world, each of the 32 calls refilters the pairs.
    for (int other = 0; other < 32; ++other) IgnoreLayerCollision(layer, other, (mask & (1u << other)) == 0);
}

void Physics::LoadSettingsJson(std::string_view json, const std::string& source) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(json);
    } catch (const nlohmann::json::parse_error& e) {
        throw ResourceError(source, std::string("invalid JSON: ") + e.what());
    }
    if (!doc.is_object())
        throw ResourceError(source, "physics settings must be a JSON object");
    auto layerOf = [&](const nlohmann::json& v) {
        // Starting at -1 sends values of any other type, such as true or 1.5, into the same error
        // as a number out of range.
        int l = -1;
        if (v.is_number_integer())
            l = v.get<int>();
        else if (v.is_string())
            l = Layers::NameToLayer(v.get<std::string>());
        if (!ValidLayer(l))
            throw ResourceError(source, "field 'ignore' names an unknown layer: " + v.dump());
        return l;
    };
    // The list only adds ignored pairs; pairs it does not name keep their present state.
    if (auto it = doc.find("ignore"); it != doc.end()) {
        if (!it->is_array())
            throw ResourceError(source, "field 'ignore' must be an array of layer pairs");
        for (const auto& pair : *it) {
            if (!pair.is_array() || pair.size() != 2)
                throw ResourceError(source, "field 'ignore' must hold pairs of layers, got " + pair.dump());
            IgnoreLayerCollision(layerOf(pair[0]), layerOf(pair[1]), true);
        }
    }
    if (auto it = doc.find("gravity"); it != doc.end()) {
        // The size is tested before the elements are read, so indices 0 to 2 exist by then.
        if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
            !(*it)[2].is_number())
            throw ResourceError(source, "field 'gravity' must be three numbers");
        SetGravity({(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()});
    }
    if (auto it = doc.find("queriesHitTriggers"); it != doc.end()) {
        if (!it->is_boolean())
            throw ResourceError(source, "field 'queriesHitTriggers' must be true or false");
        SetQueriesHitTriggers(it->get<bool>());
    }
}

void Physics::Reset() {
    // Replaces the stored values only; nothing is passed to the current world here.
    S() = Settings{};
}

PhysicsWorld* Physics::CurrentWorld() {
    Scene* s = Scene::Current();
    // Null both without a current scene and for a scene that has no PhysicsWorld, so each caller
    // tests the result.
    return s ? s->FindSystem<PhysicsWorld>() : nullptr;
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* w = CurrentWorld())
        w->SyncTransforms();
}

bool Physics::HitsTriggers(QueryTriggerInteraction t) {
    // UseGlobal defers to the stored setting at the moment of the query; any mode other than these
    // two leaves triggers out.
    return t == QueryTriggerInteraction::Collide ||
           (t == QueryTriggerInteraction::UseGlobal && S().queriesHitTriggers);
}

bool Physics::Raycast(Vector3 o, Vector3 d, RaycastHit& hit, float maxDistance, uint32_t mask,
                      QueryTriggerInteraction t) {
    PhysicsWorld* w = CurrentWorld();
    return w && w->Raycast(o, d, hit, maxDistance, mask, t);
}

bool Physics::Raycast(Vector3 o, Vector3 d, float maxDistance, uint32_t mask, QueryTriggerInteraction t) {
    RaycastHit hit;
    return Raycast(o, d, hit, maxDistance, mask, t);
}

int Physics::RaycastAll(Vector3 o, Vector3 d, std::vector<RaycastHit>& hits, float maxDistance, uint32_t mask,
                        QueryTriggerInteraction t) {
    // Cleared before the world is looked up, so a call without a world does not leave old hits
    // behind.
    hits.clear();
    PhysicsWorld* w = CurrentWorld();
    return w ? w->RaycastAll(o, d, hits, maxDistance, mask, t) : 0;
}

bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, uint32_t mask,
                       QueryTriggerInteraction t) {
    const Vector3 d = end - start;
    const float len = d.Magnitude();
    // Points this close give no usable direction, and dividing by a zero length would spoil the
    // ray.
    if (len < 1e-6f)
        return false;
    // The length becomes the ray's range, so nothing past `end` is reported. From (0,0,0) to
    // (0,0,4) this casts along (0,0,1) for 4 units.
    return Raycast(start, d / len, hit, len, mask, t);
}

bool Physics::SphereCast(Vector3 o, float r, Vector3 d, RaycastHit& hit, float maxDistance, uint32_t mask,
                         QueryTriggerInteraction t) {
    PhysicsWorld* w = CurrentWorld();
    return w && w->SphereCast(o, r, d, hit, maxDistance, mask, t);
}

bool Physics::BoxCast(Vector3 c, Vector3 h, Vector3 d, RaycastHit& hit, const Quaternion& q,
                      float maxDistance, uint32_t mask, QueryTriggerInteraction t) {
    PhysicsWorld* w = CurrentWorld();
    return w && w->BoxCast(c, h, d, hit, q, maxDistance, mask, t);
}

int Physics::OverlapSphere(Vector3 p, float r, std::vector<Collider*>& results, uint32_t mask,
                           QueryTriggerInteraction t) {
    // As in RaycastAll, the list is emptied even when there is no world to ask.
    results.clear();
    PhysicsWorld* w = CurrentWorld();
    return w ? w->OverlapSphere(p, r, results, mask, t) : 0;
}

int Physics::OverlapBox(Vector3 c, Vector3 h, std::vector<Collider*>& results, const Quaternion& q,
                        uint32_t mask, QueryTriggerInteraction t) {
    results.clear();
    PhysicsWorld* w = CurrentWorld();
    return w ? w->OverlapBox(c, h, results, q, mask, t) : 0;
}

}  // namespace Engine
