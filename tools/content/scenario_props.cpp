#include "tools/content/scenario_props.h"

#include <cmath>
#include <string>

#include "engine/core/layers.h"
#include "engine/core/quaternion.h"
#include "framework/serialization/serializers/body_records.h"
#include "framework/serialization/serializers/collider_records.h"
#include "framework/serialization/serializers/renderer_records.h"
#include "framework/serialization/serializers/transform_record.h"
#include "game/serialization/block_marker_records.h"
#include "game/serialization/scenario_records.h"
#include "tools/content/output_folder.h"
#include "tools/content/marker_values.h"
#include "tools/content/stored_values.h"

namespace Tolvar::Tools {

using Engine::Quaternion;
using Engine::Vector3;
using nlohmann::json;

namespace {

constexpr const char* scenarios = "Tolvar.Application.Scenarios.";
constexpr const char* entities = "Tolvar.Application.Entities.";

using MarkerValues::Behaviour;
using MarkerValues::Tidy;
using MarkerValues::Transform;

json Node() {
    return Behaviour<Application::NodeRecord>().ToJson();
}

json Box(const std::string& name, Vector3 center, Vector3 size, bool trigger) {
    using B = BoxColliderRecord;
    return StoredValues<B>()
        .Set(&B::center, Tidy(center))
        .Set(&B::size, Tidy(size))
        .Set(&B::isTrigger, trigger)
        .Set(&B::enabled, true)
        .Set(&B::tag, "Untagged")
        .Set(&B::name, name)
        .ToJson();
}

json Body(float mass, bool kinematic) {
    using B = RigidbodyRecord;
    return StoredValues<B>()
        .Set(&B::mass, mass)
        .Set(&B::useGravity, true)
        .Set(&B::isKinematic, kinematic)
        .Set(&B::tag, "Untagged")
        .ToJson();
}

json Filter(const std::string& mesh, const std::string& name) {
    return StoredValues<MeshFilterRecord>()
        .Set(&MeshFilterRecord::sharedMeshPath, mesh)
        .Set(&MeshFilterRecord::tag, "Untagged")
        .Set(&MeshFilterRecord::name, name)
        .ToJson();
}

json Renderer() {
    return StoredValues<MeshRendererRecord>()
        .Set(&MeshRendererRecord::enabled, true)
        .Set(&MeshRendererRecord::sharedMaterialPath, "Materials/Props")
        .Set(&MeshRendererRecord::tag, "Untagged")
        .ToJson();
}

const PieceInfo& Piece(SourceFields& e, const ModelCatalogue* models, const std::string& key,
                       std::string& path, const std::string& fallback) {
    path = fallback.empty() ? e.String(key) : e.String(key, fallback);
    if (!models || !models->count(path))
        e.Fail(key, "no piece " + path + " among the models built from content/models");
    return models->at(path);
}

// A visible piece as an element: mesh, renderer.
MarkerElement Visual(std::vector<int> path, const std::string& name, const std::string& mesh, Vector3 at,
                     float yaw, int layer = 0) {
    return {std::move(path),
            {{"Engine.Transform", Transform(name, at, yaw, layer)},
             {"Engine.MeshFilter", Filter(mesh, name)},
             {"Engine.MeshRenderer", Renderer()}}};
}

Vector3 TriggerSize(SourceFields& e) {
    const Vector3 size = e.Vector("size");
    if (!(size.x > 0 && size.y > 0 && size.z > 0))
        e.Fail("size", "a trigger box needs a positive size");
    return size;
}

void TrafficLight(SourceFields& e, int index, MarkerElement& root, BlockMarkers& m) {
    using R = Application::MonsterTrafficLightRecord;
    const char* lamps[] = {"Models/stadium%LampRed", "Models/stadium%LampYellow", "Models/stadium%LampGreen"};
    m.children.push_back(std::move(root));
    MarkerElement& light = m.children.back();
    std::vector<MarkerElement> parts;
    parts.push_back(Visual({index, 0}, "post", "Models/stadium%LightPost", {0, -0.5f, 0}, 0));
    parts.push_back(Visual({index, 1}, "housing", "Models/stadium%LightHousing", {0, 3.4f, 0}, 0));
    std::vector<ObjectPath> renderers, left, right;
    for (int i = 0; i < 3; ++i) {
        const float y = 5.6f - 0.8f * static_cast<float>(i);
        parts.push_back(Visual({index, 2 + i}, "lamp_" + std::to_string(i), lamps[i], {0, y, -0.25f}, 0));
        renderers.push_back({{index, 2 + i}});
    }
    for (int i = 0; i < 3; ++i) {
        const float y = 5.6f - 0.8f * static_cast<float>(i);
        for (int side = 0; side < 2; ++side) {
            const int child = 5 + i * 2 + side;
            MarkerElement flash =
                Visual({index, child}, (side ? "flash_right_" : "flash_left_") + std::to_string(i),
                       "Models/stadium%Flash", {side ? 0.75f : -0.75f, y, -0.25f}, 0);
            flash.components.push_back({"Tolvar.Entities.Node", Node()});
            parts.push_back(std::move(flash));
            (side ? right : left).push_back({{index, child}});
        }
    }
    auto v = Behaviour<R>();
    v.Set(&R::lightsRenderers, ObjectPaths(renderers))
        .Set(&R::leftFlashLights, ObjectPaths(left))
        .Set(&R::rightFlashLights, ObjectPaths(right));
    light.components.push_back({std::string(scenarios) + "MonsterTrafficLight", v.ToJson()});
    for (MarkerElement& p : parts) m.children.push_back(std::move(p));
}

}  // namespace

void AddScenarioProp(SourceFields& e, const BlockShape& shape, int index, BlockMarkers& m) {
    const std::string kind =
        e.Choice("kind", {"Stop", "BankScenario", "BankDoor", "BankFinishDoor", "PlayerStadiumStop",
                          "MonsterWinChecker", "MonsterBlockStadium", "MonsterBlockFinish",
                          "MonsterCameraFinish", "MonsterPedestalLift", "MonsterTrafficLight"});
    const Vector3 position = e.Vector("position", {});
    const float yaw = e.Float("yaw", 0);
    const int layer = Engine::Layers::NameToLayer(kind == "Stop" ? "Scenario" : "Default");
    MarkerElement element{{index}, {{"Engine.Transform", Transform(kind, position, yaw, layer)}}};
    auto& c = element.components;
    if (kind == "Stop") {
        const Vector3 size = TriggerSize(e);
        c.push_back({"Engine.BoxCollider", Box(kind, {0, size.y / 2, 0}, size, true)});
    } else if (kind == "BankScenario") {
        c.push_back({std::string(scenarios) + "BankScenario.Block", Node()});
    } else if (kind == "BankDoor" || kind == "BankFinishDoor") {
        std::string mesh;
        const PieceInfo& piece = Piece(e, shape.models, "mesh", mesh, "");
        c.push_back({"Engine.MeshFilter", Filter(mesh, kind)});
        c.push_back({"Engine.MeshRenderer", Renderer()});
        c.push_back({"Engine.BoxCollider",
                     Box(kind, piece.bounds.center, piece.bounds.Size(), kind == "BankFinishDoor")});
        c.push_back({"Engine.Rigidbody", Body(kind == "BankDoor" ? 60.0f : 120.0f, true)});
        if (kind == "BankDoor") {
            using R = Application::BankDoorRecord;
            auto v = Behaviour<R>();
            v.Set(&R::explosionForce, e.Float("explosionForce", R::defaultExplosionForce));
            c.push_back({std::string(scenarios) + kind, v.ToJson()});
        } else {
            c.push_back({std::string(scenarios) + kind, Node()});
        }
    } else if (kind == "PlayerStadiumStop" || kind == "MonsterWinChecker") {
        const Vector3 size = TriggerSize(e);
        c.push_back({"Engine.BoxCollider", Box(kind, {0, size.y / 2, 0}, size, true)});
        c.push_back({std::string(kind == "PlayerStadiumStop" ? entities : scenarios) + kind, Node()});
    } else if (kind == "MonsterBlockStadium" || kind == "MonsterBlockFinish") {
        c.push_back({std::string(scenarios) + kind, Node()});
    } else if (kind == "MonsterCameraFinish") {
        using R = Application::MonsterCameraFinishRecord;
        auto v = Behaviour<R>();
        v.Set(&R::offset, e.Vector("offset"))
            .Set(&R::rotation, e.Vector("rotation"))
            .Set(&R::fov, e.Float("fov", 60))
            .Set(&R::time, e.Float("time", 1.5f))
            .Set(&R::easing, e.Int("easing", 7));
        c.push_back({std::string(scenarios) + kind, v.ToJson()});
    } else if (kind == "MonsterPedestalLift") {
        using R = Application::MonsterPedestalLiftRecord;
        const Vector3 size = TriggerSize(e);
        std::string mesh;
        const PieceInfo& piece = Piece(e, shape.models, "mesh", mesh, "");
        c.push_back({"Engine.BoxCollider", Box(kind, {0, size.y / 2, 0}, size, true)});
        auto v = Behaviour<R>();
        v.Set(&R::pedestal, ObjectPath{{index, 0}})
            .Set(&R::liftTime, e.Float("liftTime", R::defaultLiftTime))
            .Set(&R::liftOffsetY, e.Float("liftOffsetY", R::defaultLiftOffsetY))
            .Set(&R::liftRotatation, e.Float("liftRotatation", R::defaultLiftRotatation));
        c.push_back({std::string(scenarios) + kind, v.ToJson()});
        e.Finish();
        m.children.push_back(std::move(element));
        // The pedestal: a road the winner stands on, on a kinematic body so it can rise.
        const int road = Engine::Layers::NameToLayer("Road");
        MarkerElement pedestal = Visual({index, 0}, "pedestal", mesh, {0, -piece.bounds.Max().y, 0}, 0, road);
        pedestal.components.push_back(
            {"Engine.BoxCollider", Box("pedestal", piece.bounds.center, piece.bounds.Size(), false)});
        pedestal.components.push_back({"Engine.Rigidbody", Body(500, true)});
        pedestal.components.push_back({"Tolvar.Entities.Node", Node()});
        m.children.push_back(std::move(pedestal));
        return;
    } else if (kind == "MonsterTrafficLight") {
        e.Finish();
        TrafficLight(e, index, element, m);
        return;
    }
    e.Finish();
    m.children.push_back(std::move(element));
}

std::vector<MarkerElement> ReadCarProps(SourceFields& f, const ModelCatalogue& models, int firstIndex) {
    std::vector<MarkerElement> out;
    if (!f.Has("props"))
        return out;
    int index = firstIndex;
    for (SourceFields& p : f.List("props")) {
        const std::string kind = p.Choice("kind", {"MoneyBag", "PoliceFlasher"});
        const Vector3 at = p.Vector("position");
        if (kind == "MoneyBag") {
            using R = Application::MoneyBagRecord;
            std::string mesh;
            const PieceInfo& piece = Piece(p, &models, "mesh", mesh, "Models/stadium%MoneyBag");
            MarkerElement bag = Visual({index}, "money_bag", mesh, at, 0);
            // Riding, a trigger: it never pushes the car it sits in.
            bag.components.push_back(
                {"Engine.BoxCollider", Box("money_bag", piece.bounds.center, piece.bounds.Size(), true)});
            bag.components.push_back({"Engine.Rigidbody", Body(5, true)});
            auto v = Behaviour<R>();
            v.Set(&R::jumpForce, p.Float("jumpForce", R::defaultJumpForce));
            bag.components.push_back({std::string(entities) + kind, v.ToJson()});
            out.push_back(std::move(bag));
        } else {
            using R = Application::PoliceFlasherRecord;
            MarkerElement bar{{index}, {{"Engine.Transform", Transform("flasher", at, 0, 0)}}};
            auto v = Behaviour<R>();
            v.Set(&R::redFlasherHolder, ObjectPath{{index, 0}})
                .Set(&R::blueFlasherHolder, ObjectPath{{index, 1}});
            bar.components.push_back({std::string(entities) + kind, v.ToJson()});
            out.push_back(std::move(bar));
            const char* colours[] = {"Models/stadium%FlashRed", "Models/stadium%FlashBlue"};
            for (int side = 0; side < 2; ++side) {
                out.push_back({{index, side},
                               {{"Engine.Transform", Transform(side ? "blue_holder" : "red_holder",
                                                               {side ? 0.32f : -0.32f, 0, 0}, 0, 0)}}});
                MarkerElement light = Visual({index, side, 0}, side ? "blue" : "red", colours[side], {}, 0);
                light.components.push_back({"Tolvar.Entities.Node", Node()});
                out.push_back(std::move(light));
            }
        }
        p.Finish();
        ++index;
    }
    return out;
}

}  // namespace Tolvar::Tools
