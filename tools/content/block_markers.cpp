/*
 * Reads the marker fields of a block source and turns them into components for the block's root
 * and extra child elements. ReadBlockMarkers first checks that the marker kind suits the shape of
 * the road, then builds the bot line, the info record of the chosen kind and the entities. A
 * running child index links it all: each new child takes the next number, and the records store
 * paths made of those numbers. SetLines fills the fields that the info records have in common, and
 * AddEntity builds one entity at a time.
 */
#include "tools/content/block_markers.h"

#include <cmath>

#include "engine/core/layers.h"
#include "engine/core/quaternion.h"
#include "framework/serialization/serializers/collider_records.h"
#include "framework/serialization/serializers/renderer_records.h"
#include "framework/serialization/serializers/transform_record.h"
#include "game/serialization/block_marker_records.h"
#include "game/serialization/camera_trigger_record.h"
#include "tools/content/scenario_props.h"
#include "tools/content/marker_values.h"
#include "tools/content/stored_values.h"

namespace Tolvar::Tools {

using Application::BlockInfoRecord;
using Engine::Quaternion;
using Engine::Vector3;
using nlohmann::json;

namespace {

constexpr const char* kindPrefix = "Tolvar.Application.";

using MarkerValues::Behaviour;
using MarkerValues::Tidy;
using MarkerValues::Transform;

// The block's two lines as the marker stores them.
struct Lines {
    int navigation = 0;
    int count = 0;
    int bot = -1;  // child index of the bot line, -1 for none
};

template <class R>
void SetLines(StoredValues<R>& v, const Lines& lines, bool camera) {
    // Lists the paths {parent, 0} to {parent, count - 1}, so the points have to be the parent's
    // first children, in driving order.
    auto points = [](int parent, int count) {
        std::vector<ObjectPath> out;
        for (int i = 0; i < count; ++i) out.push_back({{parent, i}});
        return ObjectPaths(std::move(out));
    };
    v.Set(&BlockInfoRecord::usePlayerPointsForCamera, camera)
        .Set(&BlockInfoRecord::playerNavigationPointsParent, ObjectPath{{lines.navigation}})
        .Set(&BlockInfoRecord::botNavigationPointsParent,
             lines.bot < 0 ? ObjectPath{} : ObjectPath{{lines.bot}})
        .Set(&BlockInfoRecord::isPlayerNavigationPoints, true)
        .Set(&BlockInfoRecord::isBotNavigationPoints, lines.bot >= 0)
        .Set(&BlockInfoRecord::playerNavigationPoints, points(lines.navigation, lines.count))
        .Set(&BlockInfoRecord::botNavigationPoints,
             lines.bot < 0 ? ObjectPaths(std::vector<ObjectPath>{}) : points(lines.bot, lines.count))
        .Set(&BlockInfoRecord::blockIndex, 0);
}

// Heading (unit, on the ground) of the line at point i.
Vector3 Heading(const std::vector<Vector3>& line, size_t i, Vector3 exit) {
    // The block's origin stands in for the point before the first, and the exit for the point
    // after the last, so even a single point gets a heading. From (0, 0, 0) to (3, 0, 4) the
    // result is (0.6, 0, 0.8). When both ends meet on the ground the answer is straight ahead
    // instead of a division by zero.
    const Vector3 from = i == 0 ? Vector3{} : line[i - 1];
    const Vector3 to = i + 1 < line.size() ? line[i + 1] : exit;
    Vector3 d{to.x - from.x, 0, to.z - from.z};
    const float n = std::sqrt(d.x * d.x + d.z * d.z);
    return n > 1e-5f ? Vector3{d.x / n, 0, d.z / n} : Vector3{0, 0, 1};
}

// Brings an angle into the range above -180 and up to 180: 270 becomes -90, -450 becomes -90 and
// -180 becomes 180.
float WrapYaw(float yaw) {
    float y = std::fmod(yaw, 360.0f);
    if (y > 180)
        y -= 360;
    if (y <= -180)
        y += 360;
    return y;
}

// Turns one entry of the list into a single child of the root at `index`. The components go in as
// transform, mesh and renderer, trigger box, and last the game's own component for the kind. The
// element joins m.children only after Finish, when every field has been read and checked.
void AddEntity(SourceFields& e, const BlockShape& shape, int index, BlockMarkers& m) {
    const std::string kind = e.Choice(
        "kind", {"StartGate", "Remover", "Creater", "Tree", "CameraTrigger", "TutorialTrigger", "LuckyBoxSpawnPoint"});
    const std::string name = e.String("name", kind);
    if (!OutputFolder::IsSafeName(name))
        e.Fail("name", "'" + name + "' must be letters, digits, '_', '-' or '.'");
    const Vector3 position = e.Vector("position", {});
    const float yaw = e.Float("yaw", 0);
    const int layer = Engine::Layers::NameToLayer(kind == "Remover" ? "Remover" : "Default");
    MarkerElement element{{index}, {{"Engine.Transform", Transform(name, position, yaw, layer)}}};
    const bool needsMesh = kind == "Tree";
    // A Tree has to name a mesh; the other kinds get one only when the source gives it. Without a
    // model catalogue any mesh is refused.
    if (needsMesh || e.Has("mesh")) {
        const std::string mesh = e.String("mesh");
        if (!shape.models || !shape.models->count(mesh))
            e.Fail("mesh", "no piece " + mesh + " among the models built from content/models");
        const std::string material =
            e.String("material", kind == "Tree" ? "Materials/Tree" : "Materials/Props");
        if (!OutputFolder::IsSafeRelativePath(material))
            e.Fail("material", "'" + material + "' must be a resource path such as \"Materials/Props\"");
        element.components.push_back({"Engine.MeshFilter", StoredValues<MeshFilterRecord>()
                                                               .Set(&MeshFilterRecord::sharedMeshPath, mesh)
                                                               .Set(&MeshFilterRecord::tag, "Untagged")
                                                               .Set(&MeshFilterRecord::name, name)
                                                               .ToJson()});
        element.components.push_back(
            {"Engine.MeshRenderer", StoredValues<MeshRendererRecord>()
                                        .Set(&MeshRendererRecord::enabled, true)
                                        .Set(&MeshRendererRecord::sharedMaterialPath, material)
                                        .Set(&MeshRendererRecord::tag, "Untagged")
                                        .ToJson()});
    }
    const bool trigger = kind == "Remover" || kind == "CameraTrigger" || kind == "TutorialTrigger";
    if (trigger) {
        const Vector3 size = e.Vector("size");
        if (!(size.x > 0 && size.y > 0 && size.z > 0))
            e.Fail("size", "a " + kind + "'s trigger box needs a positive size");
        using B = BoxColliderRecord;
        // The centre is raised by half the height, so the box stands on the entity's position: a
        // size.y of 4 gives a centre at 2 and a box from 0 to 4.
        element.components.push_back({"Engine.BoxCollider", StoredValues<B>()
                                                                .Set(&B::center, {0, Tidy(size.y / 2), 0})
                                                                .Set(&B::size, Tidy(size))
                                                                .Set(&B::isTrigger, true)
                                                                .Set(&B::enabled, true)
                                                                .Set(&B::tag, "Untagged")
                                                                .Set(&B::name, name)
                                                                .ToJson()});
    }
    // TutorialTrigger sits one level deeper than the other kinds: its full name is
    // Tolvar.Application.Entities.Tutorial.TutorialTrigger, while a Tree is
    // Tolvar.Application.Entities.Tree.
    const std::string full =
        std::string(kindPrefix) + "Entities." + (kind == "TutorialTrigger" ? "Tutorial." : "") + kind;
    if (kind == "CameraTrigger") {
        // Back to the driving framing, or to its own: offset and Euler rotation of the camera in
        // the rig, field of view; over `time` s with the ease numbered as in the settings.
        using C = Application::CameraTriggerRecord;
        auto v = Behaviour<C>();
        const bool restore = e.Bool("restoreToDefault", false);
        v.Set(&C::restoreToDefault, restore);
        if (!restore) {
            v.Set(&C::offset, Tidy(e.Vector("offset")));
            v.Set(&C::rotation, Tidy(e.Vector("rotation", {})));
            const float fov = e.Float("fov", 60);
            // Written as a negated range so that a NaN fails too, since every comparison with NaN
            // is false. The time and interval checks below use the same form.
            if (!(fov > 1 && fov < 179))
                e.Fail("fov", "a field of view in degrees, between 1 and 179");
            v.Set(&C::fov, fov);
        }
        const float time = e.Float("time", 1);
        if (!(time >= 0) || time > 60)
            e.Fail("time", "seconds, 0 to 60");
        const int easing = e.Int("easing", 1);
        if (easing < 0 || easing > 35)
            e.Fail("easing", "an ease number, 0 to 35");
        v.Set(&C::time, time).Set(&C::easing, easing);
        element.components.push_back({full, v.ToJson()});
    } else if (kind == "Creater") {
        const float interval = e.Float("interval", Application::CreaterRecord::defaultInterval);
        if (!(interval > 0) || interval > 600)
            e.Fail("interval", "seconds between bots, in (0, 600]");
        auto v = Behaviour<Application::CreaterRecord>();
        v.Set(&Application::CreaterRecord::interval, interval);
        element.components.push_back({full, v.ToJson()});
    } else {
        element.components.push_back({full, Behaviour<Application::NodeRecord>().ToJson()});
    }
    e.Finish();
    m.children.push_back(std::move(element));
}

}  // namespace

// shape.nextChild is the first free index, and the local counter hands out the numbers from there:
// bot line, then the end of a turning block or the two spawns, then entities, then scenario props.
// A child made without taking its number from the counter would clash with another. With marker
// none the root gets no component, yet entities and props are still read.
BlockMarkers ReadBlockMarkers(SourceFields& f, const BlockShape& shape) {
    BlockMarkers m;
    int child = shape.nextChild;
    const std::string marker =
        f.Choice("marker", {"block", "finish", "scenario", "none"}, shape.track ? "block" : "none");
    const float yaw = WrapYaw(shape.exitYaw);
    const bool turns = std::fabs(yaw) > 0.01f;
    if (marker != "none") {
        if (turns && marker != "block")
            f.Fail("marker",
                   "a turning block is a rotary block (marker: block); a " + marker + " block goes straight");
        // The angle is already wrapped, so 450 arrives as 90 and passes, while 45 leaves a
        // remainder of 45 and fails.
        if (turns && std::fabs(std::fmod(std::fabs(yaw), 90.0f)) > 0.01f)
            f.Fail("road", "the track turns by multiples of 90 degrees; this block turns by " +
                               std::to_string(static_cast<int>(std::lround(yaw))));
        if (!turns && (std::fabs(shape.exitPosition.x) > 0.01f || std::fabs(shape.exitPosition.y) > 0.01f))
            f.Fail("road",
                   "a block that does not turn must exit on its centre line at height 0 (the next block is "
                   "laid straight ahead); this one exits at x " +
                       std::to_string(shape.exitPosition.x) + ", y " + std::to_string(shape.exitPosition.y));
    }

    // The bot line shares this count, because it gets one point for each point of the centre line.
    Lines lines{shape.navigationIndex, static_cast<int>(shape.centre.size())};
    if (f.Has("botLane")) {
        const float lane = f.Float("botLane");
        if (marker == "none")
            f.Fail("botLane", "a block without a marker has no navigation lines");
        if (std::fabs(lane) > 20)
            f.Fail("botLane", "metres from the centre line, at most 20");
        lines.bot = child++;
        m.children.push_back({{lines.bot}, {{"Engine.Transform", Transform("bot_navigation", {}, 0, 0)}}});
        for (size_t i = 0; i < shape.centre.size(); ++i) {
            const Vector3 h = Heading(shape.centre, i, shape.exitPosition);
            // The heading turned a quarter to the right: heading (0, 0, 1) gives (1, 0, 0), so a
            // lane of 3 moves the point to x + 3 and a lane of -3 to x - 3. On a bend each point
            // shifts across its own heading, which keeps the bot line beside the centre line.
            const Vector3 right{h.z, 0, -h.x};
            m.children.push_back({{lines.bot, static_cast<int>(i)},
                                  {{"Engine.Transform", Transform("bot_nav_" + std::to_string(i),
                                                                  shape.centre[i] + right * lane, 0, 0)}}});
        }
    }
    // The camera turns with the points of the blocks that turn the track.
    const bool camera = f.Bool("cameraFollowsPoints", turns);

    if (marker == "block" && turns) {
        using R = Application::RotaryBlockInfoRecord;
        const int end = child++;
        m.children.push_back(
            {{end}, {{"Engine.Transform", Transform("end", shape.exitPosition, shape.exitYaw, 0)}}});
        auto v = Behaviour<R>();
        // The turn is stored wrapped, so an exit yaw of 270 becomes -90, while the end child above
        // keeps the yaw as the road gave it.
        v.Set(&R::turn, {0, Tidy(yaw), 0}).Set(&R::endPosition, ObjectPath{{end}});
        SetLines(v, lines, camera);
        m.root.push_back({std::string(kindPrefix) + "Generation.RotaryBlockInfo", v.ToJson()});
        m.rotary = true;
    } else if (marker == "block" || marker == "finish") {
        auto v = Behaviour<BlockInfoRecord>();
        SetLines(v, lines, camera);
        // A finish block stores the same record as a plain block; only the kind name differs.
        m.root.push_back({std::string(kindPrefix) +
                              (marker == "finish" ? "Generation.FinishBlockInfo" : "Generation.BlockInfo"),
                          v.ToJson()});
    } else if (marker == "scenario") {
        using R = Application::ScenarioBlockInfoRecord;
        SourceFields s = f.Child("scenario");
        const std::string type = s.Choice("type", {"Bank", "Monster"});
        // Makes one spawn child, using the key both as source field and as object name, and
        // returns its path for the record. The chained calls below run left to right, so with
        // child at 5 playerSpawn becomes {5} and botSpawn {6}.
        const auto spawn = [&](const char* key) {
            const int index = child++;
            m.children.push_back({{index},
                                  {{"Engine.Transform", Transform(key, s.Vector(key), 0, 0)},
                                   {"Tolvar.Entities.Node", Behaviour<Application::NodeRecord>().ToJson()}}});
            return ObjectPath{{index}};
        };
        auto v = Behaviour<R>();
        v.Set(&R::type, type == "Bank" ? Application::ScenarioType::Bank : Application::ScenarioType::Monster)
            .Set(&R::playerSpawn, spawn("playerSpawn"))
            .Set(&R::botSpawn, spawn("botSpawn"));
        s.Finish();
        SetLines(v, lines, camera);
        m.root.push_back({std::string(kindPrefix) + "Generation.ScenarioBlockInfo", v.ToJson()});
    }
    if (marker != "scenario" && f.Has("scenario"))
        f.Fail("scenario", "only a block with marker: scenario names a scenario");

    if (f.Has("entities"))
        for (SourceFields& e : f.List("entities")) AddEntity(e, shape, child++, m);
    if (f.Has("scenarioProps"))
        for (SourceFields& e : f.List("scenarioProps")) AddScenarioProp(e, shape, child++, m);
    return m;
}

}  // namespace Tolvar::Tools
