/*
 * Computes sound effects and music as sample buffers from oscillators, filters and seeded noise.
 * SynthesizeEffect checks the fields common to the kinds and hands over to one function per kind,
 * while SynthesizeMusic adds chords, bass, drums and melody into one buffer whose end wraps round
 * to its start. One random generator is passed along by reference, so the order of the draws is
 * part of the result. Sounds meant to loop close either by completing whole cycles or by blending
 * extra samples into their start.
 */
#include "tools/content/sound_recipes.h"

#include <cmath>
#include <sstream>

#include "tools/content/shapes.h"

namespace Tolvar::Tools {

namespace {

// Rounds down to whole samples. The argument must not be negative, since converting a negative
// value to size_t is undefined.
size_t Count(double seconds) {
    return static_cast<size_t>(seconds * kSampleRate);
}
double T(size_t i) {
    return static_cast<double>(i) / kSampleRate;
}

// Each call advances the shared generator, so an added or moved call changes the noise that
// follows it, even with the same seed.
float Noise(SeededRandom& r) {
    return r.Range(-1.0f, 1.0f);
}

// Loopable engine hum: whole-number frequencies over a whole-second loop repeat exactly.
Samples Engine(SourceFields& f, double pitch) {
    // Whole seconds, and at least one: 0.3 and 1.4 both become 1, 2.6 becomes 3.
    const double duration = std::max(1.0, std::round(static_cast<double>(f.Float("duration", 1.0f))));
    // Rounded after the pitch is applied, otherwise a fractional frequency would leave a partial
    // cycle at the loop's end. A base of 55 at pitch 1.25 is 68.75 and becomes 69; its multiples
    // are then whole too.
    const double base = std::round(f.Float("base", 55) * pitch);
    const double firing = std::round(f.Float("firing", 28));
    Samples s(Count(duration));
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = T(i);
        float v = 0.55f * Sine(base * t) + 0.3f * Sine(2 * base * t) + 0.2f * Sine(3 * base * t) +
                  0.12f * Saw(4 * base * t);
        // The loudness throbs between 0.5 and 1 at the firing rate, which the pitch does not
        // scale.
        v *= 0.75f + 0.25f * Sine(firing * t);
        s[i] = std::tanh(1.8f * v);
    }
    return s;
}

Samples Skid(SourceFields& f, SeededRandom& r, double pitch) {
    const double duration = f.Float("duration", 0.9f);
    Samples s(Count(duration));
    Biquad band;
    band.Set(Biquad::Type::BandPass, static_cast<float>(2600 * pitch), 2.5f);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = T(i);
        // Rises over the first 40 ms and falls over the last 250 ms. With 0.9 s the gain is 0.5 at
        // 0.02 s and again at 0.775 s.
        const float env = static_cast<float>(std::min(1.0, t / 0.04) * std::min(1.0, (duration - t) / 0.25));
        const double wobble = 1 + 0.03 * std::sin(6.283185307 * 7 * t);
        const float tone = 0.25f * Sine(1150 * pitch * wobble * t);
        s[i] = env * (band.Process(Noise(r)) * 1.6f + tone);
    }
    return s;
}

Samples Coin(SourceFields& f, double pitch) {
    const double a = 988 * pitch, b = 1319 * pitch;  // B5 then E6
    Samples s(Count(f.Float("duration", 0.35f)));
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = T(i);
        const double hz = t < 0.07 ? a : b;
        // The second note is timed from the switch at 70 ms, so it gets an attack of its own
        // instead of continuing the first note's decay.
        const float env = t < 0.07 ? AttackDecay(t, 0.003, 0.05) : AttackDecay(t - 0.07, 0.003, 0.09);
        s[i] = env * (0.6f * Square(hz * t, 0.25f) * 0.5f + 0.5f * Sine(hz * t));
    }
    return s;
}

Samples Click(SourceFields& f, SeededRandom& r, double pitch) {
    Samples s(Count(f.Float("duration", 0.08f)));
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = T(i);
        // Two layers: a short tone of two partials, and a much briefer burst of noise that
        // sharpens the onset.
        s[i] =
            AttackDecay(t, 0.001, 0.012) * (0.7f * Sine(1500 * pitch * t) + 0.3f * Sine(2300 * pitch * t)) +
            AttackDecay(t, 0.0005, 0.002) * 0.5f * Noise(r);
    }
    return s;
}

