/*
 * Turns WAV or Ogg Vorbis bytes into clips of interleaved 16-bit samples, gives those samples to
 * OpenAL when a buffer is first asked for, and writes clips back out as WAV. A file is read whole,
 * its first four bytes choose the decoder, and the decoder either returns a complete clip or
 * throws a ResourceError that carries the file name. The OpenAL buffer is kept together with the
 * device epoch it was made in, so an id from an earlier device is neither played nor deleted.
 */
#include "engine/audio/audio_clip.h"

#include <AL/al.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/audio/audio_device.h"
#include "engine/resources/resource_error.h"

namespace Engine {
namespace {

// Reads little-endian bytes one at a time, so host byte order and alignment don't matter: 44 AC 00
// 00 gives 44100. The top byte is made unsigned first because shifting a value of 0x80 or more by
// 24 would not fit in an int.
uint32_t Read32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Walks the chunks in file order, skips the kinds it doesn't use and returns at the first data
// chunk. The fmt chunk must come before it, as it says how to read the samples.
std::unique_ptr<AudioClip> DecodeWav(std::span<const uint8_t> bytes, const std::string& fileName) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        throw ResourceError(fileName, "not a RIFF/WAVE file");
    int channels = 0, rate = 0, bits = 0;
    bool haveFormat = false;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + pos;
        const uint32_t size = Read32(chunk + 4);
        // The loop condition has made sure that pos + 8 fits, so the subtraction can't wrap. Past
        // this test the whole body can be read.
        if (size > bytes.size() - pos - 8) {
            throw ResourceError(fileName, std::string("chunk '") + std::string(reinterpret_cast<const char*>(chunk), 4) +
                                              "' is truncated");
        }
        const uint8_t* body = chunk + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) throw ResourceError(fileName, "fmt chunk: too short");
            const int format = Read16(body);
            channels = Read16(body + 2);
            rate = static_cast<int>(Read32(body + 4));
            bits = Read16(body + 14);
            if (format != 1) throw ResourceError(fileName, "fmt chunk: format " + std::to_string(format) + " (only PCM 1)");
            if (channels != 1 && channels != 2)
                throw ResourceError(fileName, "fmt chunk: " + std::to_string(channels) + " channels (1 or 2)");
            if (bits != 8 && bits != 16)
                throw ResourceError(fileName, "fmt chunk: " + std::to_string(bits) + " bits per sample (8 or 16)");
            if (rate <= 0) throw ResourceError(fileName, "fmt chunk: sample rate 0");
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) throw ResourceError(fileName, "data chunk before the fmt chunk");
            std::vector<int16_t> samples;
            if (bits == 8) {
                samples.resize(size);
                // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -32768, 128
                // becomes 0 and 255 becomes 32512.
                for (uint32_t i = 0; i < size; ++i) samples[i] = static_cast<int16_t>((body[i] - 128) << 8);
            } else {
                // An odd last byte is dropped by the division.
                samples.resize(size / 2);
                for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(Read16(body + i * 2));
            }
            // Cuts an incomplete last frame: 7 stereo samples become 6. The fmt checks leave
            // channels at 1 or 2, so the division is sound.
            samples.resize(samples.size() / channels * channels);
            auto clip = std::make_unique<AudioClip>(rate, channels, std::move(samples));
            return clip;
        }
        // RIFF pads chunks to an even length and does not count the pad byte in the size: a body
        // of 5 bytes moves pos on by 14.
        pos += 8 + size + (size & 1);
    }
    throw ResourceError(fileName, haveFormat ? "no data chunk" : "no fmt chunk");
}

// Stands in for a file when vorbisfile reads from memory. pos never passes the end, as OggRead
// clamps and OggSeek refuses; the subtraction in OggRead relies on this.
struct MemoryReader {
    std::span<const uint8_t> bytes;
    size_t pos = 0;
};

// Follows fread: it returns whole items rather than bytes, and 0 at the end of the data.
size_t OggRead(void* out, size_t size, size_t count, void* source) {
    auto* r = static_cast<MemoryReader*>(source);
    const size_t want = size * count;
    const size_t n = std::min(want, r->bytes.size() - r->pos);
    std::memcpy(out, r->bytes.data() + r->pos, n);
    r->pos += n;
    return size ? n / size : 0;
}
// Follows fseek: 0 on success, or -1 with the position unchanged when the target is outside the
// data. Seeking exactly to the end is allowed.
int OggSeek(void* source, ogg_int64_t offset, int whence) {
    auto* r = static_cast<MemoryReader*>(source);
    ogg_int64_t base = whence == SEEK_SET ? 0 : (whence == SEEK_CUR ? static_cast<ogg_int64_t>(r->pos) : static_cast<ogg_int64_t>(r->bytes.size()));
    const ogg_int64_t to = base + offset;
    if (to < 0 || to > static_cast<ogg_int64_t>(r->bytes.size())) return -1;
    r->pos = static_cast<size_t>(to);
    return 0;
}
long OggTell(void* source) { return static_cast<long>(static_cast<MemoryReader*>(source)->pos); }

