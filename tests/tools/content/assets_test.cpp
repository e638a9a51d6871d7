// Sprites, sounds, schemes and materials: each reads back as the game's loaders expect.
#include <gtest/gtest.h>
#include <set>
#include <vorbis/vorbisfile.h>

#include <nlohmann/json.hpp>

#include "engine/core/texture.h"
#include "engine/resources/image_codec.h"
#include "test_support.h"
#ifdef TOLVAR_HAVE_RENDER
#include "engine/render/material.h"
#endif

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

TEST(ContentSprites, EveryPngHasASidecarThatFitsIt) {
    const auto pngs = ContentTest::FilesWithSuffix(ContentTest::BuiltResources() / "Sprites", ".png");
    // A minimum count, so that an empty or misplaced folder cannot pass by giving the loop nothing
    // to check.
    ASSERT_GE(pngs.size(), 20u);
    for (const fs::path& png : pngs) {
        SCOPED_TRACE(png.filename().string());
        Engine::Texture texture;
        Engine::DecodeImage(ContentTest::ReadBytes(png), png.string(), texture);
        ASSERT_GT(texture.width, 0);
        fs::path sidecar = png;
        // Only the last extension is swapped, so a.png is paired with a.sprite.json in the same
        // folder.
        sidecar.replace_extension(".sprite.json");
        const json meta = json::parse(ContentTest::ReadText(sidecar));
        // The sizes are asserted first because the border is indexed up to 3 below.
        ASSERT_EQ(meta.at("pivot").size(), 2u);
        ASSERT_EQ(meta.at("border").size(), 4u);
        EXPECT_GT(meta.at("pixelsPerUnit").get<float>(), 0);
        const auto& b = meta.at("border");  // left, bottom, right, top
        // Opposite borders may meet but not overlap: in a sprite 64 wide, 32 + 32 fits and 40 + 30
        // does not.
        EXPECT_LE(b[0].get<float>() + b[2].get<float>(), texture.width);
        EXPECT_LE(b[1].get<float>() + b[3].get<float>(), texture.height);
        // Transparent corners, a solid middle, and soft pixels along the outlines.
        EXPECT_LT(texture.GetPixel(0, 0).a, 0.05f);
        EXPECT_GT(texture.GetPixel(texture.width / 2, texture.height / 2).a, 0.5f);
        // Counts pixels that are neither clear nor solid. An outline without smoothing has almost
        // none, while a sprite 64 wide needs at least 17.
        int partial = 0;
        for (int y = 0; y < texture.height; ++y)
            for (int x = 0; x < texture.width; ++x) {
                const float a = texture.GetPixel(x, y).a;
                partial += a > 0.1f && a < 0.9f;
            }
        EXPECT_GT(partial, texture.width / 4) << "hard, aliased edges";
    }
}

// The header fields the tests compare, and the sound data as signed 16-bit values.
struct Wav {
    int channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;
};

// Reads by fixed offsets, which holds only for the plain 44-byte header with the data chunk
// straight after the format chunk. Mismatches are reported as test failures, but reading goes on
// and the values are still returned.
Wav ReadWav(const fs::path& p) {
    const auto b = ContentTest::ReadBytes(p);
    // WAV numbers are little-endian: the bytes 44 AC in hex read as AC44, which is 44100.
    auto u16 = [&](size_t o) { return b[o] | (b[o + 1] << 8); };
    auto u32 = [&](size_t o) { return static_cast<uint32_t>(u16(o) | (u16(o + 2) << 16)); };
    Wav w;
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 12), "WAVE");
    EXPECT_EQ(u16(20), 1);  // PCM
    w.channels = u16(22), w.rate = static_cast<int>(u32(24)), w.bits = u16(34);
    const uint32_t n = u32(40);
    // The data must run to the end of the file, since the loop below takes everything after the
    // header as sound; a trailing chunk would be read as noise.
    EXPECT_EQ(n + 44, b.size());
    // The cast brings back the sign, so FFFF becomes -1. The i + 1 bound skips an odd last byte.
    for (size_t i = 44; i + 1 < b.size(); i += 2) w.samples.push_back(static_cast<int16_t>(u16(i)));
    return w;
}

