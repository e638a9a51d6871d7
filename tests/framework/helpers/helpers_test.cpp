/*
 * Checks the small helpers: clock arithmetic, shuffling and query strings, build information,
 * picture conversion, and the wrappers around materials and particle systems. Much of what they
 * use is global (the clock, the random state, the resource root, the preferences), so a test sets
 * up what it needs before calling the helper. Tests that touch files work in a TempFolder and
 * point the resources or preferences at it. Expected failures are checked by exception type and,
 * where callers see it, by the exact message or the file and field named.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "engine/core/random.h"
#include "engine/prefs/prefs.h"
#include "engine/resources/resources.h"
#include "framework/helpers/build.h"
#include "framework/helpers/converter.h"
#include "framework/helpers/data_error.h"
#include "framework/helpers/extensions.h"
#include "framework/helpers/times.h"
#include "framework/managers/storage_manager.h"

using namespace Tolvar;
namespace fs = std::filesystem;

namespace {

// A scratch folder that lives as long as the object. Its name holds the process id, so test
// processes running side by side don't meet, but two objects alive in one process would share the
// folder and the second would empty it. The constructor clears whatever an earlier process with
// the same id left behind.
class TempFolder {
public:
    TempFolder() : path(fs::temp_directory_path() / ("tolvar-helpers-" + std::to_string(::getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder() { fs::remove_all(path); }
    // Creates the parent folders first, since opening a stream doesn't. The stream is a temporary,
    // so the file is closed and complete when the statement ends; binary mode keeps the bytes
    // exactly as given.
    void Write(const std::string& relative, const std::string& text) const {
        fs::create_directories((path / relative).parent_path());
        std::ofstream(path / relative, std::ios::binary) << text;
    }
    fs::path path;
};

}  // namespace

// The pairs sit around the step from 9 to 10, where the leading zero stops.
TEST(Times, DecorateAndUnits) {
    const std::pair<int, const char*> cases[] = {{0, "00"}, {7, "07"}, {9, "09"}, {10, "10"}, {12, "12"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(Times::Decorate(value), text);
    EXPECT_EQ(Times::Minutes(2), 120);
    EXPECT_EQ(Times::Hours(2), 7200);
    EXPECT_EQ(Times::Days(1), 86400);
}

// With the clock held at 1,000,000 s, units are whole and rounded down: 1,000,000 / 60 gives
// 16,666 minutes and 1,000,000 / 86,400 gives 11 days. The elapsed checks include the limit
// itself, so exactly 10 s counts as 10 s elapsed and 9 s does not; 86,399 s is one second short of
// a day.
TEST(Times, ElapsedAndLeftAgainstAFixedClock) {
    Times::SetNowForTests(1'000'000'123);  // 1,000,000.123 s
    EXPECT_EQ(Times::NowSeconds(), 1'000'000);
    EXPECT_EQ(Times::NowMinutes(), 16'666);
    EXPECT_EQ(Times::NowDays(), 11);
    EXPECT_TRUE(Times::IsSecondsElapsedSince(1'000'000 - 10, 10));
    EXPECT_FALSE(Times::IsSecondsElapsedSince(1'000'000 - 9, 10));
    EXPECT_TRUE(Times::IsMinutesElapsedSince(1'000'000 - 120, 2));
    EXPECT_FALSE(Times::IsDaysElapsedSince(1'000'000 - 86399, 1));
    EXPECT_TRUE(Times::IsMillisecondsElapsedSince(1'000'000'000, 123));
    // 2 h 3 min 4 s ahead.
    const int32_t target = 1'000'000 + 2 * 3600 + 3 * 60 + 4;
    // The three calls return parts of one remaining time, not totals: 7,384 s is 2 hours, then 184
    // s is 3 minutes, then 4 seconds. The clock's extra 123 ms don't reduce the seconds to 3.
    EXPECT_EQ(Times::HoursLeft(target), 2);
    EXPECT_EQ(Times::MinutesLeft(target), 3);
    EXPECT_EQ(Times::SecondsLeft(target), 4);
}

// The clock counts seconds since 1970 shifted by the zone's offset, so at two hours ahead of UTC
// it reads 7,200 more than std::time. The tolerance of 2 s covers the time that passes between the
// two readings.
TEST(Times, DeviceClockIsLocalTimeSince1970) {
    const std::time_t utc = std::time(nullptr);
    std::tm local{};
    localtime_r(&utc, &local);
    const int64_t expected = static_cast<int64_t>(utc) + local.tm_gmtoff;
    EXPECT_NEAR(static_cast<double>(Times::NowSeconds()), static_cast<double>(expected), 2.0);
    EXPECT_EQ(Times::NowMilliseconds() / 1000 / 86400, Times::NowDays());
}

// The explicit string_view selects the overload that looks up a stored time by key. The clock
// stands at 5 s, so a missing key, read as 0, gives 5 s elapsed; once 4 is stored only 1 s has
// elapsed, enough for a limit of 1 but not for 2.
TEST(Times, StoredKeyNeverWrittenComparesAgainstZero) {
    const TempFolder folder;
    Engine::Prefs::Open((folder.path / "prefs.sqlite").string());
    Times::SetNowForTests(5'000);
    EXPECT_TRUE(Times::IsSecondsElapsedSince(std::string_view("rewards.time"), 1));
    EXPECT_TRUE(Times::IsHoursElapsedSince(std::string_view("never.stored"), 0));
    Managers::StorageManager::SetInt("rewards.time", 4);
    EXPECT_TRUE(Times::IsSecondsElapsedSince(std::string_view("rewards.time"), 1));
    EXPECT_FALSE(Times::IsSecondsElapsedSince(std::string_view("rewards.time"), 2));
    // Done before the folder is deleted at the end of the scope, because the open database lies
    // inside it.
    Engine::Prefs::Reset();
}

// Shuffle leaves no element in its place, which is stricter than a random order. Two elements
// therefore have just one possible result, and in the list of five each value equals its starting
// index, so five[i] must differ from i.
TEST(Extensions, ShuffleMovesEveryElement) {
    Engine::Random::InitState(17);
    for (int round = 0; round < 50; ++round) {
        std::vector<int> pair{1, 2};
        Shuffle(pair);
        EXPECT_EQ(pair, (std::vector<int>{2, 1}));
        std::vector<int> five{0, 1, 2, 3, 4};
        Shuffle(five);
        for (int i = 0; i < 5; ++i) EXPECT_NE(five[i], i);
    }
}

TEST(Extensions, RandomElementAndShuffledCopy) {
    Engine::Random::InitState(3);
    std::vector<int> empty;
    EXPECT_THROW(RandomElement(empty), std::out_of_range);
    std::vector<int> items{4, 5, 6};
    bool seen[3] = {};
    // Subtracting 4 turns the values 4 to 6 into the indices 0 to 2; 200 draws from a fixed seed
    // give each of them ample chance to appear.
    for (int i = 0; i < 200; ++i) seen[RandomElement(items) - 4] = true;
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
    // Sorting the copy and comparing it with the source, which was already sorted, shows that no
    // element was lost or doubled and that the source kept its order.
    auto shuffled = Shuffled(items);
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, items);
}

TEST(Extensions, QueryStringEncodesKeysAndValues) {
    struct Case {
        NameValueCollection collection;
        const char* expected;
    };
    // An empty collection still gives the "?", and a key with several values is repeated for each
    // one. Keys are encoded as well as values, otherwise "k&x=1" would read as two parameters.
    // Encoding works on UTF-8 bytes, so one accented letter becomes %C3%A9, while letters, digits
    // and - _ . ~ pass through.
    const Case cases[] = {
        {{}, "?"},
        {{{"level", {"3"}}, {"car", {"7"}}}, "?level=3&car=7"},
        {{{"tag", {"a", "b"}}}, "?tag=a&tag=b"},
        {{{"q", {"a b&c=d#e?f"}}}, "?q=a%20b%26c%3Dd%23e%3Ff"},
        {{{"k&x=1", {"v"}}}, "?k%26x%3D1=v"},
        {{{"name", {"\xC3\xA9/+%"}}}, "?name=%C3%A9%2F%2B%25"},
        {{{"safe", {"A-z_0.9~"}}}, "?safe=A-z_0.9~"},
    };
    for (const Case& c : cases) EXPECT_EQ(ToQueryString(c.collection), c.expected);
}

TEST(Build, InfoFromFileOrAFailureWithoutIt) {
    const TempFolder folder;
    Engine::Resources::SetRoot(folder.path.string());
    try {
        Build::GetInfo();
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Build info is only available when you build with Tolvar Continues Integration.");
    }
    // After the failed GetInfo, asking whether there is information answers false and doesn't
    // throw.
    EXPECT_FALSE(Build::HasInfo());

    // Drops the remembered result so that the next call looks for the file again; the rescan below
    // lets the resources find a file written after the root was set.
    Build::ResetForTests();
    folder.Write("Settings/build.yaml", "id: 4\nnumber: 120\nversion: 1.2.0\ncommit: abc123\nbranch: main\n");
    Engine::Resources::Rescan();
    const auto& info = Build::GetInfo();
    EXPECT_EQ(info.id, 4);
    EXPECT_EQ(info.number, 120);
    EXPECT_EQ(info.version, "1.2.0");
    EXPECT_EQ(info.commit, "abc123");
    EXPECT_EQ(info.branch, "main");

    Build::ResetForTests();
    folder.Write("Settings/build.yaml", "id: 4\nbuildId: 5\n");
    Engine::Resources::SetRoot(folder.path.string());
    try {
        Build::Initialize();
        ADD_FAILURE();
    } catch (const DataError& e) {
        // An unknown key is an error here, and the file is named by its resource path, without
        // root or extension.
        EXPECT_EQ(e.File(), "Settings/build");
        EXPECT_EQ(e.FieldName(), "buildId");
    }
}

TEST(Converter, TextureToPngBytes) {
    Engine::Texture texture;
    texture.Resize(2, 2);
    texture.SetPixel(0, 0, Engine::Color(1, 0, 0, 1));
    const auto bytes = Converter::ConvertTexture2D2Bitmap(texture);
    // A PNG starts with a signature of eight bytes whose second to fourth are the letters PNG. The
    // size is asserted first so the indexing below stays in range.
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes[1], 'P');
    EXPECT_EQ(bytes[2], 'N');
    EXPECT_EQ(bytes[3], 'G');

    // The resource exists but is text, so the failure comes from its kind and not from a missing
    // file.
    const TempFolder folder;
    folder.Write("Misc/note.txt", "not a picture");
    Engine::Resources::SetRoot(folder.path.string());
    try {
        Converter::ConvertTexture2Bitmap("Misc/note");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Converter can process only <b>RenderTexture</b> or <b>Texture2D</b>.");
    }
}

#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_texture.h"

// No GL context is created here, and the conversion must still return a texture with the target's
// own width and height that can be encoded.
TEST(Converter, RenderTextureWithoutGlGivesABlankPictureOfItsSize) {
    Engine::RenderTexture target(6, 3);
    const auto texture = Converter::ConvertRenderTexture2Texture2D(target);
    EXPECT_EQ(texture->width, 6);
    EXPECT_EQ(texture->height, 3);
    EXPECT_GT(Converter::ConvertRenderTexture2Bitmap(target).size(), 8u);
}

TEST(Extensions, MaterialColourAndParticleHelpers) {
    Engine::Material material;
    Material_Color::SetColor(material, Engine::Color(0.2f, 0.4f, 0.6f, 0.1f));
    const Engine::Color c = material.GetColor("_BaseColor");
    EXPECT_FLOAT_EQ(c.g, 0.4f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);  // the colour's alpha is ignored

    Engine::ParticleSystem particles;
    ParticleSystem_Emission::SetEmission(particles, false);
    EXPECT_FALSE(ParticleSystem_Emission::GetEmission(particles));
    ParticleSystem_Emission::SetEmissionRate(particles, 25);
    EXPECT_FLOAT_EQ(particles.rateOverTime, 25.0f);
    Engine::Mesh mesh;
    // Box is set first so that the Mesh shape seen afterwards can only come from SetShapeMesh,
    // which changes the shape as well as storing the pointer.
    ParticleSystem_Shape::SetShapeType(particles, Engine::ParticleShape::Box);
    ParticleSystem_Shape::SetShapeMesh(particles, &mesh);
    EXPECT_EQ(particles.shape, Engine::ParticleShape::Mesh);
    EXPECT_EQ(particles.shapeMesh, &mesh);
}