Samples Whoosh(SourceFields& f, SeededRandom& r, double pitch) {
    const double duration = f.Float("duration", 0.8f);
    Samples s(Count(duration));
    Biquad band;
    for (size_t i = 0; i < s.size(); ++i) {
        const double k = T(i) / duration;
        const double bell = std::sin(3.14159265 * k);
        // The filter is retuned for every sample while keeping its state. At pitch 1 its centre
        // climbs from 300 Hz to 2900 Hz halfway through and returns; the same squared bell is the
        // gain, so the sound is loudest where it is highest.
        band.Set(Biquad::Type::BandPass, static_cast<float>((300 + 2600 * bell * bell) * pitch), 1.4f);
        s[i] = static_cast<float>(bell * bell) * band.Process(Noise(r));
    }
    return s;
}

Samples Thud(SourceFields& f, SeededRandom& r, double pitch) {
    const double duration = f.Float("duration", 0.7f);
    Samples s(Count(duration));
    Biquad low;
    low.Set(Biquad::Type::LowPass, static_cast<float>(900 * pitch), 0.8f);
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = T(i);
        // The frequency changes with time, so its cycles are summed sample by sample; multiplying
        // the current frequency by t would give a different sweep. At pitch 1 it starts at 95 Hz,
        // is near 57 Hz after 0.08 s and tends to 35 Hz.
        phase += (35 + 60 * std::exp(-t / 0.08)) * pitch / kSampleRate;
        s[i] = AttackDecay(t, 0.002, 0.18) * Sine(phase) +
               AttackDecay(t, 0.001, 0.06) * 1.2f * low.Process(Noise(r));
        // tanh bends the sum smoothly into the range -1 to 1, where the two layers could otherwise
        // exceed it.
        s[i] = std::tanh(1.5f * s[i]);
    }
    return s;
}

Samples Drop(SourceFields& f, SeededRandom& r, double pitch) {
    Samples s(Count(f.Float("duration", 0.3f)));
    Biquad band;
    band.Set(Biquad::Type::BandPass, static_cast<float>(1800 * pitch), 1.0f);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = T(i);
        // 515 to 320 is about 1.61, not a whole-number ratio, so the partials sound struck rather
        // than like one harmonic note.
        s[i] = AttackDecay(t, 0.001, 0.05) * (0.6f * Sine(320 * pitch * t) + 0.35f * Sine(515 * pitch * t)) +
               AttackDecay(t, 0.0005, 0.008) * band.Process(Noise(r));
    }
    return s;
}

// Makes a loop of the first `length` samples: the `extra` samples past them are crossfaded
// over the start, so noise-based loops have no seam.
void CrossfadeLoop(Samples& s, size_t length) {
    // The buffer must hold at least `length` samples, or this unsigned subtraction wraps round.
    const size_t extra = s.size() - length;
    for (size_t i = 0; i < extra; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(extra);
        // At i = 0 the result is s[length], the sample that naturally follows s[length - 1], so
        // the jump from the loop's end to its start is as smooth as the unlooped sound. The
        // original start then takes over as k nears 1.
        s[i] = s[i] * k + s[length + i] * (1 - k);
    }
    s.resize(length);
}

// A two-tone car horn (a major third), loopable: whole-Hz tones over whole seconds.
Samples Horn(SourceFields& f, double pitch) {
    const double duration = std::max(1.0, std::round(static_cast<double>(f.Float("duration", 1.0f))));
    // Both tones are rounded after scaling: 415 at pitch 1.5 is 622.5 and becomes 623.
    const double low = std::round(f.Float("low", 415) * pitch),
                 high = std::round(f.Float("high", 523) * pitch);
    Samples s(Count(duration));
    Biquad tone;
    tone.Set(Biquad::Type::LowPass, 2400, 0.9f);
    // Two passes: the first only settles the filter, so the loop's start matches its end.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < s.size(); ++i) {
            const double t = T(i);
            const float v =
                0.5f * Square(low * t, 0.4f) + 0.5f * Square(high * t, 0.4f) + 0.3f * Saw(2 * low * t) * 0.3f;
            // The second pass overwrites the first with the same input, but the filter still
            // carries its state from the end of the loop. Resetting it between passes would bring
            // the seam back.
            s[i] = std::tanh(1.6f * tone.Process(v));
        }
    return s;
}

