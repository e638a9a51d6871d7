// References as settings assets store them: the JSON record, its clip and mixer group looked
// up on first use, and the drawn pitch.
#include <gtest/gtest.h>

#include "audio_fixture.h"
#include "engine/audio/audio_mixer.h"
#include "framework/helpers/data_error.h"
#include "framework/helpers/json.h"

using namespace AudioTest;
using Tolvar::Audio::Reference;

namespace {
using AudioReferences = AudioWorld;
}

TEST_F(AudioReferences, StoredRecordResolvesItsClipAndGroup) {
    const auto reference = Tolvar::Json::Deserialize<Reference>(
        R"({"clip": "Audio/Sounds/one", "volume": 0.8, "pitch": 1.1, "delay": 0.25, "spatial": true,
            "randomPitch": false, "minRandomPitch": 0.9, "maxRandomPitch": 1.2, "output": "Master/Sounds"})",
        "settings.sound.json", Tolvar::JsonMode::Strict);
    EXPECT_FLOAT_EQ(reference.GetTargetVolume(), 0.8f);
    // The record also holds a random range of 0.9 to 1.2, which must have no effect while
    // randomPitch is false.
    EXPECT_FLOAT_EQ(reference.GetTargetPitch(), 1.1f);
    EXPECT_FLOAT_EQ(reference.delay, 0.25f);
    EXPECT_TRUE(reference.spatial);
    EXPECT_EQ(reference.GetClip(), Engine::Resources::Load<Engine::AudioClip>("Audio/Sounds/one"));
    auto* mixer = Engine::Resources::Load<Engine::AudioMixer>("Audio/Mixer");
    // The record names the group by its path, "Master/Sounds", and has to reach the same group as
    // the short name.
    EXPECT_EQ(reference.GetOutput(), mixer->FindGroup("Sounds"));
    // GetClip fills the clip member even though the reference is const, so the member works as a
    // cache.
    EXPECT_EQ(reference.clip, reference.GetClip()) << "kept after the first look-up";
}

// Two rows give a known member a value of the wrong type. In the third the types are fine, but
// strict mode turns down "loop" as a member that Reference doesn't have.
TEST_F(AudioReferences, WrongMembersNameTheFileAndField) {
    const struct {
        const char* text;
        const char* field;
    } cases[] = {
        {R"({"volume": "loud"})", "volume"},
        {R"({"clip": 3})", "clip"},
        {R"({"spatial": true, "loop": true})", "loop"},
    };
    for (const auto& c : cases) {
        try {
            Tolvar::Json::Deserialize<Reference>(c.text, "settings.sound.json", Tolvar::JsonMode::Strict);
            // Reached only when the call above didn't throw.
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const Tolvar::DataError& error) {
            EXPECT_EQ(error.File(), "settings.sound.json");
            EXPECT_EQ(error.FieldName(), c.field);
        }
    }
}

TEST_F(AudioReferences, TargetPitchIsDrawnFromTheRangeOnlyWhenAsked) {
    Reference reference;
    reference.pitch = 1.3f;
    reference.minRandomPitch = 0.8f;
    reference.maxRandomPitch = 1.2f;
    EXPECT_FLOAT_EQ(reference.GetTargetPitch(), 1.3f);
    reference.randomPitch = true;
    // Both start outside the range on the wrong side, so the first draw replaces them.
    float low = 10.0f, high = 0.0f;
    for (int i = 0; i < 500; ++i) {
        const float p = reference.GetTargetPitch();
        ASSERT_GE(p, 0.8f);
        ASSERT_LE(p, 1.2f);
        low = std::min(low, p);
        high = std::max(high, p);
    }
    // The range is 0.4 wide and each end band 0.05, an eighth of it. With an even draw, 500 tries
    // miss a band with a chance of 0.875 to the power 500, which is practically nil.
    EXPECT_LT(low, 0.85f);
    EXPECT_GT(high, 1.15f);
}
