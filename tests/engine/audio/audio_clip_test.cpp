/*
 * Decodes sounds generated in memory and checks the rate, channel count, length and samples of the
 * resulting clip. One test goes through a real file and back through the WAV encoder, which must
 * lose nothing. The last test damages good files one field at a time and expects a ResourceError
 * carrying the file's name and the specific problem.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "audio_fixtures.h"
#include "engine/audio/audio_clip.h"
#include "engine/resources/resource_error.h"

using namespace Engine;

TEST(AudioClip, DecodesPcmWavOfEitherDepthAndLayout) {
    struct Row {
        int rate, channels, bits;
        float seconds;
    };
    // The rows cover both depths with both channel counts, at different rates and lengths, so a
    // mixed-up field shows. The first holds 22050 * 0.5 = 11025 frames.
    const Row rows[] = {{22050, 1, 16, 0.5f}, {44100, 2, 16, 0.25f}, {11025, 1, 8, 1.0f}, {8000, 2, 8, 0.75f}};
    for (const Row& r : rows) {
        const auto bytes = AudioFixtures::Wav(r.rate, r.channels, r.bits, r.seconds);
        const auto clip = DecodeAudioClip(bytes, "beep.wav");
        EXPECT_EQ(clip->Frequency(), r.rate);
        EXPECT_EQ(clip->Channels(), r.channels);
        EXPECT_NEAR(clip->Length(), r.seconds, 1e-3);
        // A sine of amplitude 0.5 in either depth comes out near half scale.
        int16_t peak = 0;
        // The tolerance covers the coarser 8-bit steps: the fixture's top byte is 191, which is 63
        // above the centre of 128, or about 16128 at 16 bits. The 16-bit peak is near 16383.
        for (int16_t s : clip->Samples()) peak = std::max<int16_t>(peak, s);
        EXPECT_NEAR(peak, 16384, 600) << r.bits;
    }
}

TEST(AudioClip, DecodesOggVorbis) {
    const auto bytes = AudioFixtures::Ogg(22050, 1, 0.5f);
    const auto clip = DecodeAudioClip(bytes, "music.ogg");
    EXPECT_EQ(clip->Frequency(), 22050);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_NEAR(clip->Length(), 0.5f, 0.01f);
    const auto stereo = DecodeAudioClip(AudioFixtures::Ogg(44100, 2, 0.2f), "stereo.ogg");
    EXPECT_EQ(stereo->Channels(), 2);
    EXPECT_NEAR(stereo->Length(), 0.2f, 0.01f);
}

TEST(AudioClip, LoadsFromAFileAndRoundTripsThroughWav) {
    const auto dir = std::filesystem::temp_directory_path() / "tolvar_audio_clip_test";
    std::filesystem::create_directories(dir);
    const auto path = (dir / "tone.wav").string();
    {
        const auto bytes = AudioFixtures::Wav(16000, 1, 16, 0.3f);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    const auto clip = LoadAudioClipFile(path);
    EXPECT_EQ(clip->Path(), path);
    // The samples are compared exactly, since 16-bit PCM written and read again involves no lossy
    // step.
    const auto again = DecodeAudioClip(EncodeWav(*clip), "again.wav");
    EXPECT_EQ(again->Samples(), clip->Samples());
    EXPECT_THROW(LoadAudioClipFile((dir / "missing.wav").string()), ResourceError);
    std::filesystem::remove_all(dir);
}

TEST(AudioClip, MalformedFilesFailNamingTheFileAndTheProblem) {
    auto wav = AudioFixtures::Wav(8000, 1, 16, 0.1f);
    // Patches a copy, so each row has one fault and the shared WAV stays intact for the next.
    auto withByte = [&](size_t at, uint8_t value) {
        auto copy = wav;
        copy[at] = value;
        return copy;
    };
    auto truncated = wav;
    // The header takes 44 bytes, so 16 of the 1600 data bytes remain while the chunk still
    // declares them all.
    truncated.resize(60);
    auto ogg = AudioFixtures::Ogg(8000, 1, 0.1f);
    // The first page has a 28-byte header, so this wipes the packet's type byte, the "vorbis" mark
    // and one version byte. The leading "OggS" survives, so the data is still recognised as Ogg.
    for (int i = 28; i < 36; ++i) ogg[i] = 0;  // the stream's identification header
    struct Row {
        std::vector<uint8_t> bytes;
        const char* problem;
    };
    // Offsets follow the fixture's fixed layout: 8 is the WAVE tag, 20 the format code, 22 the
    // channel count and 34 the bit depth. The numbers are little-endian, so changing the low byte
    // is enough.
    const Row rows[] = {
        {{'h', 'e', 'l', 'l', 'o'}, "not a WAV or Ogg Vorbis file"},
        {withByte(8, 'X'), "not a RIFF/WAVE file"},
        {withByte(20, 3), "fmt chunk: format 3"},
        {withByte(22, 6), "fmt chunk: 6 channels"},
        {withByte(34, 24), "fmt chunk: 24 bits per sample"},
        {truncated, "chunk 'data' is truncated"},
        {ogg, "not a readable Ogg Vorbis stream"},
    };
    for (const Row& r : rows) {
        try {
            DecodeAudioClip(r.bytes, "Audio/broken.wav");
            ADD_FAILURE() << "accepted: " << r.problem;
        } catch (const ResourceError& e) {
            // The Ogg row is decoded under this .wav name too, so its expected message shows that
            // the content, not the extension, picks the decoder.
            EXPECT_EQ(e.File(), "Audio/broken.wav");
            EXPECT_NE(std::string(e.what()).find(r.problem), std::string::npos) << e.what();
        }
    }
}
