/*
 * Turns a car's `skin` section into the objects and the settings file of its upgradable look.
 * ReadSkinParts first collects the mesh of every level, wheels from the section and body parts
 * from the model catalogue, and has the settings checked. It then builds the mesh holders, the
 * effect objects and two controllers that refer to them by index path. The indices given to the
 * objects and those stored in the controllers come from the same loops, so the order of parts and
 * effects matters throughout.
 */
#include "tools/content/skin_parts.h"

#include <cmath>

#include "engine/core/quaternion.h"
#include "framework/serialization/serializers/renderer_records.h"
#include "framework/serialization/serializers/transform_record.h"
#include "game/serialization/skin_records.h"
#include "game/settings/car_skin_settings_record.h"
#include "tools/content/output_folder.h"
#include "tools/content/stored_values.h"

namespace Tolvar::Tools {

using Application::CarSkinControllerRecord;
using Application::CarSkinParticleControllerRecord;
using Application::Settings::CarSkinSettingsRecord;
using Application::Settings::SkinElementRecord;
using Engine::Vector3;
using nlohmann::json;

namespace {

// Every element made here is enabled, unrotated and at unit scale; only its name, position and
// layer differ.
json Transform(const std::string& name, Vector3 position, int layer) {
    using T = TransformData;
    return StoredValues<T>()
        .Set(&T::localPosition, position)
        .Set(&T::localRotation, Engine::Quaternion::Identity())
        .Set(&T::localScale, {1, 1, 1})
        .Set(&T::tag, "Untagged")
        .Set(&T::name, name)
        .Set(&T::isEnabled, true)
        .Set(&T::layer, layer)
        .ToJson();
}

// The order is a contract: the index picks the mesh group, the holder's child index under the body
// and the controller field that gets its path. The strings also form the mesh names, so reordering
// or renaming them affects all of these.
const char* const parts[] = {"bumperFront", "bumperBack", "glassLeft", "glassRight", "tube"};

}  // namespace

std::optional<SkinParts> ReadSkinParts(SourceFields& car, const SkinPlacement& at,
                                       const ModelCatalogue& models) {
    // Leaves before any model lookup, so a car without a skin needs no matching pieces in the
    // catalogue.
    if (!car.Has("skin"))
        return std::nullopt;
    SourceFields f = car.Child("skin");
    // Pieces are keyed by model, '%' and piece name, for example "Models/car%Wheel".
    const std::string prefix = at.model + "%";
    StoredValues<CarSkinSettingsRecord> settings;
    settings.Set(&CarSkinSettingsRecord::skinName, f.String("name", at.name))
        .Set(&CarSkinSettingsRecord::startSpeed, f.Float("startSpeed"))
        .Set(&CarSkinSettingsRecord::startClutch, f.Float("startClutch"))
        .Set(&CarSkinSettingsRecord::speedStep, f.Float("speedStep"))
        .Set(&CarSkinSettingsRecord::clutchStep, f.Float("clutchStep"));

    // Wheels: pieces of the car's model with the car's own wheel radius.
    const auto& ownWheel = models.at(prefix + at.wheelPiece);
    std::vector<SkinElementRecord> wheels;
    for (const std::string& piece : f.Strings("wheels")) {
        const auto it = models.find(prefix + piece);
        if (it == models.end())
            f.Fail("wheels", "no piece " + prefix + piece + " among the models built from content/models");
        // Half the height of the bounds serves as the radius. Against an own wheel of 0.40, a
        // piece of 0.41 passes and one of 0.43 is refused.
        if (std::fabs(it->second.bounds.extents.y - ownWheel.bounds.extents.y) > 0.02f)
            f.Fail("wheels", prefix + piece + " has another radius than the car's wheel " + at.wheelPiece);
        wheels.push_back({prefix + piece});
    }
    // The empty test must come first, because front() on an empty vector is undefined.
    if (wheels.empty() || wheels.front().meshPath != prefix + at.wheelPiece)
        f.Fail("wheels", "level 0 is the car's own wheel, " + at.wheelPiece);
    settings.Set(&CarSkinSettingsRecord::wheels, wheels);

    // Bumpers, glasses, tube: the body's upgrade pieces, as many levels as the model made.
    std::vector<SkinElementRecord> groups[5];
    // The number of levels is discovered, not configured: the loop ends at the first level without
    // a front bumper. With levels 0 to 2 in the model, each group gets three entries. Only the
    // front bumper is looked up; the other four names are built on the rule that a level has all
    // five parts. A gap in the numbering would hide the levels after it.
    for (int level = 0;; ++level) {
        const std::string first = prefix + at.bodyPiece + "_" + parts[0] + std::to_string(level);
        if (!models.count(first))
            break;
        for (int g = 0; g < 5; ++g)
            groups[g].push_back({prefix + at.bodyPiece + "_" + parts[g] + std::to_string(level)});
    }
    if (groups[0].empty())
        f.Fail("wheels", "the body " + prefix + at.bodyPiece +
                             " has no upgrade pieces: give it `upgrades: N` in content/models");
    settings.Set(&CarSkinSettingsRecord::bumpersFront, groups[0])
        .Set(&CarSkinSettingsRecord::bumpersBack, groups[1])
        .Set(&CarSkinSettingsRecord::leftGlasses, groups[2])
        .Set(&CarSkinSettingsRecord::rightGlasses, groups[3])
        .Set(&CarSkinSettingsRecord::tubes, groups[4]);

    // When the section has no such list, the settings field is not set at all.
    if (f.Has("tubeBlocks")) {
        std::vector<std::string> blocks = f.Strings("tubeBlocks");
        // Entries match the tube levels by index, so three levels need three entries; a level
        // without a block keeps its place with an empty string, which skips the path test below.
        if (blocks.size() != groups[4].size())
            f.Fail("tubeBlocks", "needs one entry per tube level (" + std::to_string(groups[4].size()) + ")");
        for (const std::string& path : blocks)
            if (!path.empty() && !OutputFolder::IsSafeRelativePath(path))
                f.Fail("tubeBlocks",
                       "'" + path + "' must be a resource path such as \"Data/CarTubes/Smoke\"");
        settings.Set(&CarSkinSettingsRecord::tubeAdditionBlocksPaths, blocks);
    }
    f.Finish();
    // Runs after the last Set so that the check sees the complete settings. What it finds goes
    // through the section's own Fail, under the name of the field concerned.
    Application::Settings::CheckCarSkinSettings(
        settings.Values(),
        [&](std::string_view field, const char* problem) { f.Fail(std::string(field), problem); });

    SkinParts out;
    // Used twice: with ".json" as the file to write, and without it as the path the controller
    // stores.
    const std::string settingsPath = "Prefabs/Entities/Cars.Settings/Skins/" + at.name;
    json asset = {{"$type", "Tolvar.Application.Settings.CarSkinSettings"}};
    asset.update(settings.ToJson());
    out.settingsFile = {settingsPath + ".json", asset.dump(2) + "\n"};

    // The holders: one object per part under the body, at its origin, showing level 0.
    std::vector<ObjectPath> holderPaths;
    // Holder g becomes child g of the body: a body at path {0} gets holders at {0, 0} to {0, 4}.
    // These indices must stay free for them.
    for (int g = 0; g < 5; ++g) {
        std::vector<int> path = at.bodyPath;
        path.push_back(g);
        holderPaths.push_back(ObjectPath{path});
        using F = MeshFilterRecord;
        using R = MeshRendererRecord;
        out.holders.push_back(
            {path,
             {{"Engine.Transform", Transform(parts[g], {}, at.layer)},
              {"Engine.MeshFilter", StoredValues<F>()
                                        .Set(&F::sharedMeshPath, groups[g][0].meshPath)
                                        .Set(&F::tag, "Untagged")
                                        .Set(&F::name, parts[g])
                                        .ToJson()},
              {"Engine.MeshRenderer", StoredValues<R>()
                                          .Set(&R::enabled, true)
                                          .Set(&R::shadowCastingMode, Engine::ShadowCastingMode::On)
                                          .Set(&R::receiveShadows, true)
                                          .Set(&R::sharedMaterialPath, at.material)
                                          .Set(&R::tag, "Untagged")
                                          .ToJson()}}});
    }
    // The wheel meshes already exist in the car, so the controller only takes over their paths and
    // no holders are made for them.
    std::vector<ObjectPath> wheelPaths;
    for (const auto& p : at.wheelMeshes)
        wheelPaths.push_back(ObjectPath{std::vector<int32_t>(p.begin(), p.end())});
    using C = CarSkinControllerRecord;
    // The indices 0 to 4 of the holder paths follow the order of the part names at the top.
    out.controller = StoredValues<C>()
                         .Set(&C::enabled, true)
                         .Set(&C::tag, "Untagged")
                         .Set(&C::skinSettingsPath, settingsPath)
                         .Set(&C::wheels, wheelPaths)
                         .Set(&C::bumperFront, holderPaths[0])
                         .Set(&C::bumperBack, holderPaths[1])
                         .Set(&C::leftGlass, holderPaths[2])
                         .Set(&C::rightGlass, holderPaths[3])
                         .Set(&C::tube, holderPaths[4])
                         .ToJson();

    // The show car's upgrade bursts: at each wheel, the two bumpers, both glasses and the tube.
    // The store gives the systems their look (one burst each); the block only places them.
    const auto& body = models.at(prefix + at.bodyPiece).bounds;
    // The front is the largest z and the back the smallest. The half width is used as plus and
    // minus x below, which fits a body centred on x = 0.
    const float front = body.Max().z, back = body.Min().z, halfWidth = body.extents.x;
    struct Spot {
        const char* name;
        Vector3 position;
        int group;  // 0 wheels, 1 bumpers, 2 glasses, 3 tube
    };
    std::vector<Spot> spots;
    for (size_t i = 0; i < at.hubs.size(); ++i) spots.push_back({"upgrade.wheel", at.hubs[i], 0});
    spots.push_back({"upgrade.bumper", {0, 0.45f, front}, 1});
    spots.push_back({"upgrade.bumper", {0, 0.45f, back}, 1});
    // The glass bursts sit at 80% of the body's top: a top at 1.5 puts them at 1.2.
    spots.push_back({"upgrade.glass", {-halfWidth, body.Max().y * 0.8f, 0.3f}, 2});
    spots.push_back({"upgrade.glass", {halfWidth, body.Max().y * 0.8f, 0.3f}, 2});
    spots.push_back({"upgrade.tube", {0, 0.4f, back - 0.2f}, 3});
    std::vector<ObjectPath> effectPaths[4];
    // Indices are handed out in the order of the spots. With a first free child of 6 and four
    // hubs, the wheels get 6 to 9, the bumpers 10 and 11, the glasses 12 and 13 and the tube 14.
    int child = at.firstRootChild;
    for (const Spot& s : spots) {
        const std::vector<int> path{child++};
        // The same path goes to the controller's list for the group and to the element itself,
        // which keeps the two in step.
        effectPaths[s.group].push_back(ObjectPath{std::vector<int32_t>(path.begin(), path.end())});
        out.showEffects.push_back({path,
                                   {{"Engine.Transform", Transform(s.name, s.position, at.layer)},
                                    {"Engine.ParticleSystem", json()},
                                    {"Engine.ParticleSystemRenderer", json()}}});
    }
    using P = CarSkinParticleControllerRecord;
    out.particleController = StoredValues<P>()
                                 .Set(&P::enabled, true)
                                 .Set(&P::tag, "Untagged")
                                 .Set(&P::wheelsParticles, effectPaths[0])
                                 .Set(&P::bumperParticles, effectPaths[1])
                                 .Set(&P::glassParticles, effectPaths[2])
                                 .Set(&P::tubeParticles, effectPaths[3])
                                 .ToJson();
    return out;
}

}  // namespace Tolvar::Tools