// A police wail: the tone rises and falls once per loop. The phase is the integral of the
// frequency, which returns to a whole number of cycles at the end, so the loop is seamless.
Samples Siren(SourceFields& f, double pitch) {
    const double duration = std::max(1.0, std::round(static_cast<double>(f.Float("duration", 2.0f))));
    // Only the centre needs rounding. The swing's share of the phase is a sine over one full turn,
    // zero at both ends, so a centre of 850 over 2 s gives exactly 1700 cycles whatever the swing.
    const double centre = std::round(f.Float("centre", 850) * pitch), swing = f.Float("swing", 300) * pitch;
    const double w = 2 * 3.14159265358979 / duration;
    Samples s(Count(duration));
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = T(i);
        // f(t) = centre - swing cos(wt): low at the loop's ends, high in its middle.
        const double phase = centre * t - swing * std::sin(w * t) / w;
        s[i] = 0.6f * Triangle(phase) + 0.25f * Square(phase, 0.5f) + 0.15f * Sine(2 * phase);
    }
    return s;
}

// Wheels ploughing sand: low rumbling noise with grains of grit, loopable.
Samples Gravel(SourceFields& f, SeededRandom& r, double pitch) {
    // Not rounded to whole seconds as in the tonal loops: noise has no period to complete, and the
    // 0.1 s rendered past the end is blended into the start instead.
    const double duration = f.Float("duration", 1.0f);
    const size_t length = Count(duration), extra = Count(0.1);
    Samples s(length + extra);
    Biquad low, band;
    low.Set(Biquad::Type::LowPass, static_cast<float>(700 * pitch), 0.7f);
    band.Set(Biquad::Type::BandPass, static_cast<float>(2200 * pitch), 1.2f);
    float grain = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // A chance of 0.004 per sample starts a grain about every 250 samples on average. By then
        // the decay of 0.995 per sample has brought the previous one down to about 0.29 of its
        // level.
        if (r.Range(0.0f, 1.0f) < 0.004f)
            grain = r.Range(0.4f, 1.0f);
        grain *= 0.995f;
        s[i] = 0.8f * low.Process(Noise(r)) + grain * band.Process(Noise(r)) * 1.5f;
    }
    CrossfadeLoop(s, length);
    return s;
}

// A boost's roar: a rushing band of noise over a deep whole-Hz rumble, loopable.
Samples Jet(SourceFields& f, SeededRandom& r, double pitch) {
    // Whole seconds are needed here in spite of the crossfade. The whole-Hz rumble then has the
    // same phase in the tail and in the start, so blending the two does not weaken it.
    const double duration = std::max(1.0, std::round(static_cast<double>(f.Float("duration", 1.0f))));
    const size_t length = Count(duration), extra = Count(0.15);
    Samples s(length + extra);
    Biquad band;
    band.Set(Biquad::Type::BandPass, static_cast<float>(900 * pitch), 0.8f);
    const double rumble = std::round(45 * pitch);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = T(i);
        s[i] = std::tanh(
            1.4f * (1.3f * band.Process(Noise(r)) + 0.45f * Sine(rumble * t) + 0.2f * Saw(2 * rumble * t)));
    }
    CrossfadeLoop(s, length);
    return s;
}

// The engine coming to life: a few starter pulses, then it catches, revs and settles.
Samples Ignition(SourceFields& f, SeededRandom& r, double pitch) {
    const double duration = f.Float("duration", 1.0f), crank = 0.4;
    Samples s(Count(duration));
    Biquad low;
    low.Set(Biquad::Type::LowPass, 1200, 0.8f);
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = T(i);
        float v;
        // The starter phase has a fixed length, so a duration of 0.4 s or less ends before the
        // engine catches.
        if (t < crank) {
            // The starter: a whirring motor chopped by compression strokes.
            const float chop = 0.5f + 0.5f * Sine(9 * t);
            v = chop * (0.5f * Saw(140 * pitch * t) + 0.3f * low.Process(Noise(r)));
        } else {
            const double k = t - crank;
            // Starts at 55 Hz, rises for 50 ms to about 85 Hz and settles back towards 55, all
            // times the pitch.
            const double hz = (55 + 45 * std::exp(-k / 0.12) * std::min(1.0, k / 0.05)) * pitch;
            phase += hz / kSampleRate;
            v = 0.6f * Sine(phase) + 0.3f * Sine(2 * phase) + 0.15f * Saw(4 * phase);
            // The last factor fades the engine in over 30 ms, so it does not start at full level
            // when the starter stops.
            v *= (0.75f + 0.25f * Sine(28 * t)) * static_cast<float>(std::min(1.0, k / 0.03));
        }
        s[i] = std::tanh(1.8f * v);
    }
    return s;
}

