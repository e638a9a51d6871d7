// Mechanisms given in full as `objects`: placed first under the root with the index paths the
// source's references use, and bad objects named by file and field.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "test_support.h"
#include "tools/content/content_error.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Tolvar::Tools::BuildContent;
using Tolvar::Tools::ContentError;

// The stored values of the component named `name` on the element at `path` (null: none), and
// the element's name.
json Values(const json& block, const std::vector<int>& path, const std::string& name) {
    for (const json& e : block["maskElementsData"])
        if (e["pathToRootTransform"].get<std::vector<int>>() == path)
            for (const json& c : e["componentsInfo"])
                if (c["componentName"] == name)
                    return json::parse(c["serializedJson"].get<std::string>());
    return nullptr;
}

TEST(ContentObjects, ObjectsComeFirstAndTheirReferencesPointAtThem) {
    const json lift =
        json::parse(ContentTest::ReadText(ContentTest::BuiltResources() / "Data/Blocks/Base/Block.30.json"));
    const json values = Values(lift, {0}, "Lift");
    ASSERT_FALSE(values.is_null());
    EXPECT_EQ(Values(lift, {0}, "Transform")["name"], "lift");
    struct Ref {
        const char* field;
        const char* name;
    };
    for (const Ref& r : {Ref{"liftPlatform", "platform"}, Ref{"pin", "pin"}, Ref{"pushButton", "plate"}}) {
        const std::vector<int> path = values[r.field]["path"].get<std::vector<int>>();
        EXPECT_EQ(Values(lift, path, "Transform")["name"], r.name) << r.field;
    }
    EXPECT_FLOAT_EQ(values["liftPositionOffset"]["y"].get<float>(), 2);
    // A kind with a record stores one even when the source gives no values, so a pooled object
    // never keeps another block's.
    EXPECT_TRUE(Values(lift, {0, 0}, "DynamicPlatform").is_object());
}

TEST(ContentObjects, BadObjectsNameTheBlockField) {
    const fs::path real = fs::path(TOLVAR_SOURCE_DIR) / "content";
    struct Case {
        const char* objects;
        const char* field;
        const char* problem;
    };
    const Case cases[] = {
        {"[{name: a, mesh: \"Models/mechanisms%Nothing\"}]", "blocks[0].objects[0].mesh", "no piece"},
        {"[{name: a, collider: box}]", "blocks[0].objects[0].collider", "only an object with a mesh"},
        {"[{name: a, components: [{kind: Tolvar.Application.Entities.SandBull, values: {delay: 1}}]}]",
         "blocks[0].objects[0].components[0].values", "stores no values"},
        {"[{name: a, components: [{kind: Tolvar.Application.Entities.Lift, values: {moveTme: 2}}]}]",
         "blocks[0].objects[0].components[0].values.moveTme", "moveTme"},
        {"[{name: a, components: [{kind: Engine.Rigidbody}, {kind: Engine.Rigidbody}]}]",
         "blocks[0].objects[0].components[1].components", "twice"},
        {"[{name: a, children: [{name: \"b/c\"}]}]", "blocks[0].objects[0].children[0].name", "letters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objects);
        const fs::path content = ContentTest::TempDir("bad_objects");
        fs::copy(real, content, fs::copy_options::recursive);
        std::ofstream(content / "blocks/zz.yaml")
            << "folder: Base\nblocks:\n  - {name: X, road: [{piece: Straight10}], objects: " << c.objects
            << "}\n";
        try {
            BuildContent({content, ContentTest::TempDir("bad_objects_out"), true});
            ADD_FAILURE() << "accepted a bad object";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file, "blocks/zz.yaml") << e.what();
            EXPECT_EQ(e.field, c.field) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
        }
    }
}

}  // namespace