TEST(ContentSounds, EffectsAreMono16BitAndAudible) {
    // The looped sounds: the engine, the horn, the siren, sand under the wheels and the boost.
    const std::set<std::string> loops = {"Engine.wav", "Horn.wav", "Siren.wav", "Sand.wav", "Boost.wav"};
    const auto wavs = ContentTest::FilesWithSuffix(ContentTest::BuiltResources() / "Audio", ".wav");
    ASSERT_GE(wavs.size(), 9u);
    for (const fs::path& p : wavs) {
        SCOPED_TRACE(p.filename().string());
        const Wav w = ReadWav(p);
        EXPECT_EQ(w.channels, 1);
        EXPECT_EQ(w.rate, 44100);
        EXPECT_EQ(w.bits, 16);
        int peak = 0;
        // Widened to int before abs, as -32768 has no positive 16-bit counterpart. It gives 32768,
        // which the upper limit below rejects.
        for (int16_t s : w.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 8000);
        EXPECT_LT(peak, 32767);  // normalised below full scale, never clipped
        // Looped files skip this check, as they may start and end away from zero; their seam is
        // tested separately below.
        if (!loops.count(p.filename().string())) {
            // One-shots start and end in silence, so they never click.
            EXPECT_EQ(w.samples.front(), 0);
            EXPECT_LT(std::abs(w.samples.back()), 200);
        }
    }
    // A loop holds whole cycles (or is crossfaded into its start): its end runs into its start
    // without a jump larger than the waveform makes anywhere inside.
    for (const std::string& name : loops) {
        SCOPED_TRACE(name);
        const Wav loop = ReadWav(ContentTest::BuiltResources() / "Audio" / name);
        // The largest step between neighbouring samples sets the limit for the seam. If the
        // steepest step inside is 900, a loop ending at 500 may start at 1400 but not at 1500.
        int maxStep = 0;
        for (size_t i = 1; i < loop.samples.size(); ++i)
            maxStep = std::max(maxStep, std::abs(loop.samples[i] - loop.samples[i - 1]));
        EXPECT_LE(std::abs(loop.samples.front() - loop.samples.back()), maxStep);
    }
}

// The length is tested in seconds: 32 beats of half a second make 16, with a slack of 0.01 s, or
// 441 samples.
TEST(ContentSounds, MusicDecodesAsOneLoopOfWholeBars) {
    const fs::path p = ContentTest::BuiltResources() / "Audio/Music.ogg";
    OggVorbis_File vf;
    ASSERT_EQ(ov_fopen(p.string().c_str(), &vf), 0);
    // The info belongs to the open file, so it is read before ov_clear releases it. The -1 asks
    // for the current stream here and for the whole file in ov_time_total.
    const vorbis_info* info = ov_info(&vf, -1);
    EXPECT_EQ(info->channels, 1);
    EXPECT_EQ(info->rate, 44100);
    // 8 bars of 4 beats at 120 per minute.
    EXPECT_NEAR(ov_time_total(&vf, -1), 16.0, 0.01);
    ov_clear(&vf);
}

TEST(ContentData, SchemesCarryEveryField) {
    const auto files = ContentTest::FilesWithSuffix(ContentTest::BuiltResources() / "Schemes", ".json");
    ASSERT_GE(files.size(), 3u);
    for (const fs::path& p : files) {
        SCOPED_TRACE(p.filename().string());
        const json j = json::parse(ContentTest::ReadText(p));
        // A missing colour or channel makes at() throw, which also fails the test.
        for (const char* key :
             {"skyColor", "equatorColor", "groundColor", "directionalLightColor", "fogColor",
              "platformsColor", "treesEnvironmentColor", "rocksEnvironmentColor", "backgroundColor"})
            for (const char* c : {"r", "g", "b", "a"}) EXPECT_TRUE(j.at(key).at(c).is_number()) << key;
        EXPECT_TRUE(j.at("directionalIntensity").is_number());
        EXPECT_TRUE(j.at("lightDirection").at("y").is_number());
        // Nine colours, the intensity and the light direction make 11, so an extra or misspelt key
        // fails too.
        EXPECT_EQ(j.size(), 11u);
    }
}

#ifdef TOLVAR_HAVE_RENDER
// Built only with rendering, under the same switch as the material header it needs.
TEST(ContentData, MaterialsParseWithTheEngineReader) {
    for (const char* name : {"Road", "Tree", "Rock", "Background"}) {
        const fs::path p = ContentTest::BuiltResources() / "Materials" / (std::string(name) + ".json");
        const auto material = Engine::ParseMaterialJson(ContentTest::ReadText(p), p.string());
        ASSERT_TRUE(material) << name;
        EXPECT_EQ(material->shader, "Lit");
        EXPECT_NEAR(material->MainColor().r, 0.502f, 1e-3f);
    }
}
#endif

}  // namespace