// The engine dying: the hum slows and fades.
Samples Stall(SourceFields& f, double pitch) {
    const double duration = f.Float("duration", 0.8f);
    Samples s(Count(duration));
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = T(i), k = t / duration;
        // Falls in a straight line from 55 Hz to 20 Hz at pitch 1, summed because the frequency
        // keeps changing.
        phase += (55 - 35 * k) * pitch / kSampleRate;
        const float v = 0.6f * Sine(phase) + 0.3f * Sine(2 * phase) + 0.15f * Saw(4 * phase);
        // The throb slows as well: the phase 20 (1 - 0.5 k) t has the slope 20 (1 - k), so it goes
        // from 20 Hz to a standstill just as the gain reaches zero.
        s[i] = static_cast<float>(1 - k) * std::tanh(1.8f * v * (0.7f + 0.3f * Sine(20 * (1 - 0.5 * k) * t)));
    }
    return s;
}

// Notes played one after another, each a bell-like tone.
Samples Arpeggio(const std::vector<double>& hz, double step, double ring, double pitch, bool saw) {
    // One step per note plus room for the last one to ring. Four notes with a step of 0.11 and a
    // ring of 0.25 take 0.44 + 0.75 = 1.19 s.
    Samples s(Count(step * hz.size() + ring * 3));
    for (size_t n = 0; n < hz.size(); ++n) {
        const double start = step * n, f0 = hz[n] * pitch;
        const bool last = n + 1 == hz.size();
        Biquad low;
        low.Set(Biquad::Type::LowPass, static_cast<float>(f0 * 4), 0.7f);
        // Each note runs on to the end of the buffer and is added to what is there, so earlier
        // notes keep ringing under later ones. The filter is made anew per note because its cutoff
        // is four times that note's frequency.
        for (size_t i = Count(start); i < s.size(); ++i) {
            const double t = T(i) - start;
            const float env = AttackDecay(t, 0.005, last ? ring * 1.6 : ring);
            // A slight fall in pitch on the final note gives the sting its "wah".
            const double bend = saw && last ? 1 - 0.04 * std::min(t / 0.6, 1.0) : 1;
            const float v =
                saw ? low.Process(Saw(f0 * bend * t)) : 0.7f * Sine(f0 * t) + 0.3f * Triangle(2 * f0 * t);
            s[i] += env * v;
        }
    }
    return s;
}

}  // namespace

// Keep in step with the tests in SynthesizeEffect: a kind listed here without a test there would
// come out as the sting.
const std::vector<std::string>& EffectKinds() {
    static const std::vector<std::string> kinds = {"engine", "skid",   "coin",  "click",    "whoosh",
                                                   "thud",   "jingle", "sting", "drop",     "horn",
                                                   "siren",  "gravel", "jet",   "ignition", "stall"};
    return kinds;
}

// Holds the kinds whose functions close their loop; a new one belongs here only if its end meets
// its start.
bool IsLoopKind(const std::string& kind) {
    return kind == "engine" || kind == "horn" || kind == "siren" || kind == "gravel" || kind == "jet";
}

