// The car's data: its settings and audio assets, its description and the serializers that
// build a car from it, and the load errors that keep a broken car out of play.
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "car_fixture.h"
#include "engine/resources/resource_error.h"
#include "framework/helpers/data_error.h"
#include "framework/serialization/components_mask.h"
#include "framework/serialization/masked_pool.h"
#include "framework/serialization/poolable_block.h"
#include "framework/serialization/serialized_block_data.h"
#include "game/serialization/car_description.h"

namespace CarTest {

using nlohmann::json;

namespace {

// The index in this list is what the helpers below pass around: it is the bit in a mask and the
// kind of a component record. SetUp writes the same list to the config as serializationTypes, so
// reordering it changes the meaning of every number used here.
const char* kinds[] = {"Engine.Transform",
                       "Engine.BoxCollider",
                       "Engine.Rigidbody",
                       "Engine.WheelCollider",
                       "Tolvar.Application.Entities.Car",
                       "Tolvar.Application.Entities.Wheel"};

// The mask text of the given kinds (bit i: kinds[i]).
std::string Mask(std::initializer_list<int> bits) {
    // The bits are summed and put on top of 0x100 to form one character. Kinds 0, 1, 2 and 4 give
    // 1 + 2 + 4 + 16 = 23, or 0x17, hence code point 0x117; kinds 0 and 3 give 0x109.
    uint32_t byte = 0;
    for (int b : bits) byte |= 1u << b;
    return MaskText::FromCodePoints({0x100u + byte});
}

// The values go in as text, so the record carries JSON inside a JSON string. The short name is
// what follows the last dot: "Tolvar.Application.Entities.Car" becomes "Car".
json Component(int kind, const json& values) {
    const std::string full = kinds[kind];
    return {{"componentName", full.substr(full.rfind('.') + 1)},
            {"fullComponentName", full},
            {"serializedJson", values.dump()}};
}

// The name given here becomes the built object's name, which is how a test recognises the wheel
// mount later.
json Transform(const std::string& name, Vector3 at = {}) {
    return Component(
        0, {{"localPosition", {{"x", at.x}, {"y", at.y}, {"z", at.z}}}, {"name", name}, {"isEnabled", true}});
}

}  // namespace

// Fixture that writes a small set of assets to disk and builds car descriptions as JSON. Good
// records come from GoodCar and GoodWheel; a test spoils one value, passes the result through
// Description and Load, and expects either a working car or an error naming the file and field.
// Nothing is built during Load, so a broken car is stopped before any block exists.
class CarData : public CarWorld {
protected:
    void SetUp() override {
        CarWorld::SetUp();
        Write("Prefabs/block.prefab", R"({"name": "block", "active": false, "components": [
            {"kind": "Tolvar.PoolableBlock"}, {"kind": "Engine.MeshFilter"}, {"kind": "Engine.MeshRenderer"}]})");
        // The first three masks are those of the elements Description writes: body, wheel mount
        // and visible wheel. The fourth is a bare transform. A new combination of kinds in
        // Description needs its mask added here.
        json config = {
            {"enableCombine", true}, {"serializationTypes", kinds}, {"componentMasksData", json::array()}};
        for (const std::string& mask : {Mask({0, 1, 2, 4}), Mask({0, 3}), Mask({0, 5}), Mask({0})})
            config["componentMasksData"].push_back({{"mask", mask}, {"startElementsCount", 1}});
        Write("Settings/config.serialization.json", config.dump());
        Write("Data/Cars.Settings/Test.json",
              R"({"$type": "Tolvar.Application.Settings.CarSettings", "maxSpeed": 14, "acceleration": 0.25,
                  "massCenter": {"x": 0, "y": -0.2, "z": 0.1}})");
        Write("Data/Cars.Audio/Test.json",
              R"({"$type": "Tolvar.Application.Settings.CarAudio", "engineTexture": {"clip": "Audio/Engine",
                  "volume": 0.4}, "wheelGround": [{"clip": "Audio/Thud"}, {"clip": "Audio/Thud", "pitch": 1.2}],
                  "enginePitchFactor": 0.05})");
        // The order matters: the files are written first, Rescan lets Resources find them, the
        // asset loader is registered, and only then are the managers initialised from the config.
        Resources::Rescan();
        DataAssets::RegisterLoader();
        MaskedPoolsManager::Initialize();
        ComponentControllersManager::Initialize();
    }

    // A car description: a body with a Car, one wheel mount with its collider, and the visible
    // wheel with a Wheel referring to it. `car` and `wheel` are the two records' values.
    static json Description(const json& car, const json& wheel, bool withWheel = true) {
        json elements = json::array();
        // A path lists child indices from the root: {-1} is the root itself, {0} its first child,
        // the mount, and {0, 0} the first child of that, the visible wheel. The component records
        // follow the order of the mask's bits.
        elements.push_back(
            {{"pathToRootTransform", {-1}},
             {"componentsMaskStr", Mask({0, 1, 2, 4})},
             {"componentsInfo",
              {Transform("car"), Component(1, {{"size", {{"x", 1.8}, {"y", 0.6}, {"z", 3.6}}}}),
               Component(2, {{"mass", 900}}), Component(4, car)}}});
        elements.push_back(
            {{"pathToRootTransform", {0}},
             {"componentsMaskStr", Mask({0, 3})},
             {"componentsInfo", {Transform("mount", {0, 0.5f, 1.2f}), Component(3, {{"radius", 0.35}})}}});
        if (withWheel)
            elements.push_back({{"pathToRootTransform", {0, 0}},
                                {"componentsMaskStr", Mask({0, 5})},
                                {"componentsInfo", {Transform("visual"), Component(5, wheel)}}});
        return {{"size", {{"x", 2}, {"y", 1}, {"z", 4}, {"w", 4}}}, {"maskElementsData", elements}};
    }
    // Both paths lead to assets written in SetUp and leave out the extension.
    static json GoodCar() {
        return {{"soundFilePath", "Data/Cars.Audio/Test"}, {"settingsFilePath", "Data/Cars.Settings/Test"}};
    }
    // The collider path {0} points at the mount. The record leaves out isBrakeable, so a built
    // wheel shows that field's default.
    static json GoodWheel() {
        return {{"collider", {{"path", {0}}}},
                {"isSteering", true},
                {"isPowered", true},
                {"particleOffset", 0.5}};
    }

    // Takes a description through the whole load: parse, set the path, initialise, then check the
    // car's own rules. SetPath replaces the name with the extension, so the later checks report
    // "Data/Cars/Test". The caller owns the data and keeps it while building blocks from it.
    std::unique_ptr<SerializedBlockData> Load(const json& description) {
        auto data = SerializedBlockData::FromJson(description.dump(), "Data/Cars/Test.json");
        data->SetPath("Data/Cars/Test");
        data->Initialize();
        CheckCarDescription(*data);
        return data;
    }
};

