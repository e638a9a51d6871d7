/*
 * Checks how JSON and YAML text is read into records that list their members through Fields(), and
 * written back. JSON is lenient by default: a bad member is logged and keeps its value while the
 * rest applies. Strict JSON, and YAML in these tests, throws a DataError that names the source and
 * the path of the field. Sample and Inner cover the kinds of field a record can hold, with Mode
 * for enums, while the YAML tests also use the real Settings. Log output is captured globally, so
 * it is cleared before a case that searches it.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "framework/helpers/json.h"
#include "framework/helpers/yaml.h"
#include "framework/settings/configuration.h"

using namespace Tolvar;

namespace {

enum class Mode : int32_t { Off = 0, Slow = 1, Fast = 2 };

// The defaults are not zero, so a member that was left alone can be told from one that was reset.
struct Inner {
    float distance = 1.0f;
    Engine::Vector3 offset{1, 2, 3};
    // Pairs the key used in the text with the member it fills. The names must match the keys
    // exactly, because the reader finds members through this list only.
    static constexpr auto Fields() {
        return std::tuple{MakeField("distance", &Inner::distance), MakeField("offset", &Inner::offset)};
    }
};

// Holds one member of each kind the readers handle: numbers, a boolean, text, a list of numbers,
// an enum, a nested record and a list of records.
struct Sample {
    int32_t count = 7;
    float speed = 1.5f;
    bool enabled = true;
    std::string title = "a";
    std::vector<int32_t> steps{1, 2};
    Mode mode = Mode::Slow;
    Inner inner;
    std::vector<Inner> list;
    // Nested records bring their own Fields(), which is how a failure deep inside gets a path such
    // as "inner.distance".
    static constexpr auto Fields() {
        return std::tuple{MakeField("count", &Sample::count),   MakeField("speed", &Sample::speed),
                          MakeField("enabled", &Sample::enabled), MakeField("title", &Sample::title),
                          MakeField("steps", &Sample::steps),   MakeField("mode", &Sample::mode),
                          MakeField("inner", &Sample::inner),   MakeField("list", &Sample::list)};
    }
};

}  // namespace

// The names by which Mode is read and written. It must stand outside the unnamed namespace, since
// it specialises a Tolvar template, and before the first test that reads or writes a Sample. The
// array size has to match the list, and a value without an entry is refused, as the "mode": 7 case
// below shows.
template <>
struct Tolvar::EnumNames<Mode> {
    static constexpr std::array<std::pair<std::string_view, Mode>, 3> values{
        {{"Off", Mode::Off}, {"Slow", Mode::Slow}, {"Fast", Mode::Fast}}};
};

// Reading starts from the default record and replaces only what is named. A list is replaced as a
// whole, so steps becomes {4} and not {1, 2, 4}, and each new list element starts from Inner's own
// defaults. A whole number is accepted for a float field.
TEST(Json, ReadsNamedMembersAndIgnoresOthers) {
    const auto s = Json::Deserialize<Sample>(
        R"({"count": 3, "speed": 2, "title": "b", "steps": [4], "mode": "Fast", "unknown": {"x": 1},
            "inner": {"offset": {"y": 9}}, "list": [{"distance": 5}]})");
    EXPECT_EQ(s.count, 3);
    EXPECT_FLOAT_EQ(s.speed, 2.0f);
    EXPECT_TRUE(s.enabled);  // not named: default kept
    EXPECT_EQ(s.title, "b");
    EXPECT_EQ(s.steps, std::vector<int32_t>{4});
    EXPECT_EQ(s.mode, Mode::Fast);
    EXPECT_EQ(s.inner.offset, Engine::Vector3(1, 9, 3));  // only y named
    ASSERT_EQ(s.list.size(), 1u);
    EXPECT_FLOAT_EQ(s.list[0].distance, 5.0f);
    EXPECT_EQ(s.list[0].offset, Engine::Vector3(1, 2, 3));
}

TEST(Json, WrongTypedMemberIsLoggedAndLeftAsItWas) {
    struct Case {
        const char* text;
        const char* field;
    };
    // Each row has one bad member and a good speed. Numbers are never bent to fit: 1.5 is not cut
    // to 1, 9999999999 is past the int32 limit of 2,147,483,647, and 1 is not taken for true. A
    // bad element spoils its whole list or vector: [1, "x"] leaves steps at {1, 2}, though the log
    // points at steps[1].
    const Case cases[] = {
        {R"({"count": "three", "speed": 4})", "count"},
        {R"({"count": 1.5, "speed": 4})", "count"},
        {R"({"count": 9999999999, "speed": 4})", "count"},
        {R"({"enabled": 1, "speed": 4})", "enabled"},
        {R"({"steps": [1, "x"], "speed": 4})", "steps[1]"},
        {R"({"mode": "Sideways", "speed": 4})", "mode"},
        {R"({"inner": {"distance": true}, "speed": 4})", "inner.distance"},
        {R"({"inner": {"offset": [1, 2]}, "speed": 4})", "inner.offset"},
        // Numbers a field cannot hold: beyond a float, or an enum number without a name.
        {R"({"inner": {"distance": 1e300}, "speed": 4})", "inner.distance"},
        {R"({"inner": {"offset": [1, -1e39, 0]}, "speed": 4})", "inner.offset"},
        {R"({"mode": 7, "speed": 4})", "mode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Clears the messages of earlier rows, several of which name the same field and would let
        // this row pass without logging.
        Engine::Log::ClearCaptured();
        const Sample defaults;
        const auto s = Json::Deserialize<Sample>(c.text, "sample.json");
        EXPECT_FLOAT_EQ(s.speed, 4.0f);  // the good member still applies
        EXPECT_EQ(s.count, defaults.count);
        EXPECT_EQ(s.enabled, defaults.enabled);
        EXPECT_EQ(s.steps, defaults.steps);
        EXPECT_EQ(s.mode, defaults.mode);
        EXPECT_FLOAT_EQ(s.inner.distance, defaults.inner.distance);
        EXPECT_EQ(s.inner.offset, defaults.inner.offset);
        // The quotes on both sides make the search match the complete path, not merely the start
        // or end of a longer one.
        EXPECT_NE(Engine::Log::Captured().find(std::string("sample.json: field '") + c.field + "'"), std::string::npos)
            << Engine::Log::Captured();
    }
}

// Unlike a wrong type, broken text is an error even in the lenient mode. Deserialize throws, while
// Overwrite logs the source, returns false and leaves its target alone. The second text shows that
// nothing is applied halfway: its "count": 1 is valid and comes before the bad number, yet count
// stays 42.
TEST(Json, MalformedTextThrowsFromDeserializeAndChangesNothingThroughOverwrite) {
    // A number beyond double range is malformed text too, not an error of another kind.
    const char* const texts[] = {"{\"count\": ", "{\"count\": 1, \"speed\": 1e400}",
                                 "{\"inner\": {\"offset\": [0, -1e400, 0]}}"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        try {
            Json::Deserialize<Sample>(text, "Data/blocks/road.json");
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            EXPECT_EQ(e.File(), "Data/blocks/road.json");
        }
        Sample s;
        s.count = 42;
        Engine::Log::ClearCaptured();
        EXPECT_FALSE(Json::Overwrite(text, s, "remote"));
        EXPECT_EQ(s.count, 42);
        EXPECT_NE(Engine::Log::Captured().find("remote"), std::string::npos);
    }
    // The counterpart with good text: the named member changes and the others keep what the target
    // held.
    Sample s;
    s.count = 42;
    EXPECT_TRUE(Json::Overwrite(R"({"count": 1})", s, "remote"));
    EXPECT_EQ(s.count, 1);
    EXPECT_EQ(s.title, "a");
}

// The same faults that the lenient mode ignores or logs stop the reading here. The first row is an
// unknown key, reported under the misspelt name itself; the second is a wrong type inside a nested
// record.
TEST(Json, StrictModeFailsNamingSourceAndField) {
    struct Case {
        const char* text;
        const char* field;
    };
    const Case cases[] = {{R"({"cuont": 1})", "cuont"}, {R"({"inner": {"distance": "far"}})", "inner.distance"}};
    for (const Case& c : cases) {
        try {
            Json::Deserialize<Sample>(c.text, "Data/sample.json", JsonMode::Strict);
            ADD_FAILURE() << c.text;
        } catch (const DataError& e) {
            EXPECT_EQ(e.File(), "Data/sample.json");
            EXPECT_EQ(e.FieldName(), c.field);
        }
    }
}

// The values differ from the defaults, so a member lost on the way would come back as its default
// and fail. The enum must be written by name, which keeps the text valid if its numbers change.
TEST(Json, SerializeRoundTrips) {
    Sample s;
    s.count = -4;
    s.mode = Mode::Off;
    s.list.push_back(Inner{2.5f, {0, 1, 0}});
    const std::string text = Json::Serialize(s);
    EXPECT_NE(text.find("\"mode\":\"Off\""), std::string::npos);
    const auto back = Json::Deserialize<Sample>(text);
    EXPECT_EQ(back.count, -4);
    EXPECT_EQ(back.mode, Mode::Off);
    ASSERT_EQ(back.list.size(), 1u);
    EXPECT_EQ(back.list[0].offset, Engine::Vector3(0, 1, 0));
}

// Mixes block and inline maps, both of which must lead to the same nested members. Keys that are
// not named, such as ad.incentivized and audio.music, keep the defaults of Settings.
TEST(Yaml, ReadsKeysAsMemberNames) {
    const auto s = Yaml::Deserialize<Managers::Settings>(R"(
ad:
  interstitial: {display: Display}
  banner: {display: OnMenuState}
data: {index: com.example.game}
audio:
  sound: {isEnableByDefault: false}
services:
  leaderboards: [best, total]
)",
                                                         "Settings/settings");
    EXPECT_EQ(s.ad.interstitial.display, Managers::Settings::Display::Display);
    EXPECT_EQ(s.ad.incentivized.display, Managers::Settings::Display::None);
    EXPECT_EQ(s.ad.banner.display, Managers::Settings::BannerDisplay::OnMenuState);
    EXPECT_EQ(s.data.index, "com.example.game");
    EXPECT_FALSE(s.audio.sound.isEnableByDefault);
    EXPECT_TRUE(s.audio.music.isEnableByDefault);
    EXPECT_EQ(s.services.leaderboards, (std::vector<std::string>{"best", "total"}));
}

TEST(Yaml, StrictRuleNamesFileAndKey) {
    struct Case {
        const char* text;
        const char* field;  // empty: the text itself is bad
    };
    // No mode is passed, so unknown keys are refused by default. The path gives the dotted keys
    // and, for a list, the index counted from zero: the nested [b] is products[1]. The field stays
    // empty when the text can't be parsed or when a key is itself a list and so has no name to
    // report.
    const Case cases[] = {
        {"ad:\n  intersitial: {display: None}\n", "ad.intersitial"},
        {"extra: 1\n", "extra"},
        {"audio:\n  music: {isEnableByDefault: maybe}\n", "audio.music.isEnableByDefault"},
        {"ad:\n  banner: {display: Sometimes}\n", "ad.banner.display"},
        {"services:\n  leaderboards: {a: 1}\n", "services.leaderboards"},
        {"purchases:\n  products: [a, [b]]\n", "purchases.products[1]"},
        {"ad: [unclosed\n", ""},
        {"ad:\n  banner: {display: 9}\n", "ad.banner.display"},  // a number no value has
        {"[a]: 1\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            Yaml::Deserialize<Managers::Settings>(c.text, "Settings/settings");
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            EXPECT_EQ(e.File(), "Settings/settings");
            EXPECT_EQ(e.FieldName(), c.field);
            // The file is also part of the message, so a plain log of what() is enough to find it.
            EXPECT_NE(std::string(e.what()).find("Settings/settings"), std::string::npos);
        }
    }
}

TEST(Yaml, SerializeRoundTripsRecordsAndLists) {
    Managers::Settings s;
    s.ad.banner.display = Managers::Settings::BannerDisplay::OnFinishState;
    s.purchases.products = {"coins.small", "no ads"};
    const auto back = Yaml::Deserialize<Managers::Settings>(Yaml::Serialize(s));
    EXPECT_EQ(back.ad.banner.display, Managers::Settings::BannerDisplay::OnFinishState);
    EXPECT_EQ(back.purchases.products, s.purchases.products);

    // A list can be the root of a document too, without a record around it.
    const std::vector<int32_t> cars{0, 3, 5};
    EXPECT_EQ(Yaml::Deserialize<std::vector<int32_t>>(Yaml::Serialize(cars)), cars);
}

TEST(Yaml, NumbersMustBeFiniteAndFitTheirField) {
    struct Case {
        const char* text;
        const char* field;
    };
    // YAML has its own spellings for not-a-number and infinity, and both are refused, as are 1e39,
    // beyond the largest float of about 3.4e38, and 3000000000, beyond int32. A vector written as
    // a list is reported as inner.offset, while the map form can name the component,
    // inner.offset.y. A key that is a list has no name, so its path stops at the vector.
    const Case cases[] = {
        {"speed: .nan\n", "speed"},
        {"speed: -.inf\n", "speed"},
        {"speed: 1e39\n", "speed"},  // beyond a float
        {"count: 3000000000\n", "count"},
        {"inner: {offset: [1, .inf, 0]}\n", "inner.offset"},
        {"inner: {offset: {y: .nan}}\n", "inner.offset.y"},
        {"inner: {offset: {[y]: 1}}\n", "inner.offset"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            Yaml::Deserialize<Sample>(c.text, "Settings/sample");
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            EXPECT_EQ(e.File(), "Settings/sample");
            EXPECT_EQ(e.FieldName(), c.field);
        }
    }
    // An ordinary negative number with an exponent still passes, read without giving a source
    // name.
    EXPECT_FLOAT_EQ(Yaml::Deserialize<Sample>("speed: -2.5e3\n").speed, -2500.0f);
}