std::unique_ptr<AudioClip> DecodeOgg(std::span<const uint8_t> bytes, const std::string& fileName) {
    MemoryReader reader{bytes, 0};
    OggVorbis_File file;
    // There is no close callback because the bytes belong to the caller. The reader must outlive
    // the open file, which keeps a pointer to it.
    const ov_callbacks callbacks{&OggRead, &OggSeek, nullptr, &OggTell};
    const int opened = ov_open_callbacks(&reader, &file, nullptr, 0, callbacks);
    if (opened != 0) throw ResourceError(fileName, "not a readable Ogg Vorbis stream (error " + std::to_string(opened) + ")");
    const vorbis_info* info = ov_info(&file, -1);
    const int channels = info ? info->channels : 0;
    const int rate = info ? static_cast<int>(info->rate) : 0;
    // From here the stream is open, so ov_clear must come before each throw and before the normal
    // return.
    if (channels != 1 && channels != 2) {
        ov_clear(&file);
        throw ResourceError(fileName, "Ogg stream: " + std::to_string(channels) + " channels (1 or 2)");
    }
    std::vector<int16_t> samples;
    const ogg_int64_t total = ov_pcm_total(&file, -1);
    // Only a hint to save reallocations: the total can be negative on failure, and the loop below
    // takes whatever length it really gets.
    if (total > 0) samples.reserve(static_cast<size_t>(total) * channels);
    char block[8192];
    int section = 0;
    for (;;) {
        // Asks for little-endian, two-byte, signed samples, which the memcpy below takes as they
        // are on a little-endian host. A call may return less than a full block; 0 is the end and
        // a negative value an error.
        const long got = ov_read(&file, block, sizeof block, 0, 2, 1, &section);
        if (got == 0) break;
        if (got < 0) {
            ov_clear(&file);
            throw ResourceError(fileName, "Ogg stream: corrupt data (error " + std::to_string(got) + ")");
        }
        // got counts bytes: 4096 bytes are 2048 samples, or 1024 stereo frames.
        const size_t count = static_cast<size_t>(got) / 2;
        const size_t at = samples.size();
        samples.resize(at + count);
        std::memcpy(samples.data() + at, block, count * 2);
    }
    ov_clear(&file);
    samples.resize(samples.size() / channels * channels);
    return std::make_unique<AudioClip>(rate, channels, std::move(samples));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

}  // namespace

AudioClip::AudioClip(int frequency_, int channels_, std::vector<int16_t> samples_)
    : frequency(frequency_), channels(channels_), samples(std::move(samples_)) {}

// Deletes the buffer only while the device that made it is still open. After a reopen the same id
// could belong to another clip.
AudioClip::~AudioClip() {
    if (buffer && bufferEpoch == AudioDevice::Epoch() && AudioDevice::IsOpen()) {
        const ALuint id = buffer;
        alDeleteBuffers(1, &id);
    }
}

// Uploads on the first call and returns the kept id until the epoch changes. It returns 0 with no
// open device, no samples or a failed alGenBuffers; nothing is stored then, so a later call tries
// again.
unsigned AudioClip::DeviceBuffer() const {
    if (!AudioDevice::IsOpen() || samples.empty()) return 0;
    if (buffer && bufferEpoch == AudioDevice::Epoch()) return buffer;
    ALuint id = 0;
    // Clears any error left by earlier calls, so the check below sees only that of alGenBuffers.
    alGetError();
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR) return 0;
    alBufferData(id, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(int16_t)), frequency);
    buffer = id;
    bufferEpoch = AudioDevice::Epoch();
    return buffer;
}

// Chooses by content, not by file extension. The size tests keep memcmp within short or empty
// input.
std::unique_ptr<AudioClip> DecodeAudioClip(std::span<const uint8_t> bytes, const std::string& fileName) {
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return DecodeOgg(bytes, fileName);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) return DecodeWav(bytes, fileName);
    throw ResourceError(fileName, "not a WAV or Ogg Vorbis file");
}

std::unique_ptr<AudioClip> LoadAudioClipFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ResourceError(path, "cannot be opened");
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The path doubles as the name in error messages.
    auto clip = DecodeAudioClip(bytes, path);
    clip->SetPath(path);
    return clip;
}

// Writes the plain 44-byte header, 12 for RIFF, 24 for fmt and 8 for the data heading, followed by
// the samples. DecodeWav reads the result back.
std::vector<uint8_t> EncodeWav(const AudioClip& clip) {
    const uint32_t dataBytes = static_cast<uint32_t>(clip.Samples().size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes, hence 36 and not 44.
    Put32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, static_cast<uint16_t>(clip.Channels()));
    Put32(out, static_cast<uint32_t>(clip.Frequency()));
    // Bytes per second: 44100 Hz in stereo gives 176400. The next field is the size of one frame,
    // 4 bytes in stereo.
    Put32(out, static_cast<uint32_t>(clip.Frequency() * clip.Channels() * 2));
    Put16(out, static_cast<uint16_t>(clip.Channels() * 2));
    Put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, dataBytes);
    for (int16_t s : clip.Samples()) Put16(out, static_cast<uint16_t>(s));
    return out;
}

}  // namespace Engine
