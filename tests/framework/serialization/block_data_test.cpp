#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "framework/serialization/components_mask.h"
#include "framework/serialization/serialized_block_data.h"
#include "framework/serialization/serializers_manager.h"
#include "framework/serialization/transform_helper.h"

using namespace Tolvar;

namespace {
template <int N>
struct Kind : Engine::Component {};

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

std::shared_ptr<MaskElementData> Element(std::vector<int32_t> path) {
    auto e = std::make_shared<MaskElementData>();
    e->pathToRootTransform = std::move(path);
    return e;
}
}  // namespace

TEST(ComponentsMask, TextForms) {
    ComponentsMask::Configure(TwelveKinds());
    EXPECT_EQ(ComponentsMask::BytesInMask(), 2);
    const auto& k = ComponentsMask::componentTypes();
    EXPECT_EQ(ComponentsMask({k[0]}).ToString(), Chars({0x101}));
    EXPECT_EQ(ComponentsMask({k[9]}).ToString(), Chars({0x100, 0x102}));
    EXPECT_EQ(ComponentsMask().ToString(), "");
    // Extra characters are ignored, missing ones are zero, and the text form round-trips.
    EXPECT_EQ(ComponentsMask(Chars({0x101, 0x100, 0x1ff})), ComponentsMask({k[0]}));
    const ComponentsMask mixed({k[1], k[8], k[11]});
    EXPECT_EQ(ComponentsMask(mixed.ToString()), mixed);
    EXPECT_EQ(mixed.GetContainedTypes(), (std::vector<const Engine::ComponentKind*>{k[1], k[8], k[11]}));
    EXPECT_TRUE(mixed.IsContaining(*k[8]));
    EXPECT_FALSE(mixed.IsContaining(*k[9]));
}

TEST(ComponentsMask, UnknownKindFails) {
    ComponentsMask::Configure(TwelveKinds());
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

    EXPECT_EQ(TransformHelper::GetChildPath(root.GetTransform(), root.GetTransform()),
              (std::vector<int32_t>{-1}));
    EXPECT_EQ(TransformHelper::GetChildPath(root.GetTransform(), grandchild.GetTransform()),
              (std::vector<int32_t>{2, 0}));
    EXPECT_EQ(TransformHelper::GetChildObject(root, {}), nullptr);
    EXPECT_EQ(TransformHelper::GetChild<Engine::Transform>(root, {-1}), &root.GetTransform());
    EXPECT_EQ(TransformHelper::GetChildObject(root, {2, 0}), &grandchild);
    EXPECT_THROW(TransformHelper::GetChildObject(root, {5}), std::out_of_range);

    Engine::SceneObject& a = scene.CreateObject("a");
    a.GetTransform().SetLocalPosition({1, 2, 3});
    TransformHelper::RestoreHierarchy(root, a, {4});
    EXPECT_EQ(a.GetTransform().Parent(), &root.GetTransform());
    EXPECT_EQ(a.GetTransform().LocalPosition(), Engine::Vector3(1, 2, 3));
    Engine::SceneObject& b = scene.CreateObject("b");
    TransformHelper::RestoreHierarchy(root, b, {0, 2});
    EXPECT_EQ(b.GetTransform().Parent(), &kids[0]->GetTransform());
}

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
            EXPECT_NE(what.find("Data/Blocks/bad.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.needle), std::string::npos) << what;
        }
    }
}

TEST(SerializedBlockData, UnknownKindAndEmptyValuesFailAtInitialize) {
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
        EXPECT_NE(std::string(e.what()).find("Data/Blocks/unknown"), std::string::npos);
    }
}
