/*
 * Makes sound as mono float samples and packs it into WAV or Ogg Vorbis bytes in memory. The
 * waveform functions take a phase in cycles and keep no state, while a Biquad carries its own
 * history from one sample to the next. Normalize and FadeEnds change a finished buffer in place;
 * the two encoders only read it and hand back byte vectors, leaving the writing of files to the
 * caller.
 */
#include "tools/content/audio_synth.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace Tolvar::Tools {

namespace {
constexpr double kTau = 6.283185307179586;
}

float Sine(double phase) {
    return static_cast<float>(std::sin(kTau * phase));
}
// A cycle starts at its lowest point: phase 0 gives -1, 0.25 gives 0, 0.5 gives 1 and 0.75 gives 0
// again. Subtracting the floor brings negative phases into 0..1 as well.
float Triangle(double phase) {
    const double f = phase - std::floor(phase);
    return static_cast<float>(f < 0.5 ? 4 * f - 1 : 3 - 4 * f);
}
float Square(double phase, float duty) {
    return (phase - std::floor(phase)) < duty ? 1.0f : -1.0f;
}
float Saw(double phase) {
    return static_cast<float>(2 * (phase - std::floor(phase)) - 1);
}

// Changes only the coefficients and leaves the sample history alone, so a sweep can call Set
// between two Process calls without restarting the filter. The cutoff is held to 10..19845 Hz
// (0.45 of the rate), which stays below half the sample rate.
void Biquad::Set(Type type, float cutoff, float q) {
    const double w = kTau * std::clamp(cutoff, 10.0f, kSampleRate * 0.45f) / kSampleRate;
    const double cw = std::cos(w), alpha = std::sin(w) / (2 * std::max(q, 0.05f));
    double nb0, nb1, nb2;
    switch (type) {
        case Type::LowPass:
            nb0 = (1 - cw) / 2, nb1 = 1 - cw, nb2 = (1 - cw) / 2;
            break;
        case Type::HighPass:
            nb0 = (1 + cw) / 2, nb1 = -(1 + cw), nb2 = (1 + cw) / 2;
            break;
        default:
            nb0 = alpha, nb1 = 0, nb2 = -alpha;
            break;
    }
    const double a0 = 1 + alpha;
    b0 = static_cast<float>(nb0 / a0), b1 = static_cast<float>(nb1 / a0), b2 = static_cast<float>(nb2 / a0);
    a1 = static_cast<float>(-2 * cw / a0), a2 = static_cast<float>((1 - alpha) / a0);
}

float Biquad::Process(float x) {
    const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    return y;
}

float AttackDecay(double t, double attack, double decay) {
    if (t < 0)
        return 0;
    // With an attack of 0 this test never passes, so nothing is divided by zero and the envelope
    // starts at 1.
    if (t < attack)
        return static_cast<float>(t / attack);
    return static_cast<float>(std::exp(-(t - attack) / decay));
}

// Counts semitones up from C and turns them into a MIDI number, where A4 is 69 and 440 Hz. Bb3 is
// 11 - 1 = 10, then 12 * 4 + 10 = 58, about 233.1 Hz. On failure hz keeps its old value.
bool NoteFrequency(const std::string& note, double& hz) {
    static const int semis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (note.size() < 2 || note[0] < 'A' || note[0] > 'G')
        return false;
    int semitone = semis[note[0] - 'A'];
    size_t i = 1;
    if (note[i] == '#')
        semitone++, i++;
    else if (note[i] == 'b')
        semitone--, i++;
    // The octave digit must be the last character. For "C#" i is already 2, so the length test
    // fails before note[i] is looked at.
    if (i + 1 != note.size() || note[i] < '0' || note[i] > '8')
        return false;
    const int midi = 12 * (note[i] - '0' + 1) + semitone;
    hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    return true;
}

void Normalize(Samples& s, float peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    if (m > 1e-9f)
        for (float& v : s) v *= peak / m;
}

void FadeEnds(Samples& s, double seconds) {
    // At most half the buffer fades from each side, so the two ramps never overlap. With n at 0
    // the loop does not run and nothing is divided.
    const size_t n = std::min(s.size() / 2, static_cast<size_t>(seconds * kSampleRate));
    for (size_t i = 0; i < n; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(n);
        s[i] *= k;
        s[s.size() - 1 - i] *= k;
    }
}

namespace {
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v)), out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v)), Put16(out, static_cast<uint16_t>(v >> 16));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}
}  // namespace

std::vector<uint8_t> EncodeWav(const Samples& s) {
    std::vector<uint8_t> out;
    const uint32_t dataBytes = static_cast<uint32_t>(s.size() * 2);
    PutTag(out, "RIFF");
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, kSampleRate);
    Put32(out, kSampleRate * 2);
    Put16(out, 2);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (float v : s) {
        // Clamping first holds an over-loud sample at full scale; without it the cast to 16 bits
        // would wrap round.
        const long q = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
        Put16(out, static_cast<uint16_t>(static_cast<int16_t>(q)));
    }
    return out;
}

std::vector<uint8_t> EncodeOgg(const Samples& s, float quality) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, kSampleRate, quality) != 0) {
        vorbis_info_clear(&vi);
        throw std::runtime_error("the Vorbis encoder refused its settings");
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x546f6c76);
    std::vector<uint8_t> out;
    ogg_page page;
    auto writePage = [&] {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    while (ogg_stream_flush(&os, &page)) writePage();

    const size_t chunk = 4096;
    size_t pos = 0;
    bool done = false;
    while (!done) {
        // Once the samples run out n is 0, and writing 0 samples tells the encoder that the stream
        // ends. Empty input gets there on the first pass.
        const size_t n = std::min(chunk, s.size() - pos);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            std::memcpy(buffer[0], s.data() + pos, n * sizeof(float));
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            pos += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page)) {
                    writePage();
                    if (ogg_page_eos(&page))
                        done = true;
                }
            }
        }
        // Whatever still waits in the stream goes out here, and the loop ends even if no page
        // carried the end mark.
        if (n == 0 && !done) {
            while (ogg_stream_flush(&os, &page)) writePage();
            done = true;
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

}  // namespace Tolvar::Tools
