// What the content tool writes through a record's table, the game's serializer reads back
// strictly, field for field.
#include <gtest/gtest.h>

#include "framework/serialization/base_serializer.h"
#include "tests/tools/content/sample_record.h"
#include "tools/content/stored_values.h"

namespace {

using Sample = ContentTest::SampleRecord;

// Sets fields of a sample record by member pointer, turns them into JSON and applies that to a
// serializer, then compares the two records. The serializer derives from the record through
// RecordSerializer, so after Apply the values read are its own members. The same route is then run
// with nothing set and with an empty array.
class SampleSerializer : public Tolvar::RecordSerializer<Sample> {};

TEST(StoredValuesRoundTrip, TheGameReadsBackWhatTheToolWrote) {
    Tolvar::Tools::StoredValues<Sample> written;
    written.Set(&Sample::useGUILayout, false)
        .Set(&Sample::enabled, false)
        .Set(&Sample::tag, "Player")
        .Set(&Sample::collider, {{0, 2}})
        .Set(&Sample::launch, std::vector<Tolvar::ObjectPath>{{{1}}, {{3, 0}}})
        .Set(&Sample::soundFilePath, "Audio/Cars/pickup")
        .Set(&Sample::particleOffset, 0.3f)
        .Set(&Sample::shadows, Engine::LightShadows::Hard)
        .Set(&Sample::spring, {50, 5, 0.25f})
        .Set(&Sample::tint, {0.2f, 0.4f, 0.6f, 0.8f})
        .Set(&Sample::disableOnStart, true);
    SampleSerializer read;
    // Strict reading reports a refusal by throwing; the assertion ends the test there, since
    // comparing a half-filled record would only add noise.
    ASSERT_NO_THROW(Tolvar::Json::Apply(written.ToJson(), read, "round trip", Tolvar::JsonMode::Strict));
    const Sample& w = written.Values();
    EXPECT_EQ(read.useGUILayout, w.useGUILayout);
    EXPECT_EQ(read.enabled, w.enabled);
    EXPECT_EQ(read.tag, w.tag);
    EXPECT_EQ(read.collider, w.collider);
    EXPECT_EQ(read.launch, w.launch);
    EXPECT_EQ(read.soundFilePath, w.soundFilePath);
    EXPECT_EQ(read.particleOffset, w.particleOffset);  // exactly: the float's own digits
    EXPECT_EQ(read.shadows, w.shadows);
    EXPECT_EQ(read.spring.damper, w.spring.damper);
    EXPECT_EQ(read.tint, w.tint);
    EXPECT_TRUE(read.disableOnStart);
    EXPECT_FALSE(read.saveTransforms);
    EXPECT_EQ(read.name, "") << "a field not written keeps the record's default";

    // An absent array stays absent; an empty one is stored as empty.
    SampleSerializer absent;
    Tolvar::Json::Apply(Tolvar::Tools::StoredValues<Sample>().ToJson(), absent, "", Tolvar::JsonMode::Strict);
    EXPECT_FALSE(absent.launch);
    Tolvar::Tools::StoredValues<Sample> empty;
    empty.Set(&Sample::launch, std::vector<Tolvar::ObjectPath>{});
    // Reads into the same object that was just shown to have no launch, so the change to a present
    // array can only come from this JSON.
    Tolvar::Json::Apply(empty.ToJson(), absent, "", Tolvar::JsonMode::Strict);
    // Must stop the test when it fails, because the next line dereferences the optional.
    ASSERT_TRUE(absent.launch);
    EXPECT_TRUE(absent.launch->empty());
}

}  // namespace
