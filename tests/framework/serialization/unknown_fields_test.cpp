// Stored members that name no field: read leniently, but each block file says so once.
#include <gtest/gtest.h>

#include "framework/serialization/components_mask.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/runtime/runtime.h"
#include "framework/serialization/serialized_block_data.h"
#include "framework/serialization/serializers/body_serializers.h"
#include "framework/serialization/serializers/transform_serializer.h"

using namespace Tolvar;

namespace {

// A root whose transform and hinge joint store misspelt members next to good ones. Its mask is
// the built configuration's Transform (bit 0) and HingeJoint (bit 10).
const char* kMisspelt = R"({"maskElementsData":[{"pathToRootTransform":[-1],"componentsMaskStr":"āĄ",
    "componentsInfo":[
      {"componentName":"Transform","fullComponentName":"Engine.Transform",
       "serializedJson":"{\"name\":\"root\",\"localPositon\":{\"x\":1},\"layer\":3}"},
      {"componentName":"HingeJoint","fullComponentName":"Engine.HingeJoint",
       "serializedJson":"{\"useMotor\":true,\"motor\":{\"force\":5,\"forse\":6},\"$type\":\"x\"}"}]}]})";

std::unique_ptr<SerializedBlockData> Initialized(const std::string& path, const char* text) {
    auto data = SerializedBlockData::FromJson(text, path + ".json");
    data->SetPath(path);
    data->Initialize();
    return data;
}

size_t Count(const std::string& text, const std::string& needle) {
    size_t n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(UnknownFields, EachBlockFileWarnsOnceNamingEveryUnknownMember) {
    Engine::RegisterEngineModules();
    Engine::ComponentKinds::Of<Engine::Transform>();
    Engine::Log::ClearCaptured();
    auto a = Initialized("Data/Blocks/Test/a", kMisspelt);
    auto again = Initialized("Data/Blocks/Test/a", kMisspelt);
    auto b = Initialized("Data/Blocks/Test/b", kMisspelt);
    const std::string log = Engine::Log::Captured();
    EXPECT_EQ(Count(log, "Data/Blocks/Test/a.json:"), 1u) << log;
    EXPECT_EQ(Count(log, "Data/Blocks/Test/b.json:"), 1u) << log;
    for (const char* field : {"'localPositon' (Transform)", "'motor.forse' (HingeJoint)"})
        EXPECT_EQ(Count(log, field), 2u) << field << "\n" << log;
    EXPECT_EQ(log.find("$type"), std::string::npos) << "loader members are not fields";

    // What the members do name still lands.
    const auto& root = *a->maskElementsData[0];
    const auto& transform = static_cast<const TransformSerializer&>(*root.componentsInfo[0].serializer);
    EXPECT_EQ(transform.name, "root");
    EXPECT_EQ(transform.layer, 3);
    const auto& hinge = static_cast<const HingeJointSerializer&>(*root.componentsInfo[1].serializer);
    EXPECT_TRUE(hinge.useMotor);
    EXPECT_EQ(hinge.motor.force, 5.0f);
}

TEST(UnknownFields, AFileWithOnlyKnownMembersSaysNothing) {
    Engine::RegisterEngineModules();
    Engine::ComponentKinds::Of<Engine::Transform>();
    // The shipped configuration also names the game's kinds, which a framework program does not
    // know; that is the configuration's warning, not the file's.
    ComponentsMask::BytesInMask();
    Engine::Log::ClearCaptured();
    Initialized("Data/Blocks/Test/clean", R"({"maskElementsData":[{"pathToRootTransform":[-1],
        "componentsMaskStr":"ā","componentsInfo":[{"componentName":"Transform",
        "fullComponentName":"Engine.Transform","serializedJson":"{\"name\":\"root\",\"layer\":1}"}]}]})");
    EXPECT_EQ(Engine::Log::Captured(), "");
}
