/*
 * Turns the finish block's chest route and lucky box from YAML source into points and component
 * JSON. The route is checked point by point and returned as plain vectors. For the lucky box, one
 * running child index ties everything together: each wall or coin takes the next index, its path
 * is noted for the root's LuckyBox record, and the burst takes the index after the last of them.
 * Children, pooled burst and root component therefore agree only if the caller appends them in
 * that order from firstChild.
 */
#include "tools/content/chest_parts.h"

#include <cmath>

#include "engine/core/quaternion.h"
#include "framework/serialization/serializers/body_records.h"
#include "framework/serialization/serializers/collider_records.h"
#include "framework/serialization/serializers/renderer_records.h"
#include "framework/serialization/serializers/transform_record.h"
#include "game/serialization/lucky_box_record.h"
#include "tools/content/stored_values.h"

namespace Tolvar::Tools {

using Engine::Vector3;
using nlohmann::json;

namespace {

// Rounds to five decimals so the stored JSON stays short: 0.70710678 becomes 70710.678, then
// 70711, then 0.70711. Anything smaller than a millionth in size becomes a plain positive zero,
// which also drops the sign of tiny negative results.
float Tidy(float v) {
    return std::abs(v) < 1e-6f ? 0.0f : std::round(v * 1e5f) / 1e5f;
}
Vector3 Tidy(Vector3 v) {
    return {Tidy(v.x), Tidy(v.y), Tidy(v.z)};
}

// Only yaw is taken, so a piece can turn about the vertical axis but not tilt. The quaternion's
// four parts are rounded one by one, which leaves its length equal to one only to about five
// decimals.
json Transform(const std::string& name, Vector3 position, float yaw) {
    using T = TransformData;
    const Engine::Quaternion q = Engine::Quaternion::Euler(0, yaw, 0);
    return StoredValues<T>()
        .Set(&T::localPosition, Tidy(position))
        .Set(&T::localRotation, {Tidy(q.x), Tidy(q.y), Tidy(q.z), Tidy(q.w)})
        .Set(&T::localScale, {1, 1, 1})
        .Set(&T::tag, "Untagged")
        .Set(&T::name, name)
        .Set(&T::isEnabled, true)
        .Set(&T::layer, 0)
        .ToJson();
}

// One wall or coin: its mesh, a box from the mesh's bounds, and a body that waits, kinematic and
// without gravity, until the box is opened.
MarkerElement Body(SourceFields& p, int index, const std::string& name, const ModelCatalogue& models) {
    const std::string mesh = p.String("mesh");
    const auto it = models.find(mesh);
    // The use of it->second further down relies on Fail not returning, because the iterator is the
    // end iterator here.
    if (it == models.end())
        p.Fail("mesh", "no piece " + mesh + " among the models built from content/models");
    const Vector3 position = p.Vector("position", {});
    const float yaw = p.Float("yaw", 0);
    p.Finish();
    // The bounds come from the built model rather than the source, so a changed mesh changes its
    // collider on the next build. They are in the mesh's own space, which is why position and yaw
    // are not added to the collider.
    const Engine::Bounds& bounds = it->second.bounds;
    MarkerElement e{{index}, {{"Engine.Transform", Transform(name, position, yaw)}}};
    e.components.push_back({"Engine.MeshFilter", StoredValues<MeshFilterRecord>()
                                                     .Set(&MeshFilterRecord::sharedMeshPath, mesh)
                                                     .Set(&MeshFilterRecord::tag, "Untagged")
                                                     .Set(&MeshFilterRecord::name, name)
                                                     .ToJson()});
    e.components.push_back(
        {"Engine.MeshRenderer", StoredValues<MeshRendererRecord>()
                                    .Set(&MeshRendererRecord::enabled, true)
                                    .Set(&MeshRendererRecord::sharedMaterialPath, "Materials/Props")
                                    .Set(&MeshRendererRecord::tag, "Untagged")
                                    .ToJson()});
    // Bounds keep half sizes while the box collider stores full ones, hence the doubling: an
    // extent of 0.5 gives a size of 1.
    e.components.push_back(
        {"Engine.BoxCollider", StoredValues<BoxColliderRecord>()
                                   .Set(&BoxColliderRecord::center, Tidy(bounds.center))
                                   .Set(&BoxColliderRecord::size, Tidy(bounds.extents * 2.0f))
                                   .Set(&BoxColliderRecord::enabled, true)
                                   .Set(&BoxColliderRecord::tag, "Untagged")
                                   .Set(&BoxColliderRecord::name, name)
                                   .ToJson()});
    using B = RigidbodyRecord;
    e.components.push_back({"Engine.Rigidbody", StoredValues<B>()
                                                    .Set(&B::mass, 2.0f)
                                                    .Set(&B::drag, 0.1f)
                                                    .Set(&B::angularDrag, 0.3f)
                                                    .Set(&B::useGravity, false)
                                                    .Set(&B::isKinematic, true)
                                                    .Set(&B::tag, "Untagged")
                                                    .Set(&B::name, name)
                                                    .ToJson()});
    return e;
}

}  // namespace

std::vector<Vector3> ReadChestRoute(SourceFields& block) {
    std::vector<Vector3> route;
    if (!block.Has("chestRoute"))
        return route;
    const YAML::Node points = block.Raw("chestRoute");
    // A present route must have two points or more, while a missing key gives an empty route; an
    // empty list in the source is therefore an error, not a way to say "no route".
    if (!points.IsSequence() || points.size() < 2)
        block.Fail("chestRoute", "expected at least two points [x, y, z]");
    for (size_t i = 0; i < points.size(); ++i) {
        const YAML::Node& p = points[i];
        if (!p.IsSequence() || p.size() != 3)
            block.Fail("chestRoute", "point " + std::to_string(i) + ": expected [x, y, z]");
        // The conversion throws YAML's own exception, which is turned into a message naming the
        // point. Points are counted from zero, so a bad third point is reported as "point 2".
        try {
            route.push_back({p[0].as<float>(), p[1].as<float>(), p[2].as<float>()});
        } catch (const YAML::Exception&) {
            block.Fail("chestRoute", "point " + std::to_string(i) + ": expected three numbers");
        }
    }
    return route;
}

// With firstChild 3, two walls and one coin, the walls get indices 3 and 4, the coin 5 and the
// burst 6, so the next free child index is 7. A block without luckyBox returns empty parts and
// uses up no index.
LuckyBoxParts ReadLuckyBoxParts(SourceFields& block, int firstChild, const ModelCatalogue& models) {
    LuckyBoxParts parts;
    if (!block.Has("luckyBox"))
        return parts;
    SourceFields box = block.Child("luckyBox");
    int index = firstChild;
    // Both start as empty lists rather than unset, so the pushes through the arrow are valid and a
    // box without coins still stores a list.
    ObjectPaths walls = std::vector<ObjectPath>{}, coins = std::vector<ObjectPath>{};
    for (SourceFields& w : box.List("walls")) {
        // The path is pushed before Body is called, so size minus one numbers the names from
        // wall_0; the coins below do the same.
        walls->push_back(ObjectPath{{index}});
        parts.children.push_back(Body(w, index, "wall_" + std::to_string(walls->size() - 1), models));
        ++index;
    }
    if (walls->empty())
        box.Fail("walls", "a lucky box needs at least one wall");
    if (box.Has("coins"))
        for (SourceFields& c : box.List("coins")) {
            coins->push_back(ObjectPath{{index}});
            parts.children.push_back(Body(c, index, "coin_" + std::to_string(coins->size() - 1), models));
            ++index;
        }
    const Vector3 point = box.Vector("explosionPoint", {});
    box.Finish();
    const int burst = index;
    // The burst's transform and the record's boxExplosionPoint come from the same point with the
    // same rounding, so they match exactly. It carries no component values of its own.
    parts.pooled.push_back({{"pathToRootTransform", {burst}},
                            {"transformData", Transform("burst", point, 0)},
                            {"typeName", "Tolvar.Application.Entities.ParticleLuckyBox"},
                            {"isValuesSaved", false},
                            {"mainElementsValues", json::array()}});
    using R = Application::LuckyBoxRecord;
    StoredValues<R> values;
    values.Set(&BehaviourFields::enabled, true)
        .Set(&R::explosionParticle, ObjectPath{{burst}})
        .Set(&R::boxExplosionPoint, Tidy(point))
        .Set(&R::luckyBoxWalls, walls)
        .Set(&R::luckyBoxCoins, coins);
    parts.root.push_back({"Tolvar.Application.Entities.LuckyBox", values.ToJson()});
    return parts;
}

}  // namespace Tolvar::Tools
