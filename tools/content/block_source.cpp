/*
 * Turns the YAML sources of blocks and cars into JSON descriptions of pooled objects, and writes
 * the serialization settings that go with them. BuildBlocks drives it: it reads the component
 * kinds, builds each block, then the cars, and writes the settings last. One Config passes through
 * all these steps and gathers component masks as elements become JSON, which is why the settings
 * have to wait. A block or car grows as a flat list of elements, root first, and each element's
 * path of child indexes gives its place in the tree.
 */
#include "tools/content/block_source.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/layers.h"
#include "engine/core/mathf.h"
#include "engine/core/matrix.h"
#include "engine/core/quaternion.h"
#include "framework/serialization/serializers/body_records.h"
#include "framework/serialization/serializers/collider_records.h"
#include "framework/serialization/serializers/renderer_records.h"
#include "framework/serialization/serializers/transform_record.h"
#include "game/serialization/car_records.h"
#include "game/serialization/cargo_records.h"
#include "tools/content/block_markers.h"
#include "tools/content/car_effects.h"
#include "tools/content/car_parts.h"
#include "tools/content/cargo_parts.h"
#include "tools/content/chest_parts.h"
#include "tools/content/component_records.h"
#include "tools/content/garage_parts.h"
#include "tools/content/scenario_props.h"
#include "tools/content/settings_source.h"
#include "tools/content/skin_parts.h"
#include "tools/content/source_fields.h"
#include "tools/content/source_files.h"
#include "tools/content/stored_values.h"

namespace Tolvar::Tools {

using Engine::Quaternion;
using Engine::Vector3;
using nlohmann::json;

namespace {

// Computed geometry is kept to four decimals, so the descriptions read cleanly.
double Tidy(float v) {
    // Works in double so that the rounded value prints short in JSON: 1.23456 becomes 12345.6,
    // then 12346, then 1.2346.
    return std::round(static_cast<double>(v) * 1e4) / 1e4;
}
float TidyFloat(float v) {
    return static_cast<float>(Tidy(v));
}
Vector3 TidyVector(Vector3 v) {
    return {TidyFloat(v.x), TidyFloat(v.y), TidyFloat(v.z)};
}
Quaternion TidyQuaternion(const Quaternion& q) {
    return {TidyFloat(q.x), TidyFloat(q.y), TidyFloat(q.z), TidyFloat(q.w)};
}

std::string ShortName(const std::string& full) {
    // Engine.BoxCollider gives BoxCollider. Without a dot rfind returns npos, and adding 1 wraps
    // it to 0, so the whole name comes back.
    return full.substr(full.rfind('.') + 1);
}

// The serialization settings while a build runs. A kind's position in `kinds` is its bit in every
// mask, so reordering the list changes the mask of every element that uses a moved kind. `pools`
// grows during the build, and the finished list is written out at the end.
struct Config {
    std::vector<std::string> kinds;
    bool enableCombine = true;
    int defaultCount = 8;
    std::vector<std::pair<std::string, int>> pools;  // mask text, start count; in order of first use

    // Returns -1 for a kind that is not listed. Callers must test for it before MaskText, which
    // divides the bit into byte and shift and needs it to be 0 or more.
    int Bit(const std::string& kind) const {
        const auto it = std::find(kinds.begin(), kinds.end(), kind);
        return it == kinds.end() ? -1 : static_cast<int>(it - kinds.begin());
    }
    // The first count given for a mask stays. ReadConfig adds the pools named in the source before
    // any element is built, so their counts win over the default that Element::ToJson passes
    // later.
    void UsePool(const std::string& mask, int count) {
        for (auto& p : pools)
            if (p.first == mask)
                return;
        pools.emplace_back(mask, count);
    }
};

// One element of a block: a bare pooled object with these kinds and stored values.
struct Element {
    // Child indexes from the root down: {-1} is the root itself, {2} its third child, {2, 0} the
    // first child of that one.
    std::vector<int> path;
    std::vector<std::pair<std::string, json>> components;  // full kind name, values (null: none stored)