Samples SynthesizeEffect(const std::string& kind, SourceFields& f) {
    const double pitch = f.Float("pitch", 1.0f);
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(pitch > 0.1 && pitch < 10))
        f.Fail("pitch", "must be between 0.1 and 10");
    SeededRandom r(static_cast<uint64_t>(f.Int("seed", 7)));
    // Checked before any buffer is sized from it. Without the field, each function uses its own
    // default.
    if (f.Has("duration") && !(f.Float("duration") > 0.01f && f.Float("duration") <= 30))
        f.Fail("duration", "must be between 0.01 and 30 seconds");
    if (kind == "engine")
        return Engine(f, pitch);
    if (kind == "skid")
        return Skid(f, r, pitch);
    if (kind == "coin")
        return Coin(f, pitch);
    if (kind == "click")
        return Click(f, r, pitch);
    if (kind == "whoosh")
        return Whoosh(f, r, pitch);
    if (kind == "thud")
        return Thud(f, r, pitch);
    if (kind == "drop")
        return Drop(f, r, pitch);
    if (kind == "horn")
        return Horn(f, pitch);
    if (kind == "siren")
        return Siren(f, pitch);
    if (kind == "gravel")
        return Gravel(f, r, pitch);
    if (kind == "jet")
        return Jet(f, r, pitch);
    if (kind == "ignition")
        return Ignition(f, r, pitch);
    if (kind == "stall")
        return Stall(f, pitch);
    // The two note sequences take their length from step and ring, not from the duration field.
    if (kind == "jingle")
        return Arpeggio({523.25, 659.25, 783.99, 1046.5}, 0.11, 0.25, pitch, false);
    return Arpeggio({392.0, 369.99, 349.23, 329.63}, 0.28, 0.22, pitch, true);  // sting
}

namespace {

// Splits at any run of whitespace, so blank text gives an empty list.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// "C", "Am", "F", "G7" -> frequencies of the chord in octave 4 and its root in octave 2.
bool Chord(const std::string& name, std::vector<double>& notes, double& bass) {
    if (name.empty())
        return false;
    // Splits the name into root and quality: "F#m7" gives "F#" and "m7", hence the steps 0, 3, 7,
    // 10. A 'b' in second place counts as a flat, so "Bb" is a major chord with an empty quality.
    std::string root(1, name[0]);
    size_t i = 1;
    if (i < name.size() && (name[i] == '#' || name[i] == 'b'))
        root += name[i++];
    const std::string quality = name.substr(i);
    double r;
    if (!NoteFrequency(root + "4", r))
        return false;
    std::vector<int> steps;
    if (quality.empty())
        steps = {0, 4, 7};
    else if (quality == "m")
        steps = {0, 3, 7};
    else if (quality == "7")
        steps = {0, 4, 7, 10};
    else if (quality == "m7")
        steps = {0, 3, 7, 10};
    else if (quality == "maj7")
        steps = {0, 4, 7, 11};
    else
        return false;
    // Reached only when root and quality are both known; a refused name leaves the outputs
    // untouched.
    notes.clear();
    // Each semitone multiplies the frequency by the twelfth root of two, so seven steps above C4,
    // 261.63 Hz, give about 392 Hz.
    for (int s : steps) notes.push_back(r * std::pow(2.0, s / 12.0));
    bass = r / 4;
    return true;
}

// Adds to the mix and wraps past the end: in a buffer of 100 samples, position 103 lands on 3.
// Late tails thus ring into the start, which makes the music loop. The buffer must not be empty.
void AddWrapped(Samples& s, size_t at, float v) {
    s[at % s.size()] += v;
}

}  // namespace

