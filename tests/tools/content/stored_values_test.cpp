// Component records written through a record's field table, and source values read through it.
#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <nlohmann/json.hpp>

#include "tests/tools/content/sample_record.h"
#include "tools/content/stored_values.h"

namespace {

using nlohmann::json;
using Tolvar::Tools::ContentError;
using Tolvar::Tools::SourceFields;
using Tolvar::Tools::StoredValues;
using Sample = ContentTest::SampleRecord;

// Fields are chosen by member pointer and the calls chain. soundFilePath and useGUILayout are left
// unset on purpose of the comparison below, which would fail if an unset field were written.
TEST(StoredValues, WritesTheSetFieldsInTheirStoredForms) {
    StoredValues<Sample> s;
    s.Set(&Sample::name, "wheel")
        .Set(&Sample::collider, {{2, 0}})
        .Set(&Sample::launch, std::vector<Tolvar::ObjectPath>{{{1}}, {{-1}}})
        .Set(&Sample::particleOffset, 0.1f)
        .Set(&Sample::shadows, Engine::LightShadows::Soft)
        .Set(&Sample::spring, {50, 5, 0.25f})
        .Set(&Sample::tint, {1, 0.5f, 0, 1})
        .Set(&Sample::saveTransforms, true);
    const json expected = json::parse(R"({
        "name": "wheel", "collider": {"path": [2, 0]}, "launch": [{"path": [1]}, {"path": [-1]}],
        "particleOffset": 0.1, "shadows": 2, "spring": {"spring": 50.0, "damper": 5.0, "targetPosition": 0.25},
        "tint": {"r": 1.0, "g": 0.5, "b": 0.0, "a": 1.0}, "saveTransforms": true})");
    // JSON objects compare by key and value, so this proves which fields are written and in what
    // form, an enum as its number and a path inside an object, but not their order.
    EXPECT_EQ(s.ToJson(), expected);
    // The shortest text that reads back as the same float, not the double nearest it.
    EXPECT_EQ(s.ToJson().at("particleOffset").dump(), "0.1");
    EXPECT_EQ(StoredValues<Sample>().ToJson(), json::object()) << "nothing set, nothing written";
}

// Parses YAML from memory. The file name and the field prefix are only labels for errors, so a bad
// spring in the text is reported under blocks[0].values.spring.
SourceFields Values(const std::string& yaml) {
    return SourceFields(YAML::Load(yaml), "blocks/set.yaml", "blocks[0].values");
}

TEST(StoredValues, SourceValuesAreReadThroughTheTable) {
    StoredValues<Sample> s;
    // Source forms differ from the stored ones: a path is a bare list of indices, an enum is a
    // word and a colour is a hex string.
    SourceFields v = Values(
        "{collider: [0, 3], launch: [[1], [2, 1]], shadows: hard, spring: {damper: 2}, tint: \"#ff8000\","
        " soundFilePath: Audio/Cars/pickup, useGUILayout: false}");
    s.Read(v, "Sample");
    const Sample& r = s.Values();
    EXPECT_EQ(r.collider.path, (std::vector<int32_t>{0, 3}));
    // The list must be present before it is dereferenced on the next line, so this check is fatal.
    ASSERT_TRUE(r.launch);
    EXPECT_EQ(r.launch->size(), 2u);
    EXPECT_EQ(r.shadows, Engine::LightShadows::Hard);
    EXPECT_EQ(r.spring.damper, 2.0f);
    // The source gives only the damper; the other members of the nested record keep their
    // defaults.
    EXPECT_EQ(r.spring.spring, 0.0f);
    EXPECT_EQ(r.tint.g, 0.502f);  // 128/255 to four decimals
    EXPECT_FALSE(r.useGUILayout);
    // Being written depends on the source naming the field, not on its value: particleOffset still
    // holds its default of 0.5 but does not count as written.
    EXPECT_TRUE(s.IsWritten("soundFilePath"));
    EXPECT_FALSE(s.IsWritten("particleOffset"));
}

TEST(StoredValues, BadSourceValuesNameTheFileAndTheField) {
    struct Case {
        const char* yaml;
        const char* field;
        const char* problem;
    };
    // The expected field shows how deep the error points: a nested member is added after a dot,
    // and a bad list item by its position, so x in [[0], x] is launch[1]. A negative index is
    // refused here, although Set in the first test stores one given in code.
    const Case cases[] = {
        {"{particleOfset: 1}", "blocks[0].values.particleOfset", "stores no value 'particleOfset'"},
        {"{spring: {damp: 1}}", "blocks[0].values.spring.damp", "no such field"},
        {"{particleOffset: far}", "blocks[0].values.particleOffset", "expected a number"},
        {"{shadows: blurry}", "blocks[0].values.shadows", "not one of"},
        {"{soundFilePath: /etc/passwd}", "blocks[0].values.soundFilePath", "resource path"},
        {"{collider: [0, -1]}", "blocks[0].values.collider", "index path"},
        {"{launch: [[0], x]}", "blocks[0].values.launch[1]", "index path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaml);
        SourceFields v = Values(c.yaml);
        try {
            // Each case reads into a new object, so no value set by an earlier case can affect it.
            StoredValues<Sample>().Read(v, "Sample");
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file, "blocks/set.yaml");
            EXPECT_EQ(e.field, c.field) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
        }
    }
}

}  // namespace
