/*
 * Turns the driving, sound, drive and class entries of the car source into two asset texts and the
 * stored values of the car and its four wheels. ReadCarDefaults runs first on the shared sections;
 * ReadCarParts then copies its result and reads the car's own sections over the copy, so both
 * levels go through the same readers and checks. The assets are returned as path and text pairs,
 * and nothing is written to disk here.
 */
#include "tools/content/car_parts.h"

#include <type_traits>

#include "game/serialization/car_records.h"
#include "tools/content/output_folder.h"

namespace Tolvar::Tools {

using Application::CarRecord;
using Application::WheelRecord;
using Application::Settings::CarAudioRecord;
using Application::Settings::CarSettingsRecord;
using nlohmann::json;
using Reference = Tolvar::Audio::Reference;

namespace {

// A sound: {clip, volume, pitch, delay, spatial, randomPitch, minRandomPitch, maxRandomPitch,
// output}, the clip a resource path.
Reference ReadReference(SourceFields& f) {
    StoredValues<Reference> r;
    r.Read(f, "a sound");
    const Reference& v = r.Values();
    // An empty clip passes as a sound without a file; only a path that is given has to be a safe
    // relative one.
    if (!v.clipPath.empty() && !OutputFolder::IsSafeRelativePath(v.clipPath))
        f.Fail("clip", "'" + v.clipPath + "' must be a resource path such as \"Audio/Engine\"");
    return v;
}

// Reads the `driving` mapping of `f` over `values`; the game's rules checked on the result.
void ReadDriving(SourceFields& f, StoredValues<CarSettingsRecord>& values) {
    // Without the section the values stay as they came in, so a car inherits the shared tuning
    // unchanged.
    if (!f.Has("driving"))
        return;
    SourceFields d = f.Child("driving");
    values.Read(d, "CarSettings");
    // Runs after the merge, so the rules see inherited and overridden fields together.
    CheckCarSettings(values.Values(), [&](std::string_view field, const char* problem) {
        d.Fail(std::string(field), problem);
    });
}

// Walks the record's field table and picks the reader by member type: a Reference is one mapping,
// a vector of them a list, and the rest are read as a float. A new field of some other type needs
// its own branch here.
void ReadSound(SourceFields& f, StoredValues<CarAudioRecord>& values) {
    if (!f.Has("sound"))
        return;
    SourceFields s = f.Child("sound");
    ForEachField<CarAudioRecord>([&](const auto& field) {
        using T = typename std::decay_t<decltype(field)>::Type;
        const std::string key(field.name);
        // A missing key keeps the inherited value. A key that is present replaces the whole field,
        // so a car's list takes the place of the shared one and is not appended to it.
        if (!s.Has(key))
            return;
        if constexpr (std::is_same_v<T, Reference>) {
            SourceFields child = s.Child(key);
            values.Set(field.member, ReadReference(child));
        } else if constexpr (std::is_same_v<T, std::vector<Reference>>) {
            std::vector<Reference> list;
            for (SourceFields& item : s.List(key)) list.push_back(ReadReference(item));
            values.Set(field.member, std::move(list));
        } else {
            values.Set(field.member, s.Float(key));
        }
    });
    s.Finish();
    CheckCarAudio(values.Values(),
                  [&](const std::string& field) { s.Fail(field, "must be a finite number"); });
}

template <class R>
std::string AssetText(const char* type, const StoredValues<R>& values) {
    json j = {{"$type", type}};
    // The json object sorts its keys and "$" sorts before letters, so $type leads the text as long
    // as the field names start with letters.
    j.update(values.ToJson());
    return j.dump(2) + "\n";
}

}  // namespace

CarDefaults ReadCarDefaults(SourceFields& root) {
    CarDefaults d;
    ReadDriving(root, d.driving);
    ReadSound(root, d.sound);
    return d;
}

CarParts ReadCarParts(SourceFields& f, const std::string& name, const CarDefaults& defaults,
                      const std::vector<int32_t>& bodies) {
    CarParts parts;
    // A copy, so one car's overrides don't leak into the defaults the next car starts from.
    StoredValues<CarSettingsRecord> driving = defaults.driving;
    ReadDriving(f, driving);
    StoredValues<CarAudioRecord> sound = defaults.sound;
    ReadSound(f, sound);
    const std::string drive = f.Choice("drive", {"all", "front", "rear"}, "all");
    parts.kind =
        "Tolvar.Application.Entities." + f.Choice("class", {"Car", "CarCabriolet", "CarPolice"}, "Car");

    // The car refers to its assets without the extension, while the files are listed with .json
    // added; both must come from the same string.
    const std::string settingsPath = "Data/Cars.Settings/" + name, audioPath = "Data/Cars.Audio/" + name;
    parts.files.push_back(
        {settingsPath + ".json", AssetText("Tolvar.Application.Settings.CarSettings", driving)});
    parts.files.push_back({audioPath + ".json", AssetText("Tolvar.Application.Settings.CarAudio", sound)});

    StoredValues<CarRecord> car;
    car.Set(&CarRecord::soundFilePath, audioPath)
        .Set(&CarRecord::settingsFilePath, settingsPath)
        .Set(&CarRecord::bodies, ObjectPath{bodies});
    parts.car = car.ToJson();
    for (int i = 0; i < 4; ++i) {
        const bool frontWheel = i < 2;
        StoredValues<WheelRecord> wheel;
        // For a single axle the two comparisons must agree: with "front", wheel 0 gives true ==
        // true and is powered, wheel 2 gives true == false and is not; with "rear" both results
        // flip.
        wheel.Set(&WheelRecord::collider, ObjectPath{{i}})
            .Set(&WheelRecord::isSteering, frontWheel)
            .Set(&WheelRecord::isPowered, drive == "all" || (drive == "front") == frontWheel)
            .Set(&WheelRecord::isBrakeable, true);
        parts.wheels[static_cast<size_t>(i)] = wheel.ToJson();
    }
    return parts;
}

}  // namespace Tolvar::Tools