Samples SynthesizeMusic(SourceFields& f) {
    const double tempo = f.Float("tempo", 112);
    if (tempo < 40 || tempo > 240)
        f.Fail("tempo", "must be between 40 and 240 beats per minute");
    const std::vector<std::string> chords = Words(f.String("chords"));
    const std::vector<std::string> melody = Words(f.String("melody"));
    const int beatsPerBar = f.Int("beatsPerBar", 4);
    const double melodyStep = f.Float("melodyStep", 0.5f);  // beats per melody token
    if (chords.empty())
        f.Fail("chords", "expected one chord per bar, e.g. \"C G Am F\"");
    if (beatsPerBar < 2 || beatsPerBar > 8)
        f.Fail("beatsPerBar", "must be between 2 and 8");
    if (!(melodyStep > 0.1))
        f.Fail("melodyStep", "must be at least 0.1 beats");
    const bool drums = f.Bool("drums", true);
    SeededRandom r(static_cast<uint64_t>(f.Int("seed", 3)));

    const double beat = 60.0 / tempo;
    // The chords alone set the length: four of them at 4 beats and tempo 120 give 16 beats of 0.5
    // s, 8 s in all.
    const double total = beat * beatsPerBar * chords.size();
    Samples s(Count(total));
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        std::vector<double> notes;
        double bass;
        if (!Chord(chords[bar], notes, bass))
            f.Fail("chords", "'" + chords[bar] + "' is not a chord (C, Am, G7, Fmaj7, Dm7 ...)");
        const double barStart = bar * beatsPerBar * beat;
        // Pad: soft triangle chord on every beat with a gentle pulse.
        for (int b = 0; b < beatsPerBar; ++b) {
            const size_t start = Count(barStart + b * beat);
            // Each beat sounds for 1.2 beats and so overlaps the next; the last one wraps into the
            // first.
            for (size_t i = 0; i < Count(beat * 1.2); ++i) {
                const double t = T(i);
                const float env = AttackDecay(t, 0.02, 0.35) * 0.16f;
                float v = 0;
                for (double hz : notes) v += Triangle(hz * t);
                AddWrapped(s, start + i, env * v);
                // Bass on the root, an octave jump on the off-beats.
                const double bhz = bass * (b % 2 ? 2 : 1);
                AddWrapped(
                    s, start + i,
                    AttackDecay(t, 0.005, 0.22) * 0.4f * (0.8f * Sine(bhz * t) + 0.2f * Square(bhz * t)));
            }
            if (!drums)
                continue;
            for (size_t i = 0; i < Count(0.25); ++i) {
                const double t = T(i);
                // Beats are counted from 0 in each bar: even ones get a low tone falling from 140
                // Hz towards 50, odd ones a noise burst, and each beat a short tick of noise half
                // a beat later.
                if (b % 2 == 0)
                    AddWrapped(
                        s, start + i,
                        AttackDecay(t, 0.001, 0.07) * 0.7f * Sine((50 + 90 * std::exp(-t / 0.03)) * t));
                const size_t off = start + Count(beat * 0.5);
                AddWrapped(s, off + i, AttackDecay(t, 0.001, 0.018) * 0.12f * Noise(r));
                if (b % 2 == 1)
                    AddWrapped(s, start + i, AttackDecay(t, 0.001, 0.06) * 0.25f * Noise(r));
            }
        }
    }
    // Melody: a note name, "-" to hold the previous note, "." for a rest.
    for (size_t n = 0; n < melody.size(); ++n) {
        // Holds are already counted by the note before them, so a "-" at the very start or after a
        // rest adds nothing.
        if (melody[n] == "-" || melody[n] == ".")
            continue;
        double hz;
        if (!NoteFrequency(melody[n], hz))
            f.Fail("melody", "'" + melody[n] + "' is not a note (C5, F#4, Bb3), '-' or '.'");
        // Counts the note and the holds right after it: "C5 - - E5" gives 3, which is 1.5 beats at
        // a step of 0.5.
        size_t held = 1;
        while (n + held < melody.size() && melody[n + held] == "-") ++held;
        const double length = held * melodyStep * beat;
        const size_t start = Count(n * melodyStep * beat);
        // The extra 0.3 s leaves room for the release, which has fallen to below 1% by then, so
        // the cut is hardly heard.
        for (size_t i = 0; i < Count(length + 0.3); ++i) {
            const double t = T(i);
            const float release = t < length ? 1.0f : static_cast<float>(std::exp(-(t - length) / 0.06));
            const float env = std::min(1.0f, static_cast<float>(t / 0.01)) * release *
                              (0.75f + 0.25f * static_cast<float>(std::exp(-t / 0.15)));
            const float v =
                0.6f * Square(hz * t, 0.3f) * 0.35f + 0.5f * Sine(hz * t) + 0.15f * Sine(2 * hz * t);
            AddWrapped(s, start + i, env * 0.34f * v);
        }
    }
    // Four chords of 4 beats hold 32 tokens of half a beat; a 33rd makes 16.5 beats and fails. The
    // small margin absorbs rounding in the product. A shorter melody is accepted and leaves the
    // remaining bars to the accompaniment.
    if (melody.size() * melodyStep > beatsPerBar * chords.size() + 1e-6)
        f.Fail("melody",
               "is longer than the chords (" + std::to_string(beatsPerBar * chords.size()) + " beats)");
    return s;
}

}  // namespace Tolvar::Tools
