/*
 * Turns the optional garage section of a block into marker elements: doors with a roller panel and
 * two particle effects, and plates with a board and a text. ReadGarageParts gives each part
 * present a child index; AddDoor and AddPlate append the part at {index} and its children at
 * {index, 0}, {index, 1} and so on. Behaviours refer to children by these same paths, so a path
 * and the element stored under it must change together.
 */
#include "tools/content/garage_parts.h"

#include <string>

#include "engine/core/quaternion.h"
#include "framework/serialization/serializers/renderer_records.h"
#include "framework/serialization/serializers/transform_record.h"
#include "game/serialization/block_marker_records.h"
#include "game/serialization/factory_records.h"
#include "tools/content/marker_values.h"
#include "tools/content/stored_values.h"

namespace Tolvar::Tools {

using Engine::Vector3;
using nlohmann::json;
using ComponentValues = std::pair<std::string, json>;

namespace {

// Prefix of the behaviours' type names. It is a plain character pointer, so it has to be wrapped
// in a std::string before + can join it to another one.
constexpr const char* entities = "Tolvar.Application.Entities.";
// The doorway's top edge above a door's origin, and how deep in the wall the panel hangs.
constexpr float panelTop = 0.5f;
constexpr float panelDepth = 0.12f;

// Position and angles (in degrees) are relative to the parent, the element one step up the path.
json Transform(const std::string& name, Vector3 position, Vector3 euler) {
    using T = TransformData;
    return StoredValues<T>()
        .Set(&T::localPosition, position)
        .Set(&T::localRotation, Engine::Quaternion::Euler(euler.x, euler.y, euler.z))
        .Set(&T::localScale, {1, 1, 1})
        .Set(&T::tag, "Untagged")
        .Set(&T::name, name)
        .Set(&T::isEnabled, true)
        .Set(&T::layer, 0)
        .ToJson();
}

using MarkerValues::Behaviour;

void AddMesh(std::vector<ComponentValues>& to, const ModelCatalogue& models, SourceFields& f,
             const std::string& mesh, const std::string& name) {
    // `f` serves only to report the failure. It is blamed on position because a plate has no mesh
    // field: its mesh name is fixed by the caller. AddDoor has already tested its mesh, under that
    // field's own name, before it gets here.
    if (!models.count(mesh))
        f.Fail("position", "needs the piece " + mesh + " among the models built from content/models");
    to.push_back({"Engine.MeshFilter", StoredValues<MeshFilterRecord>()
                                           .Set(&MeshFilterRecord::sharedMeshPath, mesh)
                                           .Set(&MeshFilterRecord::tag, "Untagged")
                                           .Set(&MeshFilterRecord::name, name)
                                           .ToJson()});
    to.push_back({"Engine.MeshRenderer", StoredValues<MeshRendererRecord>()
                                             .Set(&MeshRendererRecord::enabled, true)
                                             .Set(&MeshRendererRecord::sharedMaterialPath, "Materials/Props")
                                             .Set(&MeshRendererRecord::tag, "Untagged")
                                             .ToJson()});
}

ComponentValues Text(const std::string& name, const std::string& text, float size, Engine::Color color) {
    using T = TextMeshRecord;
    return {"Engine.TextMesh", StoredValues<T>()
                                   .Set(&T::text, text)
                                   .Set(&T::fontPath, "Fonts/DejaVuSans")
                                   .Set(&T::fontSize, 48)
                                   .Set(&T::alignment, 1)
                                   .Set(&T::anchor, 4)  // middle centre
                                   .Set(&T::characterSize, size)
                                   .Set(&T::color, color)
                                   .Set(&T::tag, "Untagged")
                                   .Set(&T::name, name)
                                   .ToJson()};
}

// The door's effects, children of the door (local +x faces the road, the doorway spans local z,
// the ground lies `groundBelow` under the door's origin): the glow spilling from under the
// panel, looping while a car waits and bursting when it opens, and the dust of the opening
// shaken from the rolled panel. Their looks are the particle kinds' own (particle_looks.cpp);
// the glow's two moments are stored here.
constexpr float groundBelow = 2.6f;


// Appends the glow at {index, 1} and the smoke at {index, 2}, the paths AddDoor has already stored
// in the door's behaviour; swapping the numbers here would swap the effects there.
void AddDoorEffects(int index, std::vector<MarkerElement>& out) {
    using P = Application::ParticleRolletRecord;
    using S = Application::RolletParticleSettings;
    const auto moment = [](bool loop, float life, float speed, float rate, float size) {
        S m;
        m.isLoop = loop, m.lifeTime = life, m.simulationSpeed = speed, m.rateOverTime = rate;
        m.startSizeX = m.startSizeY = m.startSizeZ = size;
        return m;
    };
    // Emitting upwards from a strip at the door's foot, just in front of the panel.
    MarkerElement glow{
        {index, 1}, {{"Engine.Transform", Transform("glow", {0.3f, 0.05f - groundBelow, 0}, {-90, 0, 0})}}};
    glow.components.push_back({"Engine.ParticleSystem", nullptr});
    glow.components.push_back({"Engine.ParticleSystemRenderer", nullptr});
    // Both moments loop; the opening reads as a burst through its much higher rate. Rate times
    // lifetime gives the particles alive at once: 28 * 0.9 is about 25 while waiting, 400 * 0.6 is
    // 240 on opening.
    glow.components.push_back({std::string(entities) + "ParticleRollet",
                               Behaviour<P>()
                                   .Set(&P::closeRolletSettings, moment(true, 0.9f, 1.0f, 28.0f, 0.35f))
                                   .Set(&P::openRolletSettings, moment(true, 0.6f, 1.6f, 400.0f, 0.7f))
                                   .ToJson()});
    out.push_back(std::move(glow));
    // Falling from the doorway's top as the panel rolls up.
    MarkerElement smoke{{index, 2},
                        {{"Engine.Transform", Transform("smoke", {0.4f, panelTop - 0.2f, 0}, {90, 0, 0})}}};
    smoke.components.push_back({"Engine.ParticleSystem", nullptr});
    smoke.components.push_back({"Engine.ParticleSystemRenderer", nullptr});
    smoke.components.push_back({std::string(entities) + "ParticleRolletSmoke", nullptr});
    out.push_back(std::move(smoke));
}

void AddDoor(SourceFields& d, const char* kind, int index, const ModelCatalogue& models,
             std::vector<MarkerElement>& out) {
    const Vector3 position = d.Vector("position");
    const float offset = d.Float("offsetY", 1.8f);
    const std::string mesh = d.String("mesh", "Models/factory%RollerDoor");
    if (!models.count(mesh))
        d.Fail("mesh", "no piece " + mesh + " among the models built from content/models");
    if (!(offset > 0) || offset > 10)
        d.Fail("offsetY", "the panel rises by (0, 10] metres");
    using R = Application::FactoryRolletRecord;
    auto values = Behaviour<R>();
    // These paths name elements that are appended only further down: with index 3 the panel is {3,
    // 0}, the glow {3, 1} and the smoke {3, 2}.
    values.Set(&R::rolletOffsetY, offset)
        .Set(&R::rollet, ObjectPath{{index, 0}})
        .Set(&R::rolletParticles, std::vector<ObjectPath>{ObjectPath{{index, 1}}})
        .Set(&R::smokeParticles, std::vector<ObjectPath>{ObjectPath{{index, 2}}});
    // Turned a quarter right, so that the waiting car (-3.5 m along the door's x) stands inside.
    out.push_back({{index},
                   {{"Engine.Transform", Transform(kind, position, {0, 90, 0})},
                    {std::string(entities) + kind, values.ToJson()}}});
    // The turn of -90 undoes the door's own quarter turn, so the panel faces the way its model was
    // built. A roller door piece hangs below its origin, which is why the origin goes to the
    // doorway's top edge.
    MarkerElement panel{{index, 0},
                        {{"Engine.Transform", Transform("rollet", {-panelDepth, panelTop, 0}, {0, -90, 0})}}};
    panel.components.push_back({"Tolvar.Entities.Node", Behaviour<Application::NodeRecord>().ToJson()});
    AddMesh(panel.components, models, d, mesh, "rollet");
    out.push_back(std::move(panel));
    AddDoorEffects(index, out);
    d.Finish();
}

// Appends three elements: the behaviour at {index}, the board at {index, 0} and the text at
// {index, 1}. `values` may already hold a path to the text, so `index` must be the number that
// path was made with.
void AddPlate(SourceFields& p, const char* kind, json values, const std::string& mesh,
              const std::string& text, int index, const ModelCatalogue& models,
              std::vector<MarkerElement>& out) {
    const Vector3 position = p.Vector("position");
    out.push_back(
        {{index},
         {{"Engine.Transform", Transform(kind, position, {})}, {std::string(entities) + kind, values}}});
    MarkerElement board{{index, 0}, {{"Engine.Transform", Transform("plate", {}, {})}}};
    AddMesh(board.components, models, p, mesh, "plate");
    out.push_back(std::move(board));
    // The text is moved 0.06 towards -z, the side a board's face looks to, so that it is not
    // buried in the board.
    out.push_back({{index, 1},
                   {{"Engine.Transform", Transform("text", {0, 0, -0.06f}, {})},
                    Text("text", text, 1.2f, Engine::Color(1, 1, 1, 1))}});
    p.Finish();
}

}  // namespace

// Child indices run on from firstChild in the fixed order of the tests below, whatever the order
// in the source, and an absent part takes none. With firstChild 4 and only newCarDoor and race
// given, the door gets 4 and the race plate 5. A block without a garage yields an empty list.
std::vector<MarkerElement> ReadGarageParts(SourceFields& block, int firstChild,
                                           const ModelCatalogue& models) {
    std::vector<MarkerElement> out;
    if (!block.Has("garage"))
        return out;
    SourceFields g = block.Child("garage");
    int child = firstChild;
    if (g.Has("newCarDoor")) {
        SourceFields d = g.Child("newCarDoor");
        AddDoor(d, "FactoryRolletNewCar", child++, models, out);
    }
    if (g.Has("chestRoomDoor")) {
        SourceFields d = g.Child("chestRoomDoor");
        AddDoor(d, "FactoryRolletChestRoom", child++, models, out);
    }
    if (g.Has("comingSoon")) {
        SourceFields p = g.Child("comingSoon");
        AddPlate(p, "FactoryCommingSoonPlate",
                 Behaviour<Application::FactoryCommingSoonPlateRecord>().ToJson(),
                 "Models/factory%ComingSoonPlate", "COMING SOON", child++, models, out);
    }
    if (g.Has("race")) {
        SourceFields p = g.Child("race");
        using R = Application::FactoryRaceRecord;
        // `child` is used twice in this call, in the path to the text and as the index. The order
        // in which arguments are evaluated is not fixed, so a child++ here could store a path to
        // the wrong element; the step follows the call instead.
        AddPlate(p, "FactoryRace", Behaviour<R>().Set(&R::textRace, ObjectPath{{child, 1}}).ToJson(),
                 "Models/factory%RacePlate", "RACE", child, models, out);
        ++child;
    }
    g.Finish();
    return out;
}

}  // namespace Tolvar::Tools