TEST_F(CarData, SettingsLoadAndValuesThatBreakThePhysicsAreRejectedByName) {
    const auto* good =
        dynamic_cast<const Settings::CarSettings*>(Resources::Load<DataAsset>("Data/Cars.Settings/Test"));
    ASSERT_NE(good, nullptr);
    EXPECT_FLOAT_EQ(good->maxSpeed, 14);
    EXPECT_FLOAT_EQ(good->massCenter.y, -0.2f);  // a low centre of mass is fine
    struct Case {
        const char* member;
        const char* field;
    } cases[] = {{R"("maxSpeed": 0)", "maxSpeed"},
                 {R"("acceleration": -0.1)", "acceleration"},
                 {R"("maxSpeedWhenSand": -3)", "maxSpeedWhenSand"},
                 {R"("accelerationWhenBoost": 0)", "accelerationWhenBoost"},
                 {R"("steeringLerp": 1.5)", "steeringLerp"},
                 {R"("brake": -1)", "brake"},
                 {R"("engineTimeStart": -0.5)", "engineTimeStart"},
                 {R"("downForce": -2)", "downForce"},
                 {R"("maxSpeed": "fast")", "maxSpeed"},
                 {R"("topSpeed": 20)", "topSpeed"}};
    // Every row breaks one field only, in one of several ways: zero, a negative number, a factor
    // above 1, text instead of a number, or a name the class does not have. The type is written in
    // its short form here and in full in SetUp; both are accepted.
    for (const Case& c : cases) {
        const std::string text = std::string(R"({"$type": "CarSettings", )") + c.member + "}";
        try {
            DataAssets::Load(text, "Data/Cars.Settings/Bad.json");
            ADD_FAILURE() << c.member << " was accepted";
        } catch (const ResourceError& e) {
            EXPECT_EQ(e.File(), "Data/Cars.Settings/Bad.json");
            // The quotes are part of the search. Without them "maxSpeed" would also be found in a
            // message about maxSpeedWhenSand.
            EXPECT_NE(std::string(e.what()).find(std::string("'") + c.field + "'"), std::string::npos)
                << e.what();
        }
    }
    // Numbers JSON cannot carry are caught all the same when set in code.
    Settings::CarSettings s;
    // Every ordered comparison with NaN is false, so a plain "less than or equal to zero" test
    // would let it through.
    s.maxSpeedWhenBoost = std::numeric_limits<float>::quiet_NaN();
    EXPECT_THROW(s.Validate("code"), DataError);
    // Starts again from the defaults, so the second throw can come only from the infinity and not
    // from the NaN left in the first field.
    s = {};
    s.massCenterBrakes.z = std::numeric_limits<float>::infinity();
    EXPECT_THROW(s.Validate("code"), DataError);
}

