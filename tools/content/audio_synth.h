#pragma once
// Sound synthesis in mono float samples at 44.1 kHz, and the WAV / Ogg Vorbis encoders.
#include <cstdint>
#include <string>
#include <vector>

namespace Tolvar::Tools {

constexpr int kSampleRate = 44100;
using Samples = std::vector<float>;

// Waveforms of a phase in cycles.
float Sine(double phase);
float Triangle(double phase);
float Square(double phase, float duty = 0.5f);
float Saw(double phase);

// Two-pole resonant filter (RBJ cookbook), applied sample by sample so the cutoff may move.
class Biquad {
public:
    enum class Type { LowPass, HighPass, BandPass };
    void Set(Type type, float cutoffHz, float q);
    float Process(float x);

private:
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// Attack-decay envelope: linear rise over `attack` seconds, then exponential fall with `decay`
// seconds per e-fold.
float AttackDecay(double t, double attack, double decay);

// "C4", "F#5", "Bb3" -> Hz; returns false for anything else.
bool NoteFrequency(const std::string& note, double& hz);

// Scales so the loudest sample reaches `peak` (0..1).
void Normalize(Samples& s, float peak);
// Fades the first and last `seconds` to silence so one-shots never click.
void FadeEnds(Samples& s, double seconds);

std::vector<uint8_t> EncodeWav(const Samples& s);
// Variable bit rate at `quality` (-0.1..1); a fixed stream serial keeps the bytes reproducible.
std::vector<uint8_t> EncodeOgg(const Samples& s, float quality);

}  // namespace Tolvar::Tools
