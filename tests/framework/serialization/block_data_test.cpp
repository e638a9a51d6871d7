/*
 * Checks how block descriptions and the serialization config are read and which input they refuse.
 * The first tests cover the parts a description relies on: the text form of component masks, index
 * paths through a hierarchy, the order of elements and the registry of serializers. The later ones
 * feed in descriptions with one fault each and expect an error that names the file and the field;
 * small helpers build that JSON, so each case shows little more than its fault. Faults in
 * structure are caught by FromJson, while component records are checked by Initialize. The table
 * of component kinds behind the masks is shared, so tests that depend on its content set it up
 * first.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_kinds.h"
#include "framework/helpers/data_error.h"
#include "framework/serialization/block_data_checks.h"
#include "framework/serialization/components_mask.h"
#include "framework/serialization/serialization_config.h"
#include "framework/serialization/serialized_block_data.h"
#include "framework/serialization/serializers_manager.h"
#include "framework/serialization/transform_helper.h"

using namespace Tolvar;

namespace {
// Each number makes a type of its own, and with it a component kind of its own, without a dozen
// separate declarations.
template <int N>
struct Kind : Engine::Component {};

// Twelve kinds need twelve bits, so a mask spills into a second byte and the tests reach the
// border between the two. The position in this list is the kind's bit number.
std::vector<const Engine::ComponentKind*> TwelveKinds() {
    return {&Engine::ComponentKinds::Of<Kind<0>>(),  &Engine::ComponentKinds::Of<Kind<1>>(),
            &Engine::ComponentKinds::Of<Kind<2>>(),  &Engine::ComponentKinds::Of<Kind<3>>(),
            &Engine::ComponentKinds::Of<Kind<4>>(),  &Engine::ComponentKinds::Of<Kind<5>>(),
            &Engine::ComponentKinds::Of<Kind<6>>(),  &Engine::ComponentKinds::Of<Kind<7>>(),
            &Engine::ComponentKinds::Of<Kind<8>>(),  &Engine::ComponentKinds::Of<Kind<9>>(),
            &Engine::ComponentKinds::Of<Kind<10>>(), &Engine::ComponentKinds::Of<Kind<11>>()};
}

std::string Chars(std::vector<uint32_t> codes) {
    return MaskText::FromCodePoints(codes);
}

// Only the path is filled in, as it is what the sorting test orders by.
std::shared_ptr<MaskElementData> Element(std::vector<int32_t> path) {
    auto e = std::make_shared<MaskElementData>();
    e->pathToRootTransform = std::move(path);
    return e;
}
}  // namespace

TEST(ComponentsMask, TextForms) {
    // Bits get their meaning from this table, so it has to be in place before the first mask is
    // built.
    ComponentsMask::Configure(TwelveKinds());
    EXPECT_EQ(ComponentsMask::BytesInMask(), 2);
    const auto& k = ComponentsMask::componentTypes();
    // Each byte of the mask becomes one character with the code 0x100 plus the byte. Kind 0 is bit
    // 0 of the first byte, giving 0x101; the empty second byte is not written.
    EXPECT_EQ(ComponentsMask({k[0]}).ToString(), Chars({0x101}));
    // Kind 9 is bit 1 of the second byte, giving 0x102. The first byte is zero but has to be
    // written as 0x100, or the second would be read in its place.
    EXPECT_EQ(ComponentsMask({k[9]}).ToString(), Chars({0x100, 0x102}));
    EXPECT_EQ(ComponentsMask().ToString(), "");
    // Extra characters are ignored, missing ones are zero, and the text form round-trips.
    EXPECT_EQ(ComponentsMask(Chars({0x101, 0x100, 0x1ff})), ComponentsMask({k[0]}));
    // Uses both bytes: kind 1 gives 0x102, while kinds 8 and 11 are bits 0 and 3 of the second
    // byte and give 0x109.
    const ComponentsMask mixed({k[1], k[8], k[11]});
    EXPECT_EQ(ComponentsMask(mixed.ToString()), mixed);
    EXPECT_EQ(mixed.GetContainedTypes(), (std::vector<const Engine::ComponentKind*>{k[1], k[8], k[11]}));
    EXPECT_TRUE(mixed.IsContaining(*k[8]));
    EXPECT_FALSE(mixed.IsContaining(*k[9]));
}

TEST(ComponentsMask, UnknownKindFails) {
    ComponentsMask::Configure(TwelveKinds());
    // A component kind like the others, but absent from the configured table, so there is no bit
    // to give it. The constructor has to fail instead of leaving it out silently.
    struct Stranger : Engine::Component {};
    try {
        ComponentsMask m({&Engine::ComponentKinds::Of<Stranger>()});
        FAIL() << "expected a failure";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("is not initialized in components mask!"), std::string::npos);
    }
}

TEST(TransformHelper, PathsAndHierarchy) {
    Engine::Scene scene;
    Engine::SceneObject& root = scene.CreateObject("root");
    std::vector<Engine::SceneObject*> kids;
    for (int i = 0; i < 3; ++i)
        kids.push_back(&scene.CreateObject("k" + std::to_string(i), &root.GetTransform()));
    Engine::SceneObject& grandchild = scene.CreateObject("g", &kids[2]->GetTransform());

    // The path holding only -1 stands for the root itself. Otherwise each number is a child index,
    // read from the root downwards, so {2, 0} is the first child of the third child.
    EXPECT_EQ(TransformHelper::GetChildPath(root.GetTransform(), root.GetTransform()),
              (std::vector<int32_t>{-1}));
    EXPECT_EQ(TransformHelper::GetChildPath(root.GetTransform(), grandchild.GetTransform()),
              (std::vector<int32_t>{2, 0}));
    // An empty path means no object and gives null, whereas an index past the last child is an
    // error and throws.
    EXPECT_EQ(TransformHelper::GetChildObject(root, {}), nullptr);
    EXPECT_EQ(TransformHelper::GetChild<Engine::Transform>(root, {-1}), &root.GetTransform());
    EXPECT_EQ(TransformHelper::GetChildObject(root, {2, 0}), &grandchild);
    EXPECT_THROW(TransformHelper::GetChildObject(root, {5}), std::out_of_range);

    Engine::SceneObject& a = scene.CreateObject("a");
    a.GetTransform().SetLocalPosition({1, 2, 3});
    // Only the part of the path before the last index is used to find the parent. The root has
    // three children at this point and none at index 4, yet the object is attached to the root,
    // and its local position stays as it was.
    TransformHelper::RestoreHierarchy(root, a, {4});
    EXPECT_EQ(a.GetTransform().Parent(), &root.GetTransform());
    EXPECT_EQ(a.GetTransform().LocalPosition(), Engine::Vector3(1, 2, 3));
    Engine::SceneObject& b = scene.CreateObject("b");
    // The parent is child 0. It has no children, so the final 2 could not be looked up and must
    // not be.
    TransformHelper::RestoreHierarchy(root, b, {0, 2});
    EXPECT_EQ(b.GetTransform().Parent(), &kids[0]->GetTransform());
}

// Shorter paths come first, so a parent is placed before its children. Within one depth the last
// index decides: {1, 0} precedes {0, 1} because 0 is less than 1, even though its parent comes
// later. The root path {-1} leads its depth because -1 is below any child index.
TEST(SerializedBlockData, SortsByDepthThenSiblingIndex) {
    std::vector<std::shared_ptr<MaskElementData>> list = {Element({-1}), Element({3}), Element({0, 1}),
                                                          Element({0}), Element({1, 0})};
    SerializedBlockData::Sort(list);
    std::vector<std::vector<int32_t>> paths;
    for (auto& e : list) paths.push_back(e->pathToRootTransform);
    EXPECT_EQ(paths, (std::vector<std::vector<int32_t>>{{-1}, {0}, {3}, {1, 0}, {0, 1}}));
}

TEST(SerializersManager, KeysDropTheWordSerializer) {
    EXPECT_EQ(SerializersManager::KeyOf("ParticleSystemRendererSerializer"), "ParticleSystemRenderer");
    EXPECT_EQ(SerializersManager::KeyOf("BoxColliderSerializer"), "BoxCollider");
    struct OtherSerializer : BaseSerializer {};
    // Registering a name again is accepted when it brings the same class, so repeated set-up does
    // no harm. A different class under a taken name throws instead of replacing the first.
    SerializersManager::Register<BaseSerializer>("ThingSerializer");
    EXPECT_NO_THROW(SerializersManager::Register<BaseSerializer>("ThingSerializer"))
        << "the same class again";
    EXPECT_THROW(SerializersManager::Register<OtherSerializer>("ThingSerializer"), std::runtime_error);
    try {
        SerializersManager::GetSerializerType("Nothing");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Serializer for Nothing not found");
    }
}

TEST(SerializedBlockData, BadDescriptionsNameTheFile) {
    struct Case {
        const char* json;
        const char* needle;
    };
    // The faults go from the outside in: text that is no JSON, JSON of the wrong shape, a missing
    // list, and a missing name deep inside a record, where the message has to give the full path
    // with its indices.
    const Case cases[] = {
        {"not json", "JSON"},
        {"[1, 2]", "a block description must be a JSON object"},
        {"{}", "field 'maskElementsData': is missing"},
        {R"({"maskElementsData":[{"pathToRootTransform":[-1],"componentsInfo":[{"componentName":"X"}]}]})",
         "maskElementsData[0].componentsInfo[0].fullComponentName"},
    };
    for (const Case& c : cases) {
        try {
            SerializedBlockData::FromJson(c.json, "Data/Blocks/bad.json");
            ADD_FAILURE() << c.json;
        } catch (const std::exception& e) {
            const std::string what = e.what();
            // Both parts are required: the file tells which block is broken and the needle tells
            // where in it.
            EXPECT_NE(what.find("Data/Blocks/bad.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.needle), std::string::npos) << what;
        }
    }
}

TEST(SerializedBlockData, UnknownKindAndEmptyValuesFailAtInitialize) {
    // Loading stands outside the try block, because the description is well formed and must be
    // accepted. The kind's name is looked up only by Initialize.
    auto data = SerializedBlockData::FromJson(
        R"({"maskElementsData":[{"pathToRootTransform":[-1],"componentsMaskStr":"",
            "componentsInfo":[{"componentName":"Nope","fullComponentName":"Engine.Nope","serializedJson":"{}"}]}]})",
        "Data/Blocks/unknown.json");
    data->SetPath("Data/Blocks/unknown");
    try {
        data->Initialize();
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("Engine.Nope"), std::string::npos);
        // Here the message carries the path given through SetPath, next to the full name of the
        // unknown kind.
        EXPECT_NE(std::string(e.what()).find("Data/Blocks/unknown"), std::string::npos);
    }
}

namespace {

// A mask element with no stored values, and a description made of such elements.
std::string Bare(const std::string& path) {
    // The path is pasted in as JSON text, so a case can write "[]" or "[0, -1]" exactly as a file
    // would hold it.
    return R"({"pathToRootTransform":)" + path + R"(,"componentsMaskStr":"ā","componentsInfo":[]})";
}
// The masks argument is the inside of the array, with its own commas. The rest argument adds
// further top-level fields and therefore has to begin with a comma.
std::string Description(const std::string& masks, const std::string& rest = "") {
    return R"({"size":{"x":0,"y":0,"z":10,"w":10},"maskElementsData":[)" + masks + "]" + rest + "}";
}
// A pooled entity record; the default transform is an empty object, so a case can leave it out
// when only the path matters.
std::string Entity(const std::string& path, const std::string& transform = "{}") {
    return R"({"pathToRootTransform":)" + path + R"(,"typeName":"Test.Coin","transformData":)" + transform +
           "}";
}

// One faulty input with the texts its error must contain; the title appears in failure messages
// only.
struct BadCase {
    const char* title;
    std::string json;
    std::vector<std::string> needles;  // the message holds each
};

// With initialize false the error has to come from loading alone; with true it may come from
// either stage. Only DataError is caught, so an exception of another type fails the test as well.
void ExpectRejected(const BadCase& c, bool initialize) {
    try {
        auto data = SerializedBlockData::FromJson(c.json, "Data/Blocks/bad.json");
        if (initialize)
            data->Initialize();
        // Records the failure and returns normally, so the remaining cases of the loop still run.
        ADD_FAILURE() << c.title << ": accepted";
    } catch (const DataError& e) {
        const std::string what = e.what();
        EXPECT_EQ(e.File(), "Data/Blocks/bad.json") << c.title;
        for (const std::string& n : c.needles)
            EXPECT_NE(what.find(n), std::string::npos) << c.title << ": " << what;
    }
}

}  // namespace

TEST(SerializedBlockData, IndexPathsThatBuildAnotherTreeAreRejectedAtLoad) {
    // A valid root with children 0 and 1. The next free index under it is 2, which is why the
    // message for [77] gives the range 0 to 2. Cases that append an element put it at position 3
    // of the list, the index their messages name.
    const std::string two = Bare("[-1]") + "," + Bare("[0]") + "," + Bare("[1]");
    const BadCase cases[] = {
        {"a child past the listed ones",
         Description(two + "," + Bare("[77]")),
         {"maskElementsData[3].pathToRootTransform", "[77] leaves the hierarchy", "0 to 2"}},
        {"a gap among siblings",
         Description(Bare("[-1]") + "," + Bare("[0]") + "," + Bare("[2]")),
         {"maskElementsData[2].pathToRootTransform", "[2] leaves the hierarchy"}},
        {"no root", Description(Bare("[0]") + "," + Bare("[1]")), {"maskElementsData", "no root element"}},
        {"no elements at all", Description(""), {"maskElementsData", "no root element"}},
        {"two roots",
         Description(Bare("[-1]") + "," + Bare("[-1]")),
         {"maskElementsData[1].pathToRootTransform", "second root"}},
        {"a pooled entity as the root",
         Description(Bare("[0]"), R"(,"poolableElementsData":[)" + Entity("[-1]") + "]"),
         {"poolableElementsData[0].pathToRootTransform", "must be a mask element"}},
        {"no parent",
         Description(two + "," + Bare("[4, 0]")),
         {"maskElementsData[3].pathToRootTransform", "hangs under [4]"}},
        {"a negative index",
         Description(two + "," + Bare("[0, -1]")),
         {"maskElementsData[3].pathToRootTransform", "negative"}},
        {"a path used twice",
         Description(two + "," + Bare("[1]")),
         {"maskElementsData[3].pathToRootTransform", "also the path of maskElementsData[2]"}},
        {"an empty path",
         Description(two + "," + Bare("[]")),
         {"maskElementsData[3].pathToRootTransform", "empty"}},
    };
    for (const BadCase& c : cases) ExpectRejected(c, false);

    // Under a pooled entity (its template may bring children) the indices run on without a gap.
    const std::string underEntity = Description(Bare("[-1]") + "," + Bare("[0, 2]") + "," + Bare("[0, 3]"),
                                                R"(,"poolableElementsData":[)" + Entity("[0]") + "]");
    EXPECT_NO_THROW(SerializedBlockData::FromJson(underEntity, "Data/Blocks/entity.json"));
}

TEST(SerializedBlockData, NonFiniteAndAbsurdNumbersAreRejectedAtLoad) {
    // The BoxCollider case reaches the check of its stored values only if its kind can be found by
    // name.
    Engine::RegisterPhysicsKinds();
    // Component values are stored as JSON inside a JSON string, so each quotation mark needs a
    // backslash before it. This lets the case below write its values as plain JSON.
    const auto transform = [](const std::string& values) {
        std::string quoted;
        for (char ch : values) quoted += ch == '"' ? std::string("\\\"") : std::string(1, ch);
        return R"({"pathToRootTransform":[-1],"componentsMaskStr":"ā","componentsInfo":[{"componentName":"Transform",)"
               R"("fullComponentName":"Engine.Transform","serializedJson":")" +
               quoted + R"("}]})";
    };
    // 1e39 is a valid number for the JSON parser, which reads doubles, but it exceeds the 32-bit
    // float maximum of about 3.4e38 and would turn into infinity. The values beyond the limit,
    // such as 2e6, do fit a float and are refused for their size alone.
    const BadCase cases[] = {
        {"an infinite block size",
         R"({"size":{"x":0,"y":0,"z":1e39,"w":10},"maskElementsData":[)" + Bare("[-1]") + "]}",
         {"field 'size.z'", "not a finite 32-bit number"}},
        {"a block longer than the limit",
         R"({"size":{"x":0,"y":0,"z":10,"w":2e6},"maskElementsData":[)" + Bare("[-1]") + "]}",
         {"field 'size.w'", "beyond the limit"}},
        {"an entity far away",
         Description(Bare("[-1]"), R"(,"poolableElementsData":[)" +
                                       Entity("[0]", R"({"localPosition":{"x":1e39,"y":0,"z":0}})") + "]"),
         {"poolableElementsData[0].transformData.localPosition.x", "not a finite"}},
        {"a mesh placed off the map",
         Description(
             Bare("[-1]"),
             R"(,"meshesToCombine":[{"meshPath":"","matrix":[1,0,0,0, 0,1,0,0, 0,0,1,0, 3e5,0,0,1]}])"),
         {"meshesToCombine[0].matrix[12]", "beyond the limit"}},
        // Stored component values are checked when the description is initialised.
        {"a stored position at infinity",
         Description(transform(R"({"localPosition":{"x":0,"y":1e39,"z":0}})")),
         {"maskElementsData[0].componentsInfo[0].serializedJson.localPosition.y", "not a finite"}},
        {"a collider the size of a country",
         Description(
             R"({"pathToRootTransform":[-1],"componentsMaskStr":"ā","componentsInfo":[{"componentName":"BoxCollider",)"
             R"("fullComponentName":"Engine.BoxCollider","serializedJson":"{\"size\":{\"x\":1,\"y\":1,\"z\":5e5}}"}]})"),
         {"maskElementsData[0].componentsInfo[0].serializedJson.size.z", "beyond the limit"}},
    };
    // Initialisation is requested for the sake of the stored component values; the cases with a
    // bad size, entity or matrix already fail while loading.
    for (const BadCase& c : cases) ExpectRejected(c, true);
    // Large numbers that are not places stay allowed: an unbreakable joint stores the float maximum.
    EXPECT_NO_THROW(
        BlockDataChecks::CheckNumbers("f.json", "", nlohmann::json::parse(R"({"breakForce": 3.4e38})")));
}

TEST(SerializedBlockData, ComponentRecordsMustNameOneKindThatTheMaskHolds) {
    Engine::RegisterPhysicsKinds();
    auto config = std::make_unique<SerializationRuntimeConfig>();
    // The order sets the bits: Transform is bit 0, BoxCollider bit 1 and Rigidbody bit 2. The mask
    // used below has the first two set, 1 + 2 = 3, which gives the character with code 0x103.
    config->serializationTypes = {"Engine.Transform", "Engine.BoxCollider", "Engine.Rigidbody"};
    SerializationConfigManager::SetConfig(std::move(config));
    const auto record = [](const char* name, const char* full) {
        // Mask "ă": Transform and BoxCollider.
        return Description(
            R"({"pathToRootTransform":[-1],"componentsMaskStr":"ă","componentsInfo":[{"componentName":")" +
            std::string(name) + R"(","fullComponentName":")" + full + R"(","serializedJson":"{}"}]})");
    };
    // Each case isolates one rule. In the first, both kinds are in the mask, so only the
    // disagreement of the two names can be the cause. In the second, the names agree but bit 2 is
    // not set in the mask.
    const BadCase cases[] = {
        {"a name of another kind",
         record("Transform", "Engine.BoxCollider"),
         {"maskElementsData[0].componentsInfo[0].componentName", "Transform", "Engine.BoxCollider"}},
        {"a kind the mask lacks",
         record("Rigidbody", "Engine.Rigidbody"),
         {"maskElementsData[0].componentsInfo[0]", "Rigidbody is not in the element's componentsMaskStr"}},
    };
    for (const BadCase& c : cases) ExpectRejected(c, true);
    // The same record with matching names and a kind the mask holds must pass, which shows that
    // the refusals above come from the faults and not from the helper's JSON.
    auto good =
        SerializedBlockData::FromJson(record("BoxCollider", "Engine.BoxCollider"), "Data/Blocks/good.json");
    EXPECT_NO_THROW(good->Initialize());
}

TEST(SerializationRuntimeConfig, StartCountsAndMasksAreChecked) {
    const auto config = [](const std::string& pools) {
        return R"({"serializationTypes": ["Engine.Transform"], "componentMasksData": [)" + pools + "]}";
    };
    // Where a case has two entries the first is valid, so the index 1 in the message proves that
    // the faulty entry is named. For a repeated mask the message also points back to the entry
    // that used it first.
    const BadCase cases[] = {
        {"two billion objects",
         config(R"({"mask": "ā", "startElementsCount": 8}, {"mask": "ă", "startElementsCount": 2000000000})"),
         {"componentMasksData[1].startElementsCount", "2000000000", "0..10000"}},
        {"a negative count",
         config(R"({"mask": "ā", "startElementsCount": -1})"),
         {"componentMasksData[0].startElementsCount"}},
        {"a mask listed twice",
         config(R"({"mask": "ā", "startElementsCount": 1}, {"mask": "ā", "startElementsCount": 2})"),
         {"componentMasksData[1].mask", "componentMasksData[0]"}},
    };
    for (const BadCase& c : cases) {
        try {
            SerializationRuntimeConfig::FromJson(c.json, "Settings/config.serialization.json");
            ADD_FAILURE() << c.title;
        } catch (const DataError& e) {
            EXPECT_EQ(e.File(), "Settings/config.serialization.json") << c.title;
            for (const std::string& n : c.needles)
                EXPECT_NE(std::string(e.what()).find(n), std::string::npos) << c.title << ": " << e.what();
        }
    }
    // The upper end of the range belongs to it: 10000 objects are accepted.
    EXPECT_NO_THROW(SerializationRuntimeConfig::FromJson(
        config(R"({"mask": "ā", "startElementsCount": 10000})"), "Settings/config.serialization.json"));
}

TEST(ComponentsMask, TheTransformKindIsThereBeforeAnySceneObject) {
    // Nothing in this process has made a scene object yet: the transform kind registers with the
    // first one unless the mask's table asks for it.
    auto config = std::make_unique<SerializationRuntimeConfig>();
    config->serializationTypes = {"Engine.Transform"};
    SerializationConfigManager::SetConfig(std::move(config));
    // Emptied just before the table is asked for, so a complaint about an unknown kind found
    // afterwards comes from building the table.
    Engine::Log::ClearCaptured();
    const auto& kinds = ComponentsMask::componentTypes();
    // An assertion that stops the test, since the next line reads the first entry and must not do
    // so on an empty table.
    ASSERT_EQ(kinds.size(), 1u);
    EXPECT_EQ(kinds[0], &Engine::ComponentKinds::Of<Engine::Transform>());
    EXPECT_EQ(Engine::Log::Captured().find("unknown component kind"), std::string::npos)
        << Engine::Log::Captured();
    // Bit 0 is the transform kind, so the mask read from this single character yields the whole
    // table of one.
    EXPECT_EQ(ComponentsMask(MaskText::FromCodePoints({0x101})).GetContainedTypes(), kinds);
}