TEST_F(CarData, AudioSetReadsItsReferencesAndRejectsNumbersThatAreNotFinite) {
    const auto* audio =
        dynamic_cast<const Settings::CarAudio*>(Resources::Load<DataAsset>("Data/Cars.Audio/Test"));
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->engineTexture.clipPath, "Audio/Engine");
    EXPECT_FLOAT_EQ(audio->engineTexture.volume, 0.4f);
    ASSERT_EQ(audio->wheelGround.size(), 2u);
    EXPECT_FLOAT_EQ(audio->wheelGround[1].pitch, 1.2f);
    EXPECT_FLOAT_EQ(audio->enginePitchFactor, 0.05f);
    Settings::CarAudio bad;
    // Of two entries only the second is bad, so the reported name has to carry the right index,
    // [1], and not just the list's name.
    bad.wheelGroundSand.resize(2);
    bad.wheelGroundSand[1].volume = std::numeric_limits<float>::quiet_NaN();
    try {
        bad.Validate("Data/Cars.Audio/Bad.json");
        ADD_FAILURE() << "a NaN volume was accepted";
    } catch (const DataError& e) {
        EXPECT_EQ(e.FieldName(), "wheelGroundSand[1].volume");
    }
}

TEST_F(CarData, ADescriptionBuildsACarWithItsAssetsAndWheels) {
    auto data = Load(Description(GoodCar(), GoodWheel()));
    // The car sits below the block, so it is looked up among the children.
    PoolableBlock* block = PoolableBlock::Create({0, 2, 0}, *data);
    Car* car = block->Object().GetComponentInChildren<Car>();
    ASSERT_NE(car, nullptr);
    ASSERT_NE(car->settings, nullptr);
    EXPECT_FLOAT_EQ(car->settings->maxSpeed, 14);
    EXPECT_FLOAT_EQ(car->GetMaxSpeed(), 14);
    ASSERT_NE(car->sound, nullptr);
    ASSERT_EQ(car->GetWheels().size(), 1u);
    Wheel* wheel = car->GetWheels()[0];
    ASSERT_NE(wheel->collider, nullptr);
    // The path {0} in the wheel's record has been resolved to the collider on the mount, a
    // different object from the one that holds the Wheel.
    EXPECT_EQ(wheel->collider->Object().Name(), "mount");
    EXPECT_TRUE(wheel->isSteering);
    EXPECT_FALSE(wheel->isBrakeable);
    EXPECT_FLOAT_EQ(wheel->particleOffset, 0.5f);
    EXPECT_EQ(wheel->car, car);
    EXPECT_NE(wheel->trail, nullptr);
}

