/*
 * Builds the component values for cargo pieces and for a factory block's finish tube and progress
 * board. ReadFactoryParts gives each part that is present the next root child index, and AddTube
 * and AddBoard append a flat list of elements, each carrying its full index path. A part's root
 * component refers to its children by those same paths, so the indices in the references and in
 * the elements below them have to change together. ReadCargoPiece stands apart and yields a single
 * component, or none.
 */
#include "tools/content/cargo_parts.h"

#include "engine/core/layers.h"
#include "engine/core/quaternion.h"
#include "framework/serialization/serializers/renderer_records.h"
#include "framework/serialization/serializers/transform_record.h"
#include "game/serialization/block_marker_records.h"
#include "game/serialization/cargo_records.h"
#include "tools/content/marker_values.h"
#include "tools/content/stored_values.h"

namespace Tolvar::Tools {

using Engine::Vector3;
using nlohmann::json;

namespace {

constexpr const char* entities = "Tolvar.Application.Entities.";

// Rounds to five decimals, 0.123456 to 0.12346, and makes tiny values a plain 0. Without the first
// test -0.0000004, the kind of residue a rotation leaves, would round to -0.
float Tidy(float v) {
    return std::abs(v) < 1e-6f ? 0.0f : std::round(v * 1e5f) / 1e5f;
}

json Transform(const std::string& name, Vector3 position, float yaw, float scale = 1) {
    using T = TransformData;
    const Engine::Quaternion q = Engine::Quaternion::Euler(0, yaw, 0);
    return StoredValues<T>()
        .Set(&T::localPosition, {Tidy(position.x), Tidy(position.y), Tidy(position.z)})
        .Set(&T::localRotation, {Tidy(q.x), Tidy(q.y), Tidy(q.z), Tidy(q.w)})
        .Set(&T::localScale, {scale, scale, scale})
        .Set(&T::tag, "Untagged")
        .Set(&T::name, name)
        .Set(&T::isEnabled, true)
        .Set(&T::layer, 0)
        .ToJson();
}

using MarkerValues::Behaviour;

ComponentValues Node() {
    return {"Tolvar.Entities.Node", Behaviour<Application::NodeRecord>().ToJson()};
}

std::vector<ComponentValues> Mesh(const ModelCatalogue& models, SourceFields& f, const std::string& key,
                                  const std::string& mesh, const std::string& name) {
    // The key only says which source field the failure is reported at; the callers here pass
    // "position", as the mesh names are fixed in the code and have no field of their own.
    if (!models.count(mesh))
        f.Fail(key, "needs the piece " + mesh + " among the models built from content/models");
    return {{"Engine.MeshFilter", StoredValues<MeshFilterRecord>()
                                      .Set(&MeshFilterRecord::sharedMeshPath, mesh)
                                      .Set(&MeshFilterRecord::tag, "Untagged")
                                      .Set(&MeshFilterRecord::name, name)
                                      .ToJson()},
            {"Engine.MeshRenderer", StoredValues<MeshRendererRecord>()
                                        .Set(&MeshRendererRecord::enabled, true)
                                        .Set(&MeshRendererRecord::sharedMaterialPath, "Materials/Props")
                                        .Set(&MeshRendererRecord::tag, "Untagged")
                                        .ToJson()}};
}

// The position is relative to the parent named by the path, so only an element with a path of one
// index is placed in the block's own frame.
MarkerElement Element(std::vector<int> path, const std::string& name, Vector3 position, float yaw = 0,
                      float scale = 1) {
    return {std::move(path), {{"Engine.Transform", Transform(name, position, yaw, scale)}}};
}

void Append(std::vector<ComponentValues>& to, std::vector<ComponentValues> more) {
    for (auto& c : more) to.push_back(std::move(c));
}

// Tube layout, metres above the funnel's foot: its mouth is at 3.65 (the funnel piece is 4 high
// and stands 0.5 below the road); the load gathers over it, passes the rim and sinks out of sight.
constexpr Vector3 pickupPoint{0, 5.0f, 0}, beforeGlass{0, 4.1f, 0}, afterGlass{0, 2.4f, 0};
// Entry i places StarCell i, which is child 4 + i of the tube; the middle one sits 0.35 higher
// than its neighbours.
constexpr Vector3 starPoints[] = {{-1.0f, 6.1f, 0}, {0, 6.45f, 0}, {1.0f, 6.1f, 0}};

// Lays out the tube's children as 0 the throat, 1 to 3 the cargo points and 4 to 6 the star cells,
// each cell holding its slot at 0 and its star at 1. With index 12 the middle star is {12, 5, 1}.
// One tube appends 14 elements but takes only one child of the root.
void AddTube(SourceFields& t, int index, const ModelCatalogue& models, std::vector<MarkerElement>& out) {
    const Vector3 position = t.Vector("position");
    const float yaw = t.Float("yaw", 0);
    t.Finish();
    using R = Application::FinishTubeRecord;
    // Starts from an empty vector so that stars-> has a list to push to.
    ObjectPaths stars = std::vector<ObjectPath>{};
    for (int i = 0; i < 3; ++i) stars->push_back(ObjectPath{{index, 4 + i}});
    auto tube = Behaviour<R>();
    tube.Set(&R::throat, ObjectPath{{index, 0}})
        .Set(&R::pickupCargoPoint, ObjectPath{{index, 1}})
        .Set(&R::spawnBeforeGlassPoint, ObjectPath{{index, 2}})
        .Set(&R::removeAfterGlassPoint, ObjectPath{{index, 3}})
        .Set(&R::stars, stars);
    MarkerElement root = Element({index}, "FinishTube", position, yaw);
    root.components.push_back({std::string(entities) + "FinishTube", tube.ToJson()});
    out.push_back(std::move(root));

    MarkerElement throat = Element({index, 0}, "throat", {});
    throat.components.push_back(Node());
    Append(throat.components, Mesh(models, t, "position", "Models/factory%Tube", "throat"));
    out.push_back(std::move(throat));
    const std::pair<const char*, Vector3> points[] = {{"pickupCargoPoint", pickupPoint},
                                                      {"spawnBeforeGlassPoint", beforeGlass},
                                                      {"removeAfterGlassPoint", afterGlass}};
    // The order of the points array must match the references set on the tube: entry i becomes
    // child 1 + i.
    for (int i = 0; i < 3; ++i) {
        MarkerElement p = Element({index, 1 + i}, points[i].first, points[i].second);
        p.components.push_back(Node());
        out.push_back(std::move(p));
    }
    for (int i = 0; i < 3; ++i) {
        using S = Application::StarCellRecord;
        const std::vector<int> cell{index, 4 + i};
        auto values = Behaviour<S>();
        // Both references name the same child, because the star element below carries the Node as
        // well as the mesh renderer.
        values.Set(&S::star, ObjectPath{{index, 4 + i, 1}})
            .Set(&S::starMeshRenderer, ObjectPath{{index, 4 + i, 1}});
        MarkerElement e = Element(cell, "StarCell" + std::to_string(i), starPoints[i]);
        e.components.push_back({std::string(entities) + "StarCell", values.ToJson()});
        out.push_back(std::move(e));
        // The slot gets no Node, since the cell's values refer only to the star; it sits 0.06
        // along z from the star.
        MarkerElement slot = Element({index, 4 + i, 0}, "slot", {0, 0, 0.06f});
        Append(slot.components, Mesh(models, t, "position", "Models/factory%StarSlot", "slot"));
        out.push_back(std::move(slot));
        MarkerElement star = Element({index, 4 + i, 1}, "star", {});
        star.components.push_back(Node());
        Append(star.components, Mesh(models, t, "position", "Models/factory%Star", "star"));
        out.push_back(std::move(star));
    }
}

// The board's frame puts the bar's left end at x = 0.6 and a full bar 2 × 2.63 m long; the
// element is scaled so that the full bar spans the board prop's 4 m face.
constexpr float boardScale = 0.6f;

void AddBoard(SourceFields& b, int index, const ModelCatalogue& models, std::vector<MarkerElement>& out) {
    const Vector3 centre = b.Vector("position");
    b.Finish();
    using R = Application::FinishFactoryProgressRecord;
    auto values = Behaviour<R>();
    values.Set(&R::progress, ObjectPath{{index, 0}}).Set(&R::textPercents, ObjectPath{{index, 1}});
    // Moves the origin so that the bar is centred on the given position. The bar's middle is at
    // local x 0.6 + 2.63 = 3.23, which scales to 1.938, so the root goes 1.938 to the side and a
    // full bar reaches 1.578 each way. The y and z offsets are in the block's units, not scaled
    // ones.
    MarkerElement root = Element({index}, "FinishFactoryProgress",
                                 centre - Vector3{3.23f * boardScale, 0.25f, 0.08f}, 0, boardScale);
    root.components.push_back({std::string(entities) + "FinishFactoryProgress", values.ToJson()});
    out.push_back(std::move(root));
    MarkerElement bar = Element({index, 0}, "progress", {0.6f, 0, 0});
    bar.components.push_back(Node());
    Append(bar.components, Mesh(models, b, "position", "Models/factory%Bar", "progress"));
    out.push_back(std::move(bar));
    using T = TextMeshRecord;
    // Local x 3.23 is the bar's middle, so the text is centred over it; after scaling it stands
    // 1.05 × 0.6 - 0.25 = 0.38 above the board's given position.
    MarkerElement text = Element({index, 1}, "textPercents", {3.23f, 1.05f, -0.05f});
    text.components.push_back({"Engine.TextMesh", StoredValues<T>()
                                                      .Set(&T::text, "0 %")
                                                      .Set(&T::fontPath, "Fonts/DejaVuSans")
                                                      .Set(&T::fontSize, 48)
                                                      .Set(&T::alignment, 1)
                                                      .Set(&T::anchor, 4)  // middle centre
                                                      .Set(&T::characterSize, 1.5f)
                                                      .Set(&T::color, Engine::Color(0.16f, 0.18f, 0.22f, 1))
                                                      .Set(&T::tag, "Untagged")
                                                      .Set(&T::name, "textPercents")
                                                      .ToJson()});
    out.push_back(std::move(text));
}

}  // namespace

std::optional<ComponentValues> ReadCargoPiece(SourceFields& body) {
    // A piece without cargo gives no component, but an explosion on it is reported instead of
    // being silently dropped; the same goes for plain Cargo below.
    if (!body.Has("cargo")) {
        if (body.Has("explosion"))
            body.Fail("explosion", "only a piece with cargo: CargoBlowable explodes");
        return std::nullopt;
    }
    const std::string kind = body.Choice("cargo", {"Cargo", "CargoBlowable"});
    if (kind == "Cargo") {
        if (body.Has("explosion"))
            body.Fail("explosion", "only a piece with cargo: CargoBlowable explodes");
        return ComponentValues{std::string(entities) + "Cargo",
                               Behaviour<Application::CargoRecord>().ToJson()};
    }
    using R = Application::CargoBlowableRecord;
    auto values = Behaviour<R>();
    if (body.Has("explosion")) {
        SourceFields e = body.Child("explosion");
        const float target = e.Float("target", R::defaultExplosionTarget);
        const float lo = e.Float("delayMin", R::defaultExplosionDelayMin);
        const float hi = e.Float("delayMax", R::defaultExplosionDelayMax);
        // Written as a negated comparison so that NaN fails too, since every ordered comparison
        // with it is false. 200 passes, 0 does not.
        if (!(target > 0) || target > 200)
            e.Fail("target", "the landing speed in m/s, in (0, 200]");
        // Checks the pair with the defaults filled in, so a delayMin given alone fails if it
        // exceeds the default maximum. Equal delays pass; 2 and 1 do not.
        if (!(lo >= 0) || !(hi >= lo) || hi > 60)
            e.Fail("delayMax", "seconds with 0 <= delayMin <= delayMax <= 60");
        e.Finish();
        // Reached only when the source has an explosion section; otherwise the three fields stay
        // as Behaviour made them.
        values.Set(&R::explosionTarget, target).Set(&R::explosionDelayMin, lo).Set(&R::explosionDelayMax, hi);
    }
    return ComponentValues{std::string(entities) + "CargoBlowable", values.ToJson()};
}

// Returns an empty list for a block without a factory. The list's size is not the number of root
// children used: a tube and a board give 17 elements but take only firstChild and firstChild + 1.
std::vector<MarkerElement> ReadFactoryParts(SourceFields& block, int firstChild,
                                            const ModelCatalogue& models) {
    std::vector<MarkerElement> out;
    if (!block.Has("factory"))
        return out;
    SourceFields f = block.Child("factory");
    // Advances only for a part that is present, so a board without a tube takes firstChild itself
    // and leaves no gap in the numbering.
    int child = firstChild;
    if (f.Has("tube")) {
        SourceFields t = f.Child("tube");
        AddTube(t, child++, models, out);
    }
    if (f.Has("board")) {
        SourceFields b = f.Child("board");
        AddBoard(b, child++, models, out);
    }
    f.Finish();
    return out;
}

}  // namespace Tolvar::Tools
