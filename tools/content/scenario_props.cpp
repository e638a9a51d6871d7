/*
 * Turns the text description of a block's scenario prop or a car's extra parts into marker
 * elements: a path of child indexes plus a list of named components stored as JSON.
 * AddScenarioProp appends one prop to the block's markers, and ReadCarProps returns the elements
 * for a car's whole props list. Both choose a kind, read its fields and build the elements with
 * the small component helpers, handing larger props to a function of their own. Components refer
 * to other objects by index path, so the child numbers written into a behaviour have to match
 * those given to the parts. Finish is called on a prop's fields after the last of them has been
 * read.
 */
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
#include "tools/content/marker_values.h"
#include "tools/content/output_folder.h"
#include "tools/content/stored_values.h"

namespace Tolvar::Tools {

using Engine::Quaternion;
using Engine::Vector3;
using nlohmann::json;

namespace {

// A kind's name is appended to one of these prefixes as it stands, so the kind names accepted from
// the source double as stored type names: "BankDoor" becomes
// Tolvar.Application.Scenarios.BankDoor. Renaming a kind therefore changes the type that is
// written.
constexpr const char* scenarios = "Tolvar.Application.Scenarios.";
constexpr const char* entities = "Tolvar.Application.Entities.";

using MarkerValues::Behaviour;
using MarkerValues::Tidy;
using MarkerValues::Transform;

// For behaviours with nothing to configure: the record keeps its defaults, and the component's
// type name, given by the caller, is what tells them apart.
json Node() {
    return Behaviour<Application::NodeRecord>().ToJson();
}

// The centre is relative to the element that carries the box, not to the block or car.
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

// Gravity is set on for kinematic bodies too, so a body differs from another only in mass and in
// whether it is kinematic.
json Body(float mass, bool kinematic) {
    using B = RigidbodyRecord;
    return StoredValues<B>()
        .Set(&B::mass, mass)
        .Set(&B::useGravity, true)
        .Set(&B::isKinematic, kinematic)
        .Set(&B::tag, "Untagged")
        .ToJson();
}

// The name is the owning element's, not the mesh's, so two lamps or arms sharing a mesh path can
// still be told apart.
json Filter(const std::string& mesh, const std::string& name) {
    return StoredValues<MeshFilterRecord>()
        .Set(&MeshFilterRecord::sharedMeshPath, mesh)
        .Set(&MeshFilterRecord::tag, "Untagged")
        .Set(&MeshFilterRecord::name, name)
        .ToJson();
}

// The material path is fixed, so whatever goes through Visual, and the doors that call this
// directly, share the one props material.
json Renderer() {
    return StoredValues<MeshRendererRecord>()
        .Set(&MeshRendererRecord::enabled, true)
        .Set(&MeshRendererRecord::sharedMaterialPath, "Materials/Props")
        .Set(&MeshRendererRecord::tag, "Untagged")
        .ToJson();
}

// Gives back two things: the catalogue entry as the result, for its bounds and hubs, and the
// chosen mesh path through `path`, for the mesh filter. The entry is a reference into the
// catalogue, so it must not outlive it. Some callers ignore the entry and call this only to get
// the path and have it checked.
const PieceInfo& Piece(SourceFields& e, const ModelCatalogue* models, const std::string& key,
                       std::string& path, const std::string& fallback) {
    // With an empty fallback the field is read without a default; otherwise the fallback stands in
    // for it. A fallback goes through the same catalogue check as a path from the source.
    path = fallback.empty() ? e.String(key) : e.String(key, fallback);
    if (!models || !models->count(path))
        e.Fail(key, "no piece " + path + " among the models built from content/models");
    // Relies on Fail not returning: `models` may be null and the path may be absent until the
    // check above has passed.
    return models->at(path);
}

// A visible piece as an element: mesh, renderer.
MarkerElement Visual(std::vector<int> path, const std::string& name, const std::string& mesh, Vector3 at,
                     float yaw, int layer = 0) {
    // `at` and `yaw` are relative to the parent, the element whose path is this one without its
    // last index.
    return {std::move(path),
            {{"Engine.Transform", Transform(name, at, yaw, layer)},
             {"Engine.MeshFilter", Filter(mesh, name)},
             {"Engine.MeshRenderer", Renderer()}}};
}

Vector3 TriggerSize(SourceFields& e) {
    const Vector3 size = e.Vector("size");
    // Written as a negated "all positive" test so that a NaN size is refused along with zero and
    // negative ones.
    if (!(size.x > 0 && size.y > 0 && size.z > 0))
        e.Fail("size", "a trigger box needs a positive size");
    return size;
}

// Child numbers under the light are fixed: 0 post, 1 housing, 2 to 4 lamps from the top down, 5 to
// 10 flashes. The three path lists are filled in the same loops that create the parts, which keeps
// the behaviour's references and the elements in step.
void TrafficLight(SourceFields& e, int index, MarkerElement& root, BlockMarkers& m) {
    using R = Application::MonsterTrafficLightRecord;
    const char* lamps[] = {"Models/stadium%LampRed", "Models/stadium%LampYellow", "Models/stadium%LampGreen"};
    m.children.push_back(std::move(root));
    // This reference into the vector lasts only until something else is pushed to m.children. That
    // is why the parts gather in their own list and join the children after the behaviour has been
    // added to the light.
    MarkerElement& light = m.children.back();
    std::vector<MarkerElement> parts;
    parts.push_back(Visual({index, 0}, "post", "Models/stadium%LightPost", {0, -0.5f, 0}, 0));
    parts.push_back(Visual({index, 1}, "housing", "Models/stadium%LightHousing", {0, 3.4f, 0}, 0));
    std::vector<ObjectPath> renderers, left, right;
    for (int i = 0; i < 3; ++i) {
        // Lamps hang 0.8 apart from the top: red at 5.6, yellow at 4.8, green at 4.0.
        const float y = 5.6f - 0.8f * static_cast<float>(i);
        parts.push_back(Visual({index, 2 + i}, "lamp_" + std::to_string(i), lamps[i], {0, y, -0.25f}, 0));
        renderers.push_back({{index, 2 + i}});
    }
    for (int i = 0; i < 3; ++i) {
        // The same height formula as for the lamps, so a flash sits level with its lamp, 0.75 to
        // either side. Change both together.
        const float y = 5.6f - 0.8f * static_cast<float>(i);
        for (int side = 0; side < 2; ++side) {
            // Left and right alternate from 5 on: the top pair is 5 and 6, the middle 7 and 8, the
            // bottom 9 and 10. For i = 2 and side = 1 this gives 5 + 4 + 1 = 10.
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
    // The lists are ordered top to bottom, so entry i of the lights and of both flash lists
    // belongs to the same row.
    v.Set(&R::lightsRenderers, ObjectPaths(renderers))
        .Set(&R::leftFlashLights, ObjectPaths(left))
        .Set(&R::rightFlashLights, ObjectPaths(right));
    light.components.push_back({std::string(scenarios) + "MonsterTrafficLight", v.ToJson()});
    for (MarkerElement& p : parts) m.children.push_back(std::move(p));
}

json Collider(const Engine::Bounds& b, bool trigger, const std::string& name) {
    return Box(name, b.center, b.Size(), trigger);
}

// A piece's box moved by `at` (pieces stand on their origin).
Engine::Bounds Shifted(const PieceInfo& piece, Vector3 at) {
    Engine::Bounds b = piece.bounds;
    // Only the centre moves; the size stays, which holds because pieces are shifted here and never
    // turned.
    b.center = b.center + at;
    return b;
}

// A robber on a seat of the getaway car: body and masked head on the passenger's own kinematic
// body (a riding trigger, like the bags: it never shoves its car), and a pistol on either side,
// turned back and out towards the police behind; the passenger arms the side it sits on.
void Robber(SourceFields& p, const ModelCatalogue& models, int index, Vector3 at,
            std::vector<MarkerElement>& out) {
    using R = Application::PassengerRecord;
    using P = Application::PistolRecord;
    std::string bodyMesh, headMesh, armMesh, pistolMesh;
    const PieceInfo& body = Piece(p, &models, "mesh", bodyMesh, "Models/stadium%RobberBody");
    const PieceInfo& head = Piece(p, &models, "head", headMesh, "Models/stadium%RobberHead");
    Piece(p, &models, "arm", armMesh, "Models/stadium%RobberArm");
    Piece(p, &models, "pistol", pistolMesh, "Models/stadium%Pistol");
    // Starts from the record's own default, so a robber without the field gets the pistol's usual
    // pace, and that default passes through the range check below as well.
    Engine::Vector2 pace = P{}.timeBetweenShoot;
    if (p.Has("timeBetweenShoot")) {
        const std::vector<float> v = p.Floats("timeBetweenShoot");
        // Checked before the two elements are read; a shorter list would be indexed past its end.
        if (v.size() != 2)
            p.Fail("timeBetweenShoot", "must be two numbers: [minimum, maximum] seconds");
        pace = {v[0], v[1]};
    }
    // Equal values are allowed and give a fixed pace: [1, 1] passes, while [2, 1] and [0, 1] are
    // refused. The negated form also refuses NaN.
    if (!(pace.x > 0 && pace.y >= pace.x))
        p.Fail("timeBetweenShoot", "a pistol's pace is [minimum, maximum] seconds, 0 < minimum <= maximum");
    const int layer = Engine::Layers::NameToLayer("Passenger");
    // The head piece stands on its origin, so placing it at the top of the body stacks the two
    // without a gap.
    const float headY = body.bounds.Max().y;
    Engine::Bounds box = body.bounds;
    const Engine::Bounds headBox = Shifted(head, {0, headY, 0});
    // Taking in two opposite corners is enough to enclose an axis-aligned box. The result covers
    // body and head; the arms and pistols stay outside the collider.
    box.Encapsulate(headBox.Min());
    box.Encapsulate(headBox.Max());
    MarkerElement root{{index}, {{"Engine.Transform", Transform("passenger", at, 0, layer)}}};
    root.components.push_back({"Engine.BoxCollider", Collider(box, true, "passenger")});
    root.components.push_back({"Engine.Rigidbody", Body(70, true)});
    auto v = Behaviour<R>();
    // The body is on the root itself, hence the one-number path. Pistols are children 3 and 4,
    // left then right, and must agree with the loop that creates them.
    v.Set(&R::rb, ObjectPath{{index}})
        .Set(&R::downForce, p.Float("downForce", R::defaultDownForce))
        .Set(&R::leftPistol, ObjectPath{{index, 3}})
        .Set(&R::rightPistol, ObjectPath{{index, 4}});
    root.components.push_back({std::string(entities) + "Passenger", v.ToJson()});
    out.push_back(std::move(root));
    out.push_back(Visual({index, 0}, "body", bodyMesh, {}, 0, layer));
    out.push_back(Visual({index, 1}, "head", headMesh, {0, headY, 0}, 0, layer));
    out.push_back(Visual({index, 2}, "arms", armMesh, {0, headY - 0.2f, 0.1f}, 0, layer));
    // Half the body's width plus a gap of 0.08: a body 0.5 wide puts the pistols 0.33 either side
    // of the middle.
    const float side = body.bounds.Size().x * 0.5f + 0.08f;
    for (int right = 0; right < 2; ++right) {
        // The yaws mirror each other about straight back, 180 less 25 on the right and 180 plus 25
        // on the left, so each pistol points outwards on its own side.
        MarkerElement pistol =
            Visual({index, 3 + right}, right ? "pistol_right" : "pistol_left", pistolMesh,
                   {right ? side : -side, headY - 0.15f, 0}, right ? 155.0f : 205.0f, layer);
        auto pv = Behaviour<P>();
        pv.Set(&P::timeBetweenShoot, pace);
        pistol.components.push_back({std::string(entities) + "Pistol", pv.ToJson()});
        out.push_back(std::move(pistol));
    }
}

// A police officer holding on to the side of the police car: a one-body ragdoll (legs, body, head
// and cap on its own body) held to the car by a fixed joint the officer re-attaches whenever the
// car is built, standing just clear of the car's side so it never starts inside it.
void Officer(SourceFields& p, const ModelCatalogue& models, int index, Vector3 at,
             std::vector<MarkerElement>& out) {
    using R = Application::PoliceManRecord;
    std::string legsMesh, bodyMesh, headMesh, capMesh;
    const PieceInfo& legs = Piece(p, &models, "legs", legsMesh, "Models/stadium%OfficerLegs");
    const PieceInfo& body = Piece(p, &models, "mesh", bodyMesh, "Models/stadium%OfficerBody");
    const PieceInfo& head = Piece(p, &models, "head", headMesh, "Models/stadium%OfficerHead");
    Piece(p, &models, "cap", capMesh, "Models/stadium%OfficerCap");
    // Heights add up from the feet, each piece standing on the one below. With legs 0.8, body 0.6
    // and head 0.3 high, the body starts at 0.8, the head at 1.4 and the cap at 1.64.
    const float bodyY = legs.bounds.Max().y, headY = bodyY + body.bounds.Max().y;
    // The cap is sunk 0.06 into the head so that it sits on it rather than balancing on top.
    const float capY = headY + head.bounds.Max().y - 0.06f;
    const int layer = Engine::Layers::NameToLayer("Passenger");
    // One box around legs, body and head stands for the whole officer; the cap is left out.
    Engine::Bounds box = legs.bounds;
    for (const Engine::Bounds& b : {Shifted(body, {0, bodyY, 0}), Shifted(head, {0, headY, 0})}) {
        box.Encapsulate(b.Min());
        box.Encapsulate(b.Max());
    }
    MarkerElement root{{index}, {{"Engine.Transform", Transform("police_man", at, 0, layer)}}};
    root.components.push_back({"Engine.BoxCollider", Collider(box, false, "police_man")});
    // Unlike the robber, the officer has a solid collider and a body that is not kinematic, so the
    // joint is what holds him and physics moves him once it lets go.
    root.components.push_back({"Engine.Rigidbody", Body(p.Float("mass", 60), false)});
    root.components.push_back(
        {"Engine.FixedJoint", StoredValues<FixedJointRecord>()
                                  .Set(&FixedJointRecord::tag, "Untagged")
                                  .Set(&FixedJointRecord::autoConfigureConnectedAnchor, true)
                                  .ToJson()});
    auto v = Behaviour<R>();
    // The joint sits on the root beside the body, so the path names the officer's own element.
    v.Set(&R::fixedJoint, ObjectPath{{index}});
    root.components.push_back({std::string(entities) + "PoliceMan", v.ToJson()});
    out.push_back(std::move(root));
    out.push_back(Visual({index, 0}, "legs", legsMesh, {}, 0, layer));
    out.push_back(Visual({index, 1}, "body", bodyMesh, {0, bodyY, 0}, 0, layer));
    out.push_back(Visual({index, 2}, "head", headMesh, {0, headY, 0}, 0, layer));
    out.push_back(Visual({index, 3}, "cap", capMesh, {0, capY, 0}, 0, layer));
}

// The getaway driver at the wheel: body and masked head ride the seat; each arm is a body of its
// own, its hand held to the convertible by a fixed joint (connected the first time the car is
// built), so a ram shakes the arms and every reuse puts them back.
void GetawayDriver(SourceFields& p, const ModelCatalogue& models, int index, Vector3 at,
                   std::vector<MarkerElement>& out) {
    using R = Application::DriverRecord;
    std::string bodyMesh, headMesh, armMesh;
    const PieceInfo& body = Piece(p, &models, "mesh", bodyMesh, "Models/stadium%RobberBody");
    Piece(p, &models, "head", headMesh, "Models/stadium%RobberHead");
    const PieceInfo& arm = Piece(p, &models, "arm", armMesh, "Models/stadium%RobberArm");
    const int layer = Engine::Layers::NameToLayer("Passenger");
    const float headY = body.bounds.Max().y;
    MarkerElement root{{index}, {{"Engine.Transform", Transform("driver", at, 0, layer)}}};
    auto v = Behaviour<R>();
    // Children 2 and 3 are the arms, left then right, which carry the joints. The root gets no
    // body or collider of its own.
    v.Set(&R::leftHandJoint, ObjectPath{{index, 2}}).Set(&R::rightHandJoint, ObjectPath{{index, 3}});
    root.components.push_back({std::string(entities) + "Driver", v.ToJson()});
    out.push_back(std::move(root));
    out.push_back(Visual({index, 0}, "body", bodyMesh, {}, 0, layer));
    out.push_back(Visual({index, 1}, "head", headMesh, {0, headY, 0}, 0, layer));
    // Half the body's width less half the arm's lines up the arm's outer side with the body's: 0.6
    // and 0.14 give 0.3 - 0.07 = 0.23.
    const float side = body.bounds.Size().x * 0.5f - arm.bounds.Size().x * 0.5f;
    for (int right = 0; right < 2; ++right) {
        const char* name = right ? "arm_right" : "arm_left";
        MarkerElement limb = Visual({index, 2 + right}, name, armMesh,
                                    {right ? side : -side, headY - 0.2f, body.bounds.Max().z}, 0, layer);
        // A riding trigger like the robbers: the arms never shove the car they hold on to.
        limb.components.push_back({"Engine.BoxCollider", Collider(arm.bounds, true, name)});
        // Not kinematic, in contrast to the robber's body: an arm has to be free for a hit to
        // shake it while its joint holds the hand.
        limb.components.push_back({"Engine.Rigidbody", Body(p.Float("armMass", 4), false)});
        limb.components.push_back(
            {"Engine.FixedJoint", StoredValues<FixedJointRecord>()
                                      .Set(&FixedJointRecord::tag, "Untagged")
                                      .Set(&FixedJointRecord::autoConfigureConnectedAnchor, true)
                                      .ToJson()});
        out.push_back(std::move(limb));
    }
}

// A truck parked on show, idling: its exhaust smokes, and revs into flames while the race is
// offered (MonsterCarIdleTubeParticlesController); body and wheels as one still model.
void IdleTruck(SourceFields& e, const BlockShape& shape, int index, MarkerElement& root, BlockMarkers& m) {
    using R = Application::MonsterCarIdleTubeParticlesControllerRecord;
    std::string bodyMesh, wheelMesh;
    const PieceInfo& body = Piece(e, shape.models, "body", bodyMesh, "Models/car%BodyMonsterBot");
    const PieceInfo& wheel = Piece(e, shape.models, "wheel", wheelMesh, "Models/car%WheelMonster");
    if (body.wheels.size() != 4)
        e.Fail("body", bodyMesh + " is not a car body (it has no wheel hubs)");
    // Standing on the ground its position gives: the wheels' bottoms there.
    const float radius = wheel.bounds.Size().y * 0.5f;
    // Raises the model until the wheels touch y = 0. With a radius of 0.9 and a hub at 0.5 the
    // lift is 0.4, which puts the hub at 0.9. The first hub speaks for all four, so they need to
    // share one height, and the wheel mesh has to be centred on its axle.
    const float lift = radius - body.wheels[0].y;
    auto v = Behaviour<R>();
    // Children 5 and 6 are the pooled particles added at the end, after the body at 0 and the
    // wheels at 1 to 4.
    const std::vector<ObjectPath> smoke{ObjectPath{{index, 5}}}, boost{ObjectPath{{index, 6}}};
    v.Set(&R::smokeParticles, ObjectPaths(smoke)).Set(&R::boostParticles, ObjectPaths(boost));
    // The behaviour must be added before the root is moved into the children; after that `root` is
    // empty for the caller too.
    root.components.push_back({std::string(scenarios) + "MonsterCarIdleTubeParticlesController", v.ToJson()});
    m.children.push_back(std::move(root));
    m.children.push_back(Visual({index, 0}, "body", bodyMesh, {0, lift, 0}, 0));
    for (int i = 0; i < 4; ++i) {
        const Vector3 hub = body.wheels[static_cast<size_t>(i)];
        // Odd-numbered wheels are turned half round, so one mesh serves both sides as long as the
        // hubs alternate between them.
        m.children.push_back(Visual({index, 1 + i}, "wheel_" + std::to_string(i), wheelMesh,
                                    {hub.x, hub.y + lift, hub.z}, i % 2 ? 180.0f : 0.0f));
    }
    // The exhaust: low at the back, blowing backwards.
    const Vector3 pipe{-0.45f, body.bounds.Min().y + lift + 0.35f, body.bounds.Min().z - 0.05f};
    const char* kinds[] = {"ParticleSmoke", "ParticleBoost"};
    // Particles go to the pooled list instead of the children, but their paths continue the same
    // numbering: smoke 5, boost 6. The half turn makes them face backwards.
    for (int i = 0; i < 2; ++i)
        m.pooled.push_back({{"pathToRootTransform", {index, 5 + i}},
                            {"transformData", Transform(i ? "boost" : "smoke", pipe, 180, 0)},
                            {"typeName", std::string(entities) + kinds[i]},
                            {"isValuesSaved", false},
                            {"mainElementsValues", json::array()}});
}

}  // namespace

// `index` is the prop's child number in the block and the first number of the paths made here.
// Simple kinds fill in the one element and fall through to the end; kinds with parts below them
// add their own elements and return early.
void AddScenarioProp(SourceFields& e, const BlockShape& shape, int index, BlockMarkers& m) {
    const std::string kind = e.Choice(
        "kind", {"Stop", "BankScenario", "BankDoor", "BankFinishDoor", "PlayerStadiumStop",
                 "MonsterWinChecker", "MonsterBlockStadium", "MonsterBlockFinish", "MonsterCameraFinish",
                 "MonsterPedestalLift", "MonsterTrafficLight", "IdleMonsterTruck"});
    // Position and yaw may be left out, which puts the prop at the block's origin facing forwards.
    const Vector3 position = e.Vector("position", {});
    const float yaw = e.Float("yaw", 0);
    const int layer = Engine::Layers::NameToLayer(kind == "Stop" ? "Scenario" : "Default");
    MarkerElement element{{index}, {{"Engine.Transform", Transform(kind, position, yaw, layer)}}};
    auto& c = element.components;
    if (kind == "Stop") {
        const Vector3 size = TriggerSize(e);
        // Raised by half its height so the trigger stands on the given position: a size of 4 in y
        // covers 0 to 4.
        c.push_back({"Engine.BoxCollider", Box(kind, {0, size.y / 2, 0}, size, true)});
    } else if (kind == "BankScenario") {
        c.push_back({std::string(scenarios) + "BankScenario.Block", Node()});
    } else if (kind == "BankDoor" || kind == "BankFinishDoor") {
        std::string mesh;
        const PieceInfo& piece = Piece(e, shape.models, "mesh", mesh, "");
        c.push_back({"Engine.MeshFilter", Filter(mesh, kind)});
        c.push_back({"Engine.MeshRenderer", Renderer()});
        // The box matches the mesh. The finish door's is a trigger that can be passed through, the
        // bank door's is solid.
        c.push_back({"Engine.BoxCollider",
                     Box(kind, piece.bounds.center, piece.bounds.Size(), kind == "BankFinishDoor")});
        // Both doors start kinematic, so they stay where they are placed until something changes
        // that.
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
        // The parent goes in before its pedestal. Moving the element is safe only because this
        // branch returns and skips the push at the end.
        m.children.push_back(std::move(element));
        // The pedestal: a road the winner stands on, on a kinematic body so it can rise.
        const int road = Engine::Layers::NameToLayer("Road");
        // Lowered by its own top so the standing surface is level with the prop's position, where
        // the trigger starts: a piece whose top is at 0.3 is placed at -0.3. The trigger is on the
        // parent, so it does not rise with the pedestal.
        MarkerElement pedestal = Visual({index, 0}, "pedestal", mesh, {0, -piece.bounds.Max().y, 0}, 0, road);
        pedestal.components.push_back(
            {"Engine.BoxCollider", Box("pedestal", piece.bounds.center, piece.bounds.Size(), false)});
        pedestal.components.push_back({"Engine.Rigidbody", Body(500, true)});
        pedestal.components.push_back({"Tolvar.Entities.Node", Node()});
        m.children.push_back(std::move(pedestal));
        return;
    } else if (kind == "MonsterTrafficLight") {
        // The light reads no further fields, so Finish can come first; the truck below reads its
        // body and wheel fields, so there Finish has to wait.
        e.Finish();
        TrafficLight(e, index, element, m);
        return;
    } else if (kind == "IdleMonsterTruck") {
        IdleTruck(e, shape, index, element, m);
        e.Finish();
        return;
    }
    e.Finish();
    m.children.push_back(std::move(element));
}

// Props take consecutive top-level indexes from `firstIndex`, which must lie past those the car
// already uses. With 7, the second prop is 8 and its first part {8, 0}. The result is one flat
// list, parents ahead of their children.
std::vector<MarkerElement> ReadCarProps(SourceFields& f, const ModelCatalogue& models, int firstIndex) {
    std::vector<MarkerElement> out;
    if (!f.Has("props"))
        return out;
    int index = firstIndex;
    for (SourceFields& p : f.List("props")) {
        const std::string kind =
            p.Choice("kind", {"MoneyBag", "PoliceFlasher", "Passenger", "PoliceMan", "Driver"});
        const Vector3 at = p.Vector("position");
        if (kind == "Passenger") {
            Robber(p, models, index, at, out);
        } else if (kind == "PoliceMan") {
            Officer(p, models, index, at, out);
        } else if (kind == "Driver") {
            GetawayDriver(p, models, index, at, out);
        } else if (kind == "MoneyBag") {
            using R = Application::MoneyBagRecord;
            std::string mesh;
            const PieceInfo& piece = Piece(p, &models, "mesh", mesh, "Models/stadium%MoneyBag");
            MarkerElement bag = Visual({index}, "money_bag", mesh, at, 0);
            // Riding, a trigger: it never pushes the car it sits in.
            bag.components.push_back(
                {"Engine.BoxCollider", Box("money_bag", piece.bounds.center, piece.bounds.Size(), true)});
            // Kinematic, so it rides along with the car instead of falling out of it.
            bag.components.push_back({"Engine.Rigidbody", Body(5, true)});
            auto v = Behaviour<R>();
            v.Set(&R::jumpForce, p.Float("jumpForce", R::defaultJumpForce));
            bag.components.push_back({std::string(entities) + kind, v.ToJson()});
            out.push_back(std::move(bag));
        } else {
            using R = Application::PoliceFlasherRecord;
            MarkerElement bar{{index}, {{"Engine.Transform", Transform("flasher", at, 0, 0)}}};
            auto v = Behaviour<R>();
            // The flasher refers to the two holders, not to the coloured lights, which hang one
            // level lower at {index, side, 0}.
            v.Set(&R::redFlasherHolder, ObjectPath{{index, 0}})
                .Set(&R::blueFlasherHolder, ObjectPath{{index, 1}});
            bar.components.push_back({std::string(entities) + kind, v.ToJson()});
            out.push_back(std::move(bar));
            const char* colours[] = {"Models/stadium%FlashRed", "Models/stadium%FlashBlue"};
            for (int side = 0; side < 2; ++side) {
                // Holders are bare transforms 0.32 either side of the middle, red at 0 on the left
                // and blue at 1 on the right; the light sits at its holder's origin and so follows
                // it.
                out.push_back({{index, side},
                               {{"Engine.Transform", Transform(side ? "blue_holder" : "red_holder",
                                                               {side ? 0.32f : -0.32f, 0, 0}, 0, 0)}}});
                MarkerElement light = Visual({index, side, 0}, side ? "blue" : "red", colours[side], {}, 0);
                light.components.push_back({"Tolvar.Entities.Node", Node()});
                out.push_back(std::move(light));
            }
        }
        p.Finish();
        // One step per prop however many elements it added, since its parts are numbered beneath
        // it.
        ++index;
    }
    return out;
}

}  // namespace Tolvar::Tools