    // Turns the kinds into a mask and the values into component entries. It also changes config,
    // because the mask is registered as a pool on the way, so this has to run for each element
    // before the settings are written.
    json ToJson(Config& config) const {
        std::vector<int> bits;
        json info = json::array();
        for (const auto& [kind, values] : components) {
            const int bit = config.Bit(kind);
            if (bit < 0)
                throw ContentError("serialization.yaml", "serializationTypes",
                                   kind + " is used by blocks but not listed");
            bits.push_back(bit);
            if (values.is_null())
                continue;  // in the mask, keeping the pooled object's values
            // The values go in as text, a JSON document dumped into a string inside the outer
            // JSON, so each component's values can be parsed on their own.
            info.push_back({{"componentName", ShortName(kind)},
                            {"fullComponentName", kind},
                            {"serializedJson", values.dump()}});
        }
        const std::string mask = MaskText(bits);
        config.UsePool(mask, config.defaultCount);
        return {{"pathToRootTransform", path}, {"componentsMaskStr", mask}, {"componentsInfo", info}};
    }
};

// The transform shared by the elements that only need a position and a turn about the vertical
// axis: scale is 1 and the object is enabled. Objects given in full build theirs in ReadObject,
// where pitch, roll and scale are allowed. BuildCar also passes this function to AddCarEffects by
// address, so its signature is part of that call.
json TransformValues(const std::string& name, Vector3 position, float yaw, int layer) {
    using T = TransformData;
    return StoredValues<T>()
        .Set(&T::localPosition, TidyVector(position))
        .Set(&T::localRotation, TidyQuaternion(Quaternion::Euler(0, yaw, 0)))
        .Set(&T::localScale, {1, 1, 1})
        .Set(&T::tag, "Untagged")
        .Set(&T::name, name)
        .Set(&T::isEnabled, true)
        .Set(&T::layer, layer)
        .ToJson();
}

json MeshFilterValues(const std::string& mesh, const std::string& name) {
    using F = MeshFilterRecord;
    return StoredValues<F>()
        .Set(&F::sharedMeshPath, mesh)
        .Set(&F::tag, "Untagged")
        .Set(&F::name, name)
        .ToJson();
}

json MeshRendererValues(const std::string& material) {
    using R = MeshRendererRecord;
    return StoredValues<R>()
        .Set(&R::enabled, true)
        .Set(&R::shadowCastingMode, Engine::ShadowCastingMode::On)
        .Set(&R::receiveShadows, true)
        .Set(&R::sharedMaterialPath, material)
        .Set(&R::tag, "Untagged")
        .ToJson();
}

// The collider set as every collider of the content stores it.
template <class R>
StoredValues<R> ColliderValues(const std::string& name) {
    // Returned as an open StoredValues rather than JSON, so the caller can add the shape's own
    // fields or set one again. MeshColliderValues does so with sharedMaterialPath, replacing the
    // empty path set here.
    StoredValues<R> c;
    c.Set(&R::enabled, true)
        .Set(&R::isTrigger, false)
        .Set(&R::contactOffset, R{}.contactOffset)
        .Set(&R::sharedMaterialPath, "")
        .Set(&R::tag, "Untagged")
        .Set(&R::name, name);
    return c;
}

json MeshColliderValues(const std::string& name, const std::string& mesh, bool convex,
                        const std::string& physicMaterial = "") {
    return ColliderValues<MeshColliderRecord>(name)
        .Set(&MeshColliderRecord::sharedMeshPath, mesh)
        .Set(&MeshColliderRecord::convex, convex)
        .Set(&MeshColliderRecord::sharedMaterialPath, physicMaterial)
        .ToJson();
}

json BoxColliderValues(const std::string& name, const Engine::Bounds& bounds) {
    return ColliderValues<BoxColliderRecord>(name)
        .Set(&BoxColliderRecord::center, TidyVector(bounds.center))
        .Set(&BoxColliderRecord::size, TidyVector(bounds.Size()))
        .ToJson();
}

// Without serialization.yaml the result is a Config with no kinds. That is no error yet:
// BuildBlocks and BuildCars refuse it only once there is a block or car source to build.
Config ReadConfig(const std::filesystem::path& contentDir) {
    Config c;
    const std::filesystem::path p = contentDir / "serialization.yaml";
    if (!std::filesystem::exists(p))
        return c;
    SourceFields f = SourceFields::Load(p.string(), "serialization.yaml");
    c.enableCombine = f.Bool("enableCombine", true);
    c.defaultCount = f.Int("defaultPoolCount", 8);
    if (c.defaultCount < 0 || c.defaultCount > 1000)
        f.Fail("defaultPoolCount", "must be between 0 and 1000");
    // A kind listed twice would take up two bits, of which Bit only ever finds the first.
    std::set<std::string> seen;
    const std::vector<std::string> kinds = f.Strings("serializationTypes");
    for (size_t i = 0; i < kinds.size(); ++i) {
        const std::string field = "serializationTypes[" + std::to_string(i) + "]";
        // An empty name has no dot and already fails the first half, so back() is never called on
        // an empty string. Refusing a dot at the end makes sure ShortName has something to return.
        if (kinds[i].find('.') == std::string::npos || kinds[i].back() == '.')
            f.Fail(field, "expected a full name such as Engine.Transform");
        if (!seen.insert(kinds[i]).second)
            f.Fail(field, kinds[i] + " is listed twice");
        c.kinds.push_back(kinds[i]);
    }
    // Has to follow the loop over the kinds, since Bit looks them up in c.kinds.
    if (f.Has("pools"))
        for (SourceFields& pool : f.List("pools")) {
            std::vector<int> bits;
            for (const std::string& kind : pool.Strings("kinds")) {
                const int bit = c.Bit(kind);
                if (bit < 0)
                    pool.Fail("kinds", kind + " is not in serializationTypes");
                bits.push_back(bit);
            }
            const int count = pool.Int("count");
            if (count < 0 || count > 1000)
                pool.Fail("count", "must be between 0 and 1000");
            pool.Finish();
            // The order of kinds in a pool entry does not matter, because the mask is a set of
            // bits. Two entries with the same kinds give the same mask, and the first one's count
            // holds.
            c.UsePool(MaskText(bits), count);
        }
    f.Finish();
    return c;
}

struct Placed {
    Vector3 position;
    float yaw = 0;
};

// Turns the local point by the yaw and then moves it. From (0, 0, 10) with yaw 90, the local point
// (0, 0, 5) lands at (5, 0, 10), because a positive yaw turns right.
Vector3 Place(const Placed& at, Vector3 local) {
    return at.position + Quaternion::Euler(0, at.yaw, 0) * local;
}

// Gives back two results: the piece's info, and through `path` the full name that descriptions
// store. The info is a reference into the catalogue, so the catalogue must outlive it. The name
// has the form Models/<model>%<piece>, and callers cut at the '%' to get an object name.
const PieceInfo& FindPiece(const ModelCatalogue& models, SourceFields& f, const std::string& model,
                           std::string& path) {
    path = "Models/" + model + "%" + f.String("piece");
    const auto it = models.find(path);
    if (it == models.end())
        f.Fail("piece", "no piece " + path + " among the models built from content/models");
    return it->second;
}

int LayerOf(SourceFields& f, const std::string& key, const std::string& fallback) {
    const std::string name = f.String(key, fallback);
    const int layer = Engine::Layers::NameToLayer(name);
    if (layer < 0)
        f.Fail(key, "'" + name + "' is not a layer name");
    return layer;
}

// Reads a number and fails unless it lies in lo..hi, both ends included; NaN fails as well. A null
// fallback reads the field without a default. A fallback that is given goes through the same range
// check, so a default outside the range fails too.
float Within(SourceFields& f, const std::string& key, float lo, float hi, const float* fallback) {
    const float v = fallback ? f.Float(key, *fallback) : f.Float(key);
    if (!(v >= lo && v <= hi))
        f.Fail(key, "must be between " + json(lo).dump() + " and " + json(hi).dump());
    return v;
}
// Both overloads take five arguments, and the type of the last one picks between them. Within(f,
// "mass", 50, 50000, nullptr) is a range with no default, while Within(p, "mass", 10, 0.1f, 5000)
// is a default of 10 in the range 0.1 to 5000. Mind the order of the numbers when adding a call.
float Within(SourceFields& f, const std::string& key, float fallback, float lo, float hi) {
    return Within(f, key, lo, hi, &fallback);
}

// Objects given in full (mechanisms: plates, lifts, bridges ...): each a tree of elements under
// the root, placed first so that their index paths are simply [i], [i, j] ... in the source.
// `mesh` draws a model piece (`material`, default Materials/Props), `collider: box | mesh` gives
// it a collider from that piece, and `components` lists any further kinds with their stored
// values (read strictly through the kind's record). A kind with a record always stores one, so
// a pooled object never keeps another block's values.
void ReadObject(SourceFields& f, const ModelCatalogue& models, std::vector<int> path,
                std::vector<Element>& out, int depth) {
    // Depth is 0 for an object directly under the root, so depth 12 still passes and 13 fails. The
    // limit also bounds the recursion.
    if (depth > 12)
        f.Fail("children", "nested more than 12 levels deep");
    const std::string name = f.String("name");
    if (!OutputFolder::IsSafeName(name))
        f.Fail("name", "'" + name + "' must be letters, digits, '_', '-' or '.'");
    const Vector3 position = f.Vector("position", {});
    const Vector3 euler = f.Vector("euler", {});
    const Vector3 scale = f.Vector("scale", {1, 1, 1});
    if (!(scale.x > 0 && scale.y > 0 && scale.z > 0))
        f.Fail("scale", "every axis must be greater than 0");
    const int layer = LayerOf(f, "layer", "Default");
    using T = TransformData;
    Element e{path,
              {{"Engine.Transform", StoredValues<T>()
                                        .Set(&T::localPosition, TidyVector(position))
                                        .Set(&T::localRotation, TidyQuaternion(Quaternion::Euler(euler)))
                                        .Set(&T::localScale, TidyVector(scale))
                                        .Set(&T::tag, f.String("tag", "Untagged"))
                                        .Set(&T::name, name)
                                        .Set(&T::isEnabled, f.Bool("active", true))
                                        .Set(&T::layer, layer)
                                        .ToJson()}}};
    // Starts with the transform that every element already has. All further kinds go through
    // `add`, so a collider made from the mesh and the same kind listed under components are caught
    // as a double; two of one kind would share a single bit in the mask.
    std::set<std::string> kinds{"Engine.Transform"};
    auto add = [&](SourceFields& at, const std::string& kind, json values) {
        if (!kinds.insert(kind).second)
            at.Fail("components", kind + " is on this object twice");
        e.components.push_back({kind, std::move(values)});
    };
    if (f.Has("mesh")) {
        const std::string mesh = f.String("mesh");
        const auto it = models.find(mesh);
        if (it == models.end())
            f.Fail("mesh", "no piece " + mesh + " among the models built from content/models");
        const std::string material = f.String("material", "Materials/Props");
        if (!OutputFolder::IsSafeRelativePath(material))
            f.Fail("material", "'" + material + "' must be a resource path such as \"Materials/Props\"");
        add(f, "Engine.MeshFilter", MeshFilterValues(mesh, name));
        add(f, "Engine.MeshRenderer", MeshRendererValues(material));
        const std::string collider = f.Choice("collider", {"none", "box", "mesh"}, "none");
        // The box takes the size and centre of the piece's bounds, while the mesh collider uses
        // the piece itself and is not convex.
        if (collider == "box")
            add(f, "Engine.BoxCollider", BoxColliderValues(name, it->second.bounds));
        else if (collider == "mesh")
            add(f, "Engine.MeshCollider", MeshColliderValues(name, mesh, false));
    } else if (f.Has("collider") || f.Has("material")) {
        f.Fail(f.Has("collider") ? "collider" : "material", "only an object with a mesh takes this");
    }
    if (f.Has("components"))
        for (SourceFields& c : f.List("components")) {
            const std::string kind = c.String("kind");
            if (kind.find('.') == std::string::npos || kind.back() == '.' || kind.front() == '.')
                c.Fail("kind", "expected a full kind name such as Engine.BoxCollider");
            if (kind == "Engine.Transform")
                c.Fail("kind", "an object's transform comes from its position, euler and scale");
            const ComponentRecordKind* record = FindComponentRecord(kind);
            if (c.Has("values") && !record)
                c.Fail("values", kind + " stores no values; leave 'values' out");
            // Three cases follow. A kind without a record keeps null and only appears in the mask.
            // A kind with a record but no values gets an empty object, which is still stored as
            // "{}". A kind with both gets what its record reads from the source.
            json values;
            if (record) {
                if (c.Has("values")) {
                    SourceFields v = c.Child("values");
                    values = record->read(v, kind);
                } else {
                    values = json::object();
                }
            }
            c.Finish();
            add(c, kind, std::move(values));
        }
    // The list is taken before Finish, while fields may still be read, but the children are only
    // built after this object is in `out`. Parents therefore come before their children in the
    // element list.
    std::vector<SourceFields> children = f.Has("children") ? f.List("children") : std::vector<SourceFields>{};
    f.Finish();
    out.push_back(std::move(e));
    for (size_t i = 0; i < children.size(); ++i) {
        std::vector<int> childPath = path;
        // The position in the source list is the child index: the second child of {3} is {3, 1},
        // and its first child is {3, 1, 0}.
        childPath.push_back(static_cast<int>(i));
        ReadObject(children[i], models, childPath, out, depth + 1);
    }
}

// Builds one block's description. Root children are numbered in the order they are made: objects,
// road, ground, props, bodies, the navigation parent, markers, then the factory, garage and lucky
// box parts, and last the pooled entities. Records store these numbers in paths, so a new section
// must take its indexes from the running count and may not be slipped in before the objects.
json BuildBlock(SourceFields& f, const ModelCatalogue& models, Config& config, bool track) {
    const std::string name = f.String("name");
    const std::string roadModel = f.String("roadModel", "road"),
                      groundModel = f.String("groundModel", "ground");
    const std::string roadMaterial = f.String("roadMaterial", "Materials/Statics");
    const std::string groundMaterial = f.String("groundMaterial", "Materials/Background");
    // The default for each road piece, at least 1; a single piece may override it, down to 0.
    const int navigationPerPiece = f.Int("navigation", 3);
    if (navigationPerPiece < 1 || navigationPerPiece > 32)
        f.Fail("navigation", "must be between 1 and 32 per road piece");

    const std::string combinedMaterial = f.String("combinedMaterial", "Materials/Statics");
    if (!OutputFolder::IsSafeRelativePath(combinedMaterial))
        f.Fail("combinedMaterial",
               "'" + combinedMaterial + "' must be a resource path such as \"Materials/Statics\"");
    std::vector<Element> elements;
    // The root must stay the first element: the markers and the lucky box add their components
    // through elements.front() further down.
    elements.push_back(
        {{-1}, {{"Engine.Transform", TransformValues(name, {}, 0, LayerOf(f, "layer", "Default"))}}});
    json combined = json::array();
    // The next free child of the root. Objects take theirs first, so objects[i] in the source is
    // child i and paths written by hand in component values can count on it.
    int child = 0;
    if (f.Has("objects"))
        for (SourceFields& o : f.List("objects")) ReadObject(o, models, {child++}, elements, 0);
    // A piece drawn with the block's combined material joins the one merged static mesh; its
    // element (if it has a collider) keeps only the collider. Any other material keeps a renderer.
    auto meshElement = [&](const std::string& objectName, const std::string& mesh,
                           const std::string& material, Placed at, int layer, const std::string& collider,
                           const PieceInfo& info, const std::string& physicMaterial = "") {
        // With combining switched off every piece becomes its own element with a renderer,
        // whatever its material.
        const bool merge = config.enableCombine && material == combinedMaterial;
        if (merge) {
            const Engine::Matrix4x4 m =
                Engine::Matrix4x4::TRS(at.position, Quaternion::Euler(0, at.yaw, 0), {1, 1, 1});
            json matrix = json::array();
            for (float v : m.m) matrix.push_back(Tidy(v));
            combined.push_back({{"meshPath", mesh}, {"matrix", matrix}});
            // A merged piece without a collider leaves nothing but its entry in `combined`. It
            // returns before child++, so it uses up no index and its name and layer are not
            // stored. Changing a piece's material or collider can therefore shift the indexes of
            // the pieces after it.
            if (collider == "none")
                return;
        }
        Element e{{child++}, {{"Engine.Transform", TransformValues(objectName, at.position, at.yaw, layer)}}};
        if (!merge) {
            e.components.push_back({"Engine.MeshFilter", MeshFilterValues(mesh, objectName)});
            e.components.push_back({"Engine.MeshRenderer", MeshRendererValues(material)});
        }
        if (collider == "mesh")
            e.components.push_back(
                {"Engine.MeshCollider", MeshColliderValues(objectName, mesh, false, physicMaterial)});
        else if (collider == "box")
            e.components.push_back({"Engine.BoxCollider", BoxColliderValues(objectName, info.bounds)});
        elements.push_back(std::move(e));
    };

    // Road pieces chain: each starts where the previous one exits, unless placed explicitly.
    // A gap left between pieces (a jump) counts towards the block's length along the track.
    Placed cursor;
    // Length along the road, the w of the block's size. It is the sum of the pieces' own exit
    // lengths and the gaps between them, so on a bend it is longer than the straight distance to
    // the exit.
    float length = 0;
    std::vector<Vector3> navigation;
    const std::vector<SourceFields> roads = f.Has("road") ? f.List("road") : std::vector<SourceFields>{};
    if (roads.empty() && (track || f.Has("road")))
        f.Fail("road", "needs at least one road piece (track blocks always have a road)");
    for (SourceFields r : roads) {
        std::string mesh;
        const PieceInfo& info = FindPiece(models, r, roadModel, mesh);
        if (!info.road)
            r.Fail("piece",
                   mesh + " is not a road piece (straight, turn, ramp, slope, hill, sbend, narrow or loop)");
        if (r.Has("position")) {
            const Vector3 at = r.Vector("position");
            // Only the distance on the ground counts, not the change in height: from z 20 to a
            // piece placed at z 26 and 2 higher adds 6. A first piece placed away from the origin
            // adds its distance from there too.
            length += std::hypot(at.x - cursor.position.x, at.z - cursor.position.z);
            cursor.position = at;
        }
        // Without its own yaw a piece goes on in the direction the last one left off, even when
        // its position is given.
        cursor.yaw = r.Float("yaw", cursor.yaw);
        // A piece may carry more or fewer points than the block's default (none: a run-up behind
        // the start line).
        const int points = r.Int("navigation", navigationPerPiece);
        if (points < 0 || points > 32)
            r.Fail("navigation", "must be between 0 and 32");
        // The surface's physic material (a loop's road lets the car's body slide where the
        // springs run out of travel at the top).
        const std::string physicMaterial = r.String("physicMaterial", "");
        if (!physicMaterial.empty() && !OutputFolder::IsSafeRelativePath(physicMaterial))
            r.Fail("physicMaterial",
                   "'" + physicMaterial + "' must be a resource path such as \"PhysicMaterials/Slick\"");
        r.Finish();
        meshElement(mesh.substr(mesh.rfind('%') + 1), mesh, roadMaterial, cursor,
                    Engine::Layers::NameToLayer("Road"), "mesh", info, physicMaterial);
        // Points sit in the middle of equal shares of the piece, not on its ends: 3 points fall at
        // 1/6, 1/2 and 5/6. Two pieces that meet therefore never put two points on the same joint.
        // This has to run before the cursor moves on, as Place still needs the start of this
        // piece.
        for (int i = 0; i < points; ++i)
            navigation.push_back(Place(cursor, CentreLine(*info.road, (i + 0.5f) / points)));
        length += info.road->exit.length;
        // Both values are worked out from the old cursor before it is overwritten; moving them
        // into two separate assignments would need care, because Place uses the yaw as well as the
        // position. Yaws add up without wrapping: three right turns of 90 give 270.
        cursor = {Place(cursor, info.road->exit.position), cursor.yaw + info.road->exit.yaw};
    }
    if (f.Has("ground"))
        for (SourceFields& g : f.List("ground")) {
            std::string mesh;
            const PieceInfo& info = FindPiece(models, g, groundModel, mesh);
            // Ground pieces are placed in the block's own space and do not follow or move the
            // road's cursor.
            const Placed at{g.Vector("position", {}), g.Float("yaw", 0)};
            g.Finish();
            meshElement(mesh.substr(mesh.rfind('%') + 1), mesh, groundMaterial, at,
                        Engine::Layers::NameToLayer("Ground"), "mesh", info);
        }
    if (f.Has("props"))
        for (SourceFields& p : f.List("props")) {
            const std::string mesh = p.String("mesh");
            const auto it = models.find(mesh);
            if (it == models.end())
                p.Fail("mesh", "no piece " + mesh + " among the models built from content/models");
            const std::string objectName = p.String("name", mesh.substr(mesh.rfind('%') + 1));
            const Placed at{p.Vector("position", {}), p.Float("yaw", 0)};
            const std::string collider = p.Choice("collider", {"none", "box", "mesh"}, "none");
            // This default equals the default combined material, so a plain prop joins the merged
            // mesh when combining is on. Another material gives it an element with its own
            // renderer.
            const std::string material = p.String("material", "Materials/Statics");
            const int layer = LayerOf(p, "layer", "Default");
            p.Finish();
            meshElement(objectName, mesh, material, at, layer, collider, it->second);
        }
    // Loose pieces (a cargo load): each its own rigid body with a box or sphere from its bounds.
    if (f.Has("bodies"))
        for (SourceFields& p : f.List("bodies")) {
            // Bodies do not go through meshElement, because a piece that moves on its own cannot
            // be part of the merged static mesh, whatever its material.
            const std::string mesh = p.String("mesh");
            const auto it = models.find(mesh);
            if (it == models.end())
                p.Fail("mesh", "no piece " + mesh + " among the models built from content/models");
            const std::string objectName = p.String("name", mesh.substr(mesh.rfind('%') + 1));
            const Placed at{p.Vector("position", {}), p.Float("yaw", 0)};
            const std::string shape = p.Choice("collider", {"box", "sphere"}, "box");
            const std::string material = p.String("material", "Materials/Props");
            if (!OutputFolder::IsSafeRelativePath(material))
                p.Fail("material", "'" + material + "' must be a resource path such as \"Materials/Props\"");
            // Read before the layer, since the answer decides the layer's default, and before
            // p.Finish(), since it reads from the same entry. The result is kept and added as one
            // more component once the element exists.
            const auto cargo = ReadCargoPiece(p);  // the load's pieces lie on the layer it is counted on
            const int layer = LayerOf(p, "layer", cargo ? Application::CargoRecord::layerName : "Default");
            if (cargo && layer != Engine::Layers::NameToLayer(Application::CargoRecord::layerName))
                p.Fail("layer",
                       std::string("a cargo piece lies on the layer ") + Application::CargoRecord::layerName);
            const float mass = Within(p, "mass", 10, 0.1f, 5000);
            p.Finish();
            const Engine::Bounds& bounds = it->second.bounds;
            // A sphere takes the longest half side of the bounds as its radius: half sides of 0.5,
            // 0.3 and 0.4 give 0.5, so it reaches past the piece on its shorter sides.
            const json collider =
                shape == "box"
                    ? BoxColliderValues(objectName, bounds)
                    : ColliderValues<SphereColliderRecord>(objectName)
                          .Set(&SphereColliderRecord::center, TidyVector(bounds.center))
                          .Set(&SphereColliderRecord::radius,
                               TidyFloat(std::max({bounds.extents.x, bounds.extents.y, bounds.extents.z})))
                          .ToJson();
            using B = RigidbodyRecord;
            const json body = StoredValues<B>()
                                  .Set(&B::mass, TidyFloat(mass))
                                  .Set(&B::drag, 0.05f)
                                  .Set(&B::angularDrag, 0.3f)
                                  .Set(&B::useGravity, true)
                                  .Set(&B::isKinematic, false)
                                  // A load rides the bed at the car's speed while barely moving
                                  // in it: swept continuously, its pieces were stopped dead in
                                  // the world and the car drove on from under them.
                                  .Set(&B::collisionDetectionMode, cargo ? 0 : 1)
                                  .Set(&B::interpolation, 1)  // interpolated
                                  .Set(&B::tag, "Untagged")
                                  .Set(&B::name, objectName)
                                  .ToJson();
            elements.push_back(
                {{child++},
                 {{"Engine.Transform", TransformValues(objectName, at.position, at.yaw, layer)},
                  {"Engine.MeshFilter", MeshFilterValues(mesh, objectName)},
                  {"Engine.MeshRenderer", MeshRendererValues(material)},
                  {shape == "box" ? "Engine.BoxCollider" : "Engine.SphereCollider", collider},
                  {"Engine.Rigidbody", body}}});
            // back() is the body pushed just above, so nothing may be added to elements in
            // between.
            if (cargo)
                elements.back().components.push_back(*cargo);
        }
    // These points follow those of the road, and a block with no road but with such points still
    // counts as having a navigation line in the checks below.
    for (const Vector3& p : ReadChestRoute(f)) navigation.push_back(p);
    // Navigation points: empty objects under one "navigation" parent, in driving order. Scenery
    // (trees, rocks, cargo) has no road and so none.
    int navigationIndex = -1;
    if (!navigation.empty()) {
        // The parent takes one root index and its points are {navigationIndex, i}. The index is
        // handed on to the markers, whose stored paths are built from the same pair.
        navigationIndex = child++;
        elements.push_back(
            {{navigationIndex}, {{"Engine.Transform", TransformValues("navigation", {}, 0, 0)}}});
        // Each point faces along the line there (from the point before to the point after): the
        // camera turns towards that heading on the blocks that ask for it.
        for (size_t i = 0; i < navigation.size(); ++i) {
            // The origin stands in for the point before the first, and the road's end for the one
            // after the last. The angle is measured from z towards x: a step of (5, 0, 0) gives
            // atan2(5, 0), which is 90 degrees, and a step along z gives 0.
            const Vector3 from = i == 0 ? Vector3{} : navigation[i - 1];
            const Vector3 to = i + 1 < navigation.size() ? navigation[i + 1] : cursor.position;
            const float yaw = std::atan2(to.x - from.x, to.z - from.z) * Engine::Mathf::Rad2Deg;
            elements.push_back(
                {{navigationIndex, static_cast<int>(i)},
                 {{"Engine.Transform", TransformValues("nav_" + std::to_string(i), navigation[i], yaw, 0)}}});
        }
    }

    // The game's markers: the block info with its lines, a turning block's exit, block entities.
    BlockShape shape;
    shape.track = track;
    // The markers get the finished points and the road's final cursor, so all road pieces must
    // have been laid by now.
    shape.centre = navigation;
    shape.exitPosition = cursor.position;
    shape.exitYaw = cursor.yaw;
    shape.navigationIndex = navigationIndex;
    // Passed by value: ReadBlockMarkers counts on from here with its own counter, and `child` is
    // not brought up to date afterwards. From here on the free index is found by looking through
    // the elements.
    shape.nextChild = child;
    shape.models = &models;
    BlockMarkers markers = ReadBlockMarkers(f, shape);
    // A track block is driven on; a roadside piece (no marker) has no road and gives its size.
    if (navigation.empty() && !markers.root.empty())
        f.Fail("road", "a block needs at least one road piece");
    if (navigation.empty() && !f.Has("size"))
        f.Fail("size", "a block without road gives its size [x, y, z, w] (z: the step to the next one)");
    // The info components go on the root element, where they join its transform.
    for (auto& c : markers.root) elements.front().components.push_back(std::move(c));
    for (MarkerElement& e : markers.children)
        elements.push_back({std::move(e.path), std::move(e.components)});
    // Finds the first free root index from the elements themselves. Only paths of length one
    // count, and the root's own -1 gives 0. With {0}, {1}, {1, 4} and {2} present the result is 3.
    // The search is repeated after each reader, because each may add root children of its own.
    int nextChild = 0;
    for (const Element& e : elements)
        if (e.path.size() == 1)
            nextChild = std::max(nextChild, e.path[0] + 1);
    for (MarkerElement& e : ReadFactoryParts(f, nextChild, models))
        elements.push_back({std::move(e.path), std::move(e.components)});
    for (const Element& e : elements)
        if (e.path.size() == 1)
            nextChild = std::max(nextChild, e.path[0] + 1);
    for (MarkerElement& e : ReadGarageParts(f, nextChild, models))
        elements.push_back({std::move(e.path), std::move(e.components)});
    for (const Element& e : elements)
        if (e.path.size() == 1)
            nextChild = std::max(nextChild, e.path[0] + 1);
    // Gives back three groups: components for the root, child elements, and pooled entities, which
    // wait in box.pooled until the pooled list is started below.
    LuckyBoxParts box = ReadLuckyBoxParts(f, nextChild, models);
    for (auto& c : box.root) elements.front().components.push_back(std::move(c));
    for (MarkerElement& e : box.children) elements.push_back({std::move(e.path), std::move(e.components)});

    // Coins: rows of pooled coins, each on a child of the root after every other child.
    json coins = json::array();
    // Last search for a free root index. Pooled entities are listed apart from the elements, so
    // from here on `next` alone keeps their indexes from meeting.
    int next = 0;
    for (const Element& e : elements)
        if (e.path.size() == 1 && e.path[0] >= next)
            next = e.path[0] + 1;
    // The lucky box's burst comes first: it took the child after the box's own.
    for (json& p : box.pooled) {
        // These entities come with their paths already set and are not in `elements`, so `next`
        // has to be pushed past them by hand: one at {12} moves it to 13 at least. Without this
        // the first coin would land on the same child.
        next = std::max(next, p["pathToRootTransform"][0].get<int>() + 1);
        coins.push_back(std::move(p));
    }
    if (f.Has("coins")) {
        for (SourceFields& row : f.List("coins")) {
            const Vector3 from = row.Vector("position");
            const int count = row.Int("count", 1);
            if (count < 1 || count > 64)
                row.Fail("count", "a row holds 1 to 64 coins");
            const Vector3 step = row.Vector("step", {0, 0, 2});
            row.Finish();
            // Each coin is a root child of its own. A row at (0, 1, 5) with a count of 3 and the
            // default step puts coins at z 5, 7 and 9.
            for (int i = 0; i < count; ++i)
                coins.push_back(
                    {{"pathToRootTransform", {next++}},
                     {"transformData", TransformValues("coin", from + step * static_cast<float>(i), 0, 0)},
                     {"typeName", "Tolvar.Application.Entities.Coin"},
                     {"isValuesSaved", false},
                     {"mainElementsValues", json::array()}});
        }
    }

    // The markers' pooled entities sit below their children, so they follow them.
    for (json& pooled : markers.pooled) coins.push_back(std::move(pooled));

    // Other pooled entities of the game ("Tutorial.TutorialStop", the exhaust particles of a car
    // tube's add-on), each a copy of its template.
    if (f.Has("pooled"))
        for (SourceFields& p : f.List("pooled")) {
            const std::string type = p.String("type");
            if (type != "Tutorial.TutorialStop" && type != "ParticleSmoke" && type != "ParticleBoost")
                p.Fail("type",
                       "'" + type +
                           "' is not a pooled entity blocks place (Tutorial.TutorialStop, ParticleSmoke, "
                           "ParticleBoost)");
            const Placed at{p.Vector("position", {}), p.Float("yaw", 0)};
            p.Finish();
            // Despite its name the array holds every kind of pooled entity, and `next` runs on
            // from the coins so that the indexes stay apart.
            coins.push_back({{"pathToRootTransform", {next++}},
                             {"transformData", TransformValues(type, at.position, at.yaw, 0)},
                             {"typeName", "Tolvar.Application.Entities." + type},
                             {"isValuesSaved", false},
                             {"mainElementsValues", json::array()}});
        }

    // Size: the exit offset and the length along the track, unless the source says otherwise. A
    // turning block stores the magnitude of its sideways exit: the track's turn gives the side.
    Engine::Vector4 size{markers.rotary ? std::fabs(cursor.position.x) : cursor.position.x, cursor.position.y,
                         cursor.position.z, length};
    // A given size replaces all four numbers, including the length and the sideways exit worked
    // out above; they are taken as written.
    if (f.Has("size")) {
        const std::vector<float> s = f.Floats("size");
        if (s.size() != 4)
            f.Fail("size", "expected [x, y, z, w]");
        size = {s[0], s[1], s[2], s[3]};
    }
    f.Finish();

    // All elements become JSON in one pass at the end, when no more components can be added to the
    // root. This is also where an unlisted kind is caught and where new masks enter config.
    json mask = json::array();
    for (size_t i = 0; i < elements.size(); ++i) mask.push_back(elements[i].ToJson(config));
    // The combined material is named only when at least one piece was merged; otherwise its path
    // is empty.
    return {{"size", {{"x", Tidy(size.x)}, {"y", Tidy(size.y)}, {"z", Tidy(size.z)}, {"w", Tidy(size.w)}}},
            {"maskElementsData", mask},
            {"poolableElementsData", coins},
            {"combinedStaticsMaterialPath", combined.empty() ? std::string() : combinedMaterial},
            {"meshesToCombine", combined}};
}

// A friction curve as the wheel collider stores it: five fields under one prefix.
struct Curve {
    // Pointers to members, so that one ReadCurve serves both the forward and the sideways fields
    // of the record.
    float WheelColliderRecord::*extremumSlip;
    float WheelColliderRecord::*extremumValue;
    float WheelColliderRecord::*asymptoteSlip;
    float WheelColliderRecord::*asymptoteValue;
    float WheelColliderRecord::*stiffness;
};
using W = WheelColliderRecord;
constexpr Curve forwardCurve{&W::forwardFriction_extremumSlip, &W::forwardFriction_extremumValue,
                             &W::forwardFriction_asymptoteSlip, &W::forwardFriction_asymptoteValue,
                             &W::forwardFriction_stiffness};
constexpr Curve sidewaysCurve{&W::sidewaysFriction_extremumSlip, &W::sidewaysFriction_extremumValue,
                              &W::sidewaysFriction_asymptoteSlip, &W::sidewaysFriction_asymptoteValue,
                              &W::sidewaysFriction_stiffness};

// Reads a curve of the car source into `wheel`; what the source leaves out keeps the wheel
// collider's default.
void ReadCurve(SourceFields& car, const std::string& key, const Curve& curve, StoredValues<W>& wheel) {
    // Copies the five current values first. `wheel` still holds the record's defaults for this
    // curve at that point, and they serve as fallbacks for the fields the source leaves out.
    const W& d = wheel.Values();
    float slip = d.*curve.extremumSlip, value = d.*curve.extremumValue,
          asymptoteSlip = d.*curve.asymptoteSlip, asymptoteValue = d.*curve.asymptoteValue,
          stiffness = d.*curve.stiffness;
    if (car.Has(key)) {
        SourceFields f = car.Child(key);
        slip = f.Float("extremumSlip", slip);
        value = f.Float("extremumValue", value);
        asymptoteSlip = f.Float("asymptoteSlip", asymptoteSlip);
        asymptoteValue = f.Float("asymptoteValue", asymptoteValue);
        stiffness = f.Float("stiffness", stiffness);
        // The curve rises to its extremum and settles at the asymptote, so slips of 0.4 and 0.8
        // pass while 0.8 and 0.4 fail. The checks see the merged values: giving only one slip can
        // fail against the default of the other.
        if (!(slip > 0) || !(asymptoteSlip > slip))
            f.Fail("asymptoteSlip", "slips must be positive, the asymptote past the extremum");
        if (!(value > 0) || asymptoteValue < 0 || asymptoteValue > value)
            f.Fail("asymptoteValue", "values must be positive, the asymptote no higher than the extremum");
        if (!(stiffness > 0) || stiffness > 10)
            f.Fail("stiffness", "must be in (0, 10]");
        f.Finish();
    }
    // Set even when the source has no such curve, so the description always carries all five
    // fields.
    wheel.Set(curve.extremumSlip, slip)
        .Set(curve.extremumValue, value)
        .Set(curve.asymptoteSlip, asymptoteSlip)
        .Set(curve.asymptoteValue, asymptoteValue)
        .Set(curve.stiffness, stiffness);
}

// A car: the body (collider, rigid body, mesh) on the root, and four wheel colliders mounted so
// that at rest, sprung at their target position, each wheel centre is on its modelled hub; each
// carries its visual wheel as a child (a wheel collider's own object must not move).
// The store's show cars' folder under Data.
constexpr const char* showCarsFolder = "CarsStore";

// The car as it drives, and as the store shows it (with its upgrade bursts; the same without a skin).
struct BuiltCar {
    json car;
    json show;
};

// Reads one car entry and assembles it once, or twice when it has a skin. The numbers of the first
// root children are fixed here: wheels 0 to 3, visual body 4, headlight 5. The paths given to
// ReadCarParts and ReadSkinParts repeat them, so moving a child means changing those calls as
// well. All source fields are read before f.Finish(); `assemble` works only from the values kept
// by then.
BuiltCar BuildCar(SourceFields& f, const ModelCatalogue& models, Config& config, const CarDefaults& defaults,
                  OutputFolder& out) {
    const std::string name = f.String("name");
    std::string bodyPath, wheelPath;
    const std::string model = f.String("model", "car");
    // A lambda called at once, so that a reference can be bound after the checks; it also fills
    // bodyPath. The test for four wheels protects the later loop, which takes body.wheels[0] to
    // [3].
    const PieceInfo& body = [&]() -> const PieceInfo& {
        bodyPath = "Models/" + model + "%" + f.String("body");
        const auto it = models.find(bodyPath);
        if (it == models.end())
            f.Fail("body", "no piece " + bodyPath + " among the models built from content/models");
        if (it->second.wheels.size() != 4)
            f.Fail("body", bodyPath + " is not a car body (kind: car)");
        return it->second;
    }();
    const PieceInfo& wheel = [&]() -> const PieceInfo& {
        wheelPath = "Models/" + model + "%" + f.String("wheel");
        const auto it = models.find(wheelPath);
        if (it == models.end())
            f.Fail("wheel", "no piece " + wheelPath + " among the models built from content/models");
        return it->second;
    }();
    const float radius = wheel.bounds.extents.y;
    // Each hub must sit one wheel radius above height 0, give or take 0.05, so that the wheels
    // stand on the ground line of the model. A radius of 0.4 accepts hubs from 0.35 to 0.45.
    for (const Vector3& hub : body.wheels)
        if (std::fabs(hub.y - radius) > 0.05f)
            f.Fail("wheel", wheelPath + " has radius " + json(Tidy(radius)).dump() + " but " + bodyPath +
                                " puts its hubs at height " + json(Tidy(hub.y)).dump());
    const std::string material = f.String("material", "Materials/Props");
    if (!OutputFolder::IsSafeRelativePath(material))
        f.Fail("material", "'" + material + "' must be a resource path such as \"Materials/Props\"");
    const int layer = LayerOf(f, "layer", "Character");  // cars crash into each other on it
    // What the source leaves out keeps the stored record's default (the engine's own).
    using B = RigidbodyRecord;
    const B body0;
    const W wheel0;
    const float mass = Within(f, "mass", 50, 50000, nullptr);
    const float drag = Within(f, "drag", body0.drag, 0, 10);
    const float angularDrag = Within(f, "angularDrag", body0.angularDrag, 0, 10);
    // hull: the body's boxes (chassis, cabin, the bed's walls), so a load rides inside the bed.
    const std::string collider =
        f.Choice("collider", {"hull", "box", "convex"}, body.hull.size() > 1 ? "hull" : "box");
    if (collider == "hull" && body.hull.size() < 2)
        f.Fail("collider", bodyPath + " has no hull (only car bodies built by kind: car have one)");
    const float distance = Within(f, "suspensionDistance", wheel0.suspensionDistance, 0.02f, 1);
    const float spring = Within(f, "spring", wheel0.suspensionSpring_spring, 100, 1e6f);
    const float damper = Within(f, "damper", wheel0.suspensionSpring_damper, 0, 1e5f);
    const float target = Within(f, "targetPosition", wheel0.suspensionSpring_targetPosition, 0, 1);
    const float wheelMass = Within(f, "wheelMass", wheel0.mass, 1, 500);
    const float wheelDamping = Within(f, "wheelDampingRate", wheel0.wheelDampingRate, 0, 100);
    // Holds only the two friction curves. Each wheel starts from a copy of it and adds its own
    // name and the suspension values.
    StoredValues<W> curves;
    ReadCurve(f, "forwardFriction", forwardCurve, curves);
    ReadCurve(f, "sidewaysFriction", sidewaysCurve, curves);
    // The visual body is the root's fifth child (after the four wheels): it tilts and bounces
    // without moving the rigid body.
    CarParts parts = ReadCarParts(f, name, defaults, {4});
    for (const auto& [file, text] : parts.files) out.Write(file, text);
    // The root's children: the four wheels, the visual body, the headlight, the hull's other
    // parts, the car's props, the show car's upgrade bursts, then the pooled effects.
    const int hullParts = collider == "hull" ? static_cast<int>(body.hull.size()) - 1 : 0;
    const int headlightChild = 5;
    const int propsChild = headlightChild + 1 + hullParts;
    const std::vector<MarkerElement> props = ReadCarProps(f, models, propsChild);
    // A prop may bring elements below its own, so only paths of length one count: {9}, {9, 0} and
    // {10} are two root children.
    const int propRoots = static_cast<int>(
        std::count_if(props.begin(), props.end(), [](const MarkerElement& e) { return e.path.size() == 1; }));
    const int burstsChild = propsChild + propRoots;
    // Needs burstsChild, and so the number of props, which is why the props are read first. A car
    // without a skin gives no value, and the store then shows the same description as the road.
    const std::optional<SkinParts> skin = ReadSkinParts(f,
                                                        {name,
                                                         "Models/" + model,
                                                         f.String("body"),
                                                         f.String("wheel"),
                                                         material,
                                                         layer,
                                                         {4},
                                                         {{0, 0}, {1, 0}, {2, 0}, {3, 0}},
                                                         burstsChild,
                                                         body.wheels},
                                                        models);
    if (skin)
        out.Write(skin->settingsFile.first, skin->settingsFile.second);
    f.Finish();
    // The car's box: the body with its level-0 bumpers (a body with upgrade pieces leaves its own
    // off), so the parts never change how the car collides or where its effects sit.
    Engine::Bounds bounds = body.bounds;
    if (skin)
        for (const char* part : {"_bumperFront0", "_bumperBack0"})
            if (const auto it = models.find(bodyPath + part); it != models.end()) {
                bounds.Encapsulate(it->second.bounds.Min());
                bounds.Encapsulate(it->second.bounds.Max());
            }

    const json rigidbody = StoredValues<B>()
                               .Set(&B::mass, TidyFloat(mass))
                               .Set(&B::drag, TidyFloat(drag))
                               .Set(&B::angularDrag, TidyFloat(angularDrag))
                               .Set(&B::useGravity, true)
                               .Set(&B::isKinematic, false)
                               .Set(&B::collisionDetectionMode, 1)  // continuous
                               .Set(&B::interpolation, 1)           // interpolated
                               .Set(&B::maxAngularVelocity, body0.maxAngularVelocity)
                               .Set(&B::tag, "Untagged")
                               .Set(&B::name, name)
                               .ToJson();
    const char* names[] = {"wheel_FL", "wheel_FR", "wheel_BL", "wheel_BR"};
    // At the target position the wheel hangs this far below its mount. With a distance of 0.2 and
    // a target of 0.5 the mount goes 0.1 above the hub, and the visual wheel is lowered by the
    // same 0.1, which puts it back on the hub.
    const float sink = distance * (1 - target);  // mount above the hub
    const Vector3 size = bounds.Size();
    // Builds the description from the values read above. It can run twice, so it must leave the
    // shared data as it found it: `parts` is copied, and the props and skin elements are copied
    // into the list, not moved.
    auto assemble = [&](bool show) -> json {
        CarParts p = parts;
        // Only the show car carries bursts, so its pooled effects start later. With burstsChild at
        // 11 and 3 bursts they start at 14 there and at 11 on the car that drives.
        const int bursts = show && skin ? static_cast<int>(skin->showEffects.size()) : 0;
        const json effects =
            AddCarEffects(bounds, headlightChild, burstsChild + bursts, &TransformValues, p.car, p.wheels);
        std::vector<Element> elements;
        Element root{{-1}, {{"Engine.Transform", TransformValues(name, {}, 0, layer)}}};
        // One collider sits on the root in each case. The hull's first box comes from the model
        // alone, while a plain box uses the bounds widened by the bumpers. A convex collider is
        // made from the body mesh.
        if (collider == "hull")
            root.components.push_back({"Engine.BoxCollider", BoxColliderValues(name, body.hull[0])});
        else if (collider == "box")
            root.components.push_back({"Engine.BoxCollider", BoxColliderValues(name, bounds)});
        else
            root.components.push_back({"Engine.MeshCollider", MeshColliderValues(name, bodyPath, true)});
        root.components.push_back({"Engine.Rigidbody", rigidbody});
        root.components.push_back({p.kind, p.car});
        if (skin)
            root.components.push_back({"Tolvar.Application.Entities.CarSkinController", skin->controller});
        if (show && skin)
            root.components.push_back(
                {"Tolvar.Application.Entities.CarSkinParticleController", skin->particleController});
        elements.push_back(std::move(root));
        for (int i = 0; i < 4; ++i) {
            const Vector3 hub = body.wheels[i];
            StoredValues<W> w = curves;
            w.Set(&W::center, {})
                .Set(&W::radius, TidyFloat(radius))
                .Set(&W::suspensionDistance, TidyFloat(distance))
                .Set(&W::forceAppPointDistance, wheel0.forceAppPointDistance)
                .Set(&W::mass, TidyFloat(wheelMass))
                .Set(&W::wheelDampingRate, TidyFloat(wheelDamping))
                .Set(&W::enabled, true)
                .Set(&W::isTrigger, false)
                .Set(&W::contactOffset, wheel0.contactOffset)
                .Set(&W::tag, "Untagged")
                .Set(&W::name, names[i])
                .Set(&W::suspensionSpring_spring, TidyFloat(spring))
                .Set(&W::suspensionSpring_damper, TidyFloat(damper))
                .Set(&W::suspensionSpring_targetPosition, TidyFloat(target));
            elements.push_back(
                {{i},
                 {{"Engine.Transform", TransformValues(names[i], hub + Vector3{0, sink, 0}, 0, layer)},
                  {"Engine.WheelCollider", w.ToJson()}}});
            const std::string mesh = std::string(names[i]) + "_mesh";
            // Wheels 0 and 2, wheel_FL and wheel_BL, are turned by 180 degrees, so one wheel mesh
            // serves both sides of the car.
            elements.push_back(
                {{i, 0},
                 {{"Engine.Transform", TransformValues(mesh, {0, -sink, 0}, i % 2 == 0 ? 180 : 0, layer)},
                  {"Engine.MeshFilter", MeshFilterValues(wheelPath, mesh)},
                  {"Engine.MeshRenderer", MeshRendererValues(material)},
                  {"Tolvar.Application.Entities.Wheel", p.wheels[static_cast<size_t>(i)]}}});
        }
        // Child 4, the place named in the calls to ReadCarParts and ReadSkinParts. Its Node has
        // null values: the kind is in the mask, but no values are stored for it.
        elements.push_back({{4},
                            {{"Engine.Transform", TransformValues("body", {}, 0, layer)},
                             {"Engine.MeshFilter", MeshFilterValues(bodyPath, "body")},
                             {"Engine.MeshRenderer", MeshRendererValues(material)},
                             {"Tolvar.Entities.Node", json()}}});
        if (skin)
            for (const MarkerElement& h : skin->holders) elements.push_back({h.path, h.components});
        elements.push_back(
            {{headlightChild},
             {{"Engine.Transform", TransformValues("headlight", HeadlightPosition(bounds), 0, layer)},
              {"Engine.MeshFilter", MeshFilterValues("Models/lamps%Headlamp", "headlight")},
              {"Engine.MeshRenderer", MeshRendererValues("Materials/Glow")},
              {"Engine.Light", HeadlightLight()},
              {"Tolvar.Entities.Node", json()}}});
        // The rest of the hull on children of the root, after the headlight: part of its compound.
        for (int i = 1; i <= hullParts; ++i) {
            // Each box keeps its offset in the collider's centre, so these children sit at the
            // root's origin.
            const std::string part = "hull_" + std::to_string(i);
            elements.push_back(
                {{headlightChild + i},
                 {{"Engine.Transform", TransformValues(part, {}, 0, layer)},
                  {"Engine.BoxCollider", BoxColliderValues(part, body.hull[static_cast<size_t>(i)])}}});
        }
        for (const MarkerElement& e : props) elements.push_back({e.path, e.components});
        if (show && skin)
            for (const MarkerElement& e : skin->showEffects) elements.push_back({e.path, e.components});
        json mask = json::array();
        for (const Element& e : elements) mask.push_back(e.ToJson(config));
        // A car has no length along a track, so w repeats z. Nothing is merged either, because the
        // whole car moves.
        return {
            {"size", {{"x", Tidy(size.x)}, {"y", Tidy(size.y)}, {"z", Tidy(size.z)}, {"w", Tidy(size.z)}}},
            {"maskElementsData", mask},
            {"poolableElementsData", effects},
            {"combinedStaticsMaterialPath", ""},
            {"meshesToCombine", json::array()}};
    };
    // The driving car comes first, so its masks enter config before any that only the show car
    // needs.
    BuiltCar built{assemble(false), json()};
    built.show = skin ? assemble(true) : built.car;
    return built;
}

// Cars are optional: without cars.yaml nothing happens. Once the file exists the kinds are
// required, because no mask can be made without them.
void BuildCars(const std::filesystem::path& contentDir, const ModelCatalogue& models, Config& config,
               OutputFolder& out) {
    const std::filesystem::path p = contentDir / "cars.yaml";
    if (!std::filesystem::exists(p))
        return;
    if (config.kinds.empty())
        throw ContentError("cars.yaml", "",
                           "car sources need serialization.yaml, which lists the component kinds");
    SourceFields root = SourceFields::Load(p.string(), "cars.yaml");
    const CarDefaults defaults = ReadCarDefaults(root);
    std::set<std::string> names;
    for (SourceFields& f : root.List("cars")) {
        const std::string name = f.String("name");
        // Stricter than for blocks: a dot is allowed there but not in a car's name.
        if (!OutputFolder::IsSafeName(name) || name.find('.') != std::string::npos)
            f.Fail("name", "'" + name + "' must be letters, digits, '_' or '-'");
        // The player's cars by default; bots, police, monster trucks and show cars have sets of
        // their own, and one car may stand in several.
        const std::vector<std::string> folders =
            f.IsList("folder") ? f.Strings("folder") : std::vector<std::string>{f.String("folder", "Cars")};
        if (folders.empty())
            f.Fail("folder", "name at least one folder under Data");
        for (const std::string& folder : folders) {
            if (!OutputFolder::IsSafeName(folder))
                f.Fail("folder", "'" + folder + "' must be one folder name under Data");
            // The key is folder and name together, so one name may be used in two folders. A car
            // that lists the same folder twice is stopped here as well.
            if (!names.insert(folder + "/" + name).second)
                f.Fail("name", "car " + folder + "/" + name + " is defined twice");
        }
        // Built once for all its folders. The loop below then writes the store's version to the
        // show cars' folder and the driving version to the others, so a car that only stands in
        // one of them still has both assembled.
        const BuiltCar car = BuildCar(f, models, config, defaults, out);
        for (const std::string& folder : folders)
            out.Write("Data/" + folder + "/" + name + ".json",
                      (folder == showCarsFolder ? car.show : car.car).dump(1) + "\n");
    }
    root.Finish();
}

}  // namespace

// Packs the bits into bytes, lowest bit first, and writes each byte as one character. Bits 0, 3
// and 9 give the bytes 0x09 and 0x02, which become U+0109 and U+0102. The order of the bits and
// repeats make no difference, and zero bytes at the end are dropped, so one set of kinds has
// exactly one text. That lets UsePool compare masks as strings. No bits give an empty text.
std::string MaskText(const std::vector<int>& bits) {
    std::vector<uint8_t> bytes;
    for (int b : bits) {
        if (static_cast<size_t>(b / 8) >= bytes.size())
            bytes.resize(b / 8 + 1, 0);
        bytes[b / 8] |= static_cast<uint8_t>(1u << (b % 8));
    }
    while (!bytes.empty() && bytes.back() == 0) bytes.pop_back();
    std::string text;
    for (uint8_t v : bytes) {
        // Adding 256 keeps a zero byte from becoming a NUL character in the text. The code stays
        // below 0x200, so two UTF-8 bytes are always enough: 0x109 becomes C4 89.
        const unsigned code = 256u + v;  // U+0100..U+01FF: two UTF-8 bytes
        text.push_back(static_cast<char>(0xC0 | (code >> 6)));
        text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
    return text;
}

// Runs the whole build and returns each block's folder and size, keyed by its output path without
// the extension. Cars are written but do not enter the catalogue.
BlockCatalogue BuildBlocks(const std::filesystem::path& contentDir, const ModelCatalogue& models,
                           OutputFolder& out) {
    Config config = ReadConfig(contentDir);
    BlockCatalogue catalogue;
    for (const SourceFile& src : ListSources(contentDir, "blocks")) {
        // Checked inside the loop, so a content folder with no block sources does not need
        // serialization.yaml.
        if (config.kinds.empty())
            throw ContentError(src.displayName, "",
                               "block sources need serialization.yaml, which lists the component kinds");
        SourceFields root = SourceFields::Load(src.path.string(), src.displayName);
        // Track blocks go under Data/Blocks/<folder>; the other data sets (Rocks, Trees, Cargos ...)
        // under Data/<dataFolder>.
        if (root.Has("folder") == root.Has("dataFolder"))
            root.Fail("folder", "give exactly one of folder (under Data/Blocks) and dataFolder (under Data)");
        const bool track = root.Has("folder");
        const std::string key = track ? "folder" : "dataFolder";
        const std::string folder = root.String(key);
        // A data folder may not be called Blocks, because its files would then land in the folder
        // that holds the track sets.
        if (!OutputFolder::IsSafeName(folder) || (!track && folder == "Blocks"))
            root.Fail(key,
                      "'" + folder + "' must be one folder name under " + (track ? "Data/Blocks" : "Data"));
        const std::string prefix = (track ? "Data/Blocks/" : "Data/") + folder + "/";
        for (SourceFields& f : root.List("blocks")) {
            const std::string name = f.String("name");
            if (!OutputFolder::IsSafeName(name))
                f.Fail("name", "'" + name + "' must be letters, digits, '_', '-' or '.'");
            // The catalogue spans all source files, so the same block defined in two of them is
            // caught too, before the second would overwrite the first.
            if (catalogue.count(prefix + name))
                f.Fail("name", "block " + folder + "/" + name + " is defined twice");
            const json block = BuildBlock(f, models, config, track);
            const json& s = block["size"];
            // The size is taken back from the finished JSON, so the catalogue holds the same
            // rounded numbers as the written file.
            catalogue[prefix + name] = {
                folder, {s["x"].get<float>(), s["y"].get<float>(), s["z"].get<float>(), s["w"].get<float>()}};
            out.Write(prefix + name + ".json", block.dump(1) + "\n");
        }
        root.Finish();
    }
    // Must come before the settings are put together, because the cars add masks of their own to
    // config.pools.
    BuildCars(contentDir, models, config, out);
    // Without any kinds there is nothing to describe, so no settings file is written.
    if (config.kinds.empty())
        return catalogue;
    // Pools are listed in the order their masks first appeared: those named in the source, then
    // those met in blocks and cars. The same sources in the same order therefore give the same
    // list.
    json pools = json::array();
    for (const auto& [mask, count] : config.pools)
        pools.push_back({{"mask", mask}, {"startElementsCount", count}});
    const json settings = {{"enableCombine", config.enableCombine},
                           {"serializationTypes", config.kinds},
                           {"componentMasksData", pools}};
    out.Write("Settings/config.serialization.json", settings.dump(2) + "\n");
    return catalogue;
}

}  // namespace Tolvar::Tools