TEST_F(CarData, AnAbsentLaunchListKeepsTheCarsAndAnEmptyOneEmptiesIt) {
    // A null pointer is enough as a marker, since only the length of the list is compared.
    Ent::Particle* kept = nullptr;
    for (bool present : {false, true}) {
        json car = GoodCar();
        if (present)
            car["launch"] = json::array();
        auto data = Load(Description(car, GoodWheel()));
        PoolableBlock* block = PoolableBlock::Create(*data);
        Car* built = block->Object().GetComponentInChildren<Car>();
        built->launch = {kept};
        // Destroying the block and creating it again from the same data gives the car a second
        // life in which its old list is still there. Without a "launch" key the marker stays and
        // the size is 1; with an empty array the list is overwritten and the size is 0.
        block->Destroy();
        block = PoolableBlock::Create(*data);
        built = block->Object().GetComponentInChildren<Car>();
        EXPECT_EQ(built->launch.size(), present ? 0u : 1u);
        block->Destroy();
    }
}

TEST_F(CarData, BrokenCarsFailAtLoadNamingTheFileAndTheField) {
    json sound = GoodCar(), noSettings = GoodCar(), wrongClass = GoodCar(), badSettings = GoodCar();
    noSettings["settingsFilePath"] = "";
    sound["soundFilePath"] = "Data/Cars.Audio/Missing";
    // This asset exists and loads, but it is a CarAudio, so the failure is about its class and not
    // about a missing file.
    wrongClass["settingsFilePath"] = "Data/Cars.Audio/Test";
    // Here the settings asset itself is invalid. The error therefore names the settings file and
    // its field, not the car that refers to it.
    Write("Data/Cars.Settings/Slow.json", R"({"$type": "CarSettings", "maxSpeed": 0})");
    Resources::Rescan();
    badSettings["settingsFilePath"] = "Data/Cars.Settings/Slow";
    json noCollider = GoodWheel();
    // The path {-1} is the body, which carries no WheelCollider for the wheel to use.
    noCollider["collider"] = {{"path", {-1}}};
    struct Case {
        json description;
        const char* file;
        const char* field;
    } cases[] = {
        {Description(noSettings, GoodWheel()), "Data/Cars/Test", "settingsFilePath"},
        {Description(sound, GoodWheel()), "Data/Cars/Test", "soundFilePath"},
        {Description(wrongClass, GoodWheel()), "Data/Cars/Test", "settingsFilePath"},
        {Description(badSettings, GoodWheel()), "Data/Cars.Settings/Slow.json", "maxSpeed"},
        {Description(GoodCar(), GoodWheel(), false), "Data/Cars/Test", "maskElementsData"},
        {Description(GoodCar(), noCollider), "Data/Cars/Test", "componentsInfo[1].serializedJson.collider"},
    };
    // The failures come from different stages and need not share one exception type, so the catch
    // is broad and only the message is compared. Both the file and the field must be in it.
    for (const Case& c : cases) {
        try {
            Load(c.description);
            ADD_FAILURE() << "loaded without " << c.field;
        } catch (const std::exception& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.file), std::string::npos) << message;
            EXPECT_NE(message.find(c.field), std::string::npos) << message;
        }
    }
    // Without a Car at all.
    json noCar = Description(GoodCar(), GoodWheel());
    // Record 3 of the body is the Car, after transform, box and rigidbody. The mask text is left
    // as it was and still has the Car's bit set.
    noCar["maskElementsData"][0]["componentsInfo"].erase(3);
    try {
        Load(noCar);
        ADD_FAILURE() << "loaded without a car";
    } catch (const DataError& e) {
        EXPECT_EQ(e.File(), "Data/Cars/Test");
        EXPECT_NE(e.Problem().find("Car"), std::string::npos);
    }
}

}  // namespace CarTest
