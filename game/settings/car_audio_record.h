#pragma once
// The stored fields of a car model's sound set (the CarAudio data asset), named once for the asset
// and the content tool. Sounds are audio references (framework/audio/reference.h: a clip path with
// its volume, pitch and routing); `wheelGround*` are lists, one of which plays at random. Pitch
// factors are per metre per second of forward speed. Header-only.
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "framework/audio/reference.h"

namespace Tolvar::Application::Settings {

struct CarAudioRecord {
    using Reference = ::Tolvar::Audio::Reference;

    Reference engineStart;
    Reference engineStop;
    Reference engineTexture;
    Reference brakeSound;
    Reference boostStart;
    Reference boostStop;
    Reference boostTexture;
    Reference sendTexture;
    Reference beepTexture;
    std::vector<Reference> wheelGround;
    std::vector<Reference> wheelGroundSand;
    Reference sirenTexture;
    float engineStartFade = 0.5f;
    float engineStopFade = 0.5f;
    float enginePitchStart = 0.8f;
    float enginePitchFactor = 0.04f;
    float engineSandPitchFactor = 0.03f;
    float brakeSoundPitchMin = 0.8f;
    float brakeSoundSpeedFactor = 0.02f;
    float boostTexturePitchFactor = 0.04f;
    float sandTexturePitchFactor = 0.05f;

    using A = CarAudioRecord;
    static constexpr auto Fields() {
        return std::tuple{MakeField("engineStart", &A::engineStart),
                          MakeField("engineStop", &A::engineStop),
                          MakeField("engineTexture", &A::engineTexture),
                          MakeField("brakeSound", &A::brakeSound),
                          MakeField("boostStart", &A::boostStart),
                          MakeField("boostStop", &A::boostStop),
                          MakeField("boostTexture", &A::boostTexture),
                          MakeField("sendTexture", &A::sendTexture),
                          MakeField("beepTexture", &A::beepTexture),
                          MakeField("wheelGround", &A::wheelGround),
                          MakeField("wheelGroundSand", &A::wheelGroundSand),
                          MakeField("sirenTexture", &A::sirenTexture),
                          MakeField("engineStartFade", &A::engineStartFade),
                          MakeField("engineStopFade", &A::engineStopFade),
                          MakeField("enginePitchStart", &A::enginePitchStart),
                          MakeField("enginePitchFactor", &A::enginePitchFactor),
                          MakeField("engineSandPitchFactor", &A::engineSandPitchFactor),
                          MakeField("brakeSoundPitchMin", &A::brakeSoundPitchMin),
                          MakeField("brakeSoundSpeedFactor", &A::brakeSoundSpeedFactor),
                          MakeField("boostTexturePitchFactor", &A::boostTexturePitchFactor),
                          MakeField("sandTexturePitchFactor", &A::sandTexturePitchFactor)};
    }
};

// The first number of a reference that is not finite, or nullptr.
inline const char* CarAudioReferenceProblem(const ::Tolvar::Audio::Reference& r) {
    const float numbers[] = {r.volume, r.pitch, r.delay, r.minRandomPitch, r.maxRandomPitch};
    const char* names[] = {"volume", "pitch", "delay", "minRandomPitch", "maxRandomPitch"};
    for (size_t i = 0; i < std::size(numbers); ++i)
        if (!std::isfinite(numbers[i]))
            return names[i];
    return nullptr;
}

// Calls fail(field) for the first number that is not finite ("wheelGround[1].volume"); true when
// every number is.
template <class Fail>
bool CheckCarAudio(const CarAudioRecord& values, Fail&& fail) {
    bool ok = true;
    ForEachField<CarAudioRecord>([&](const auto& field) {
        if (!ok)
            return;
        using T = typename std::decay_t<decltype(field)>::Type;
        const T& value = values.*(field.member);
        const std::string name(field.name);
        if constexpr (std::is_same_v<T, float>) {
            if (!std::isfinite(value)) {
                ok = false;
                fail(name);
            }
        } else if constexpr (std::is_same_v<T, ::Tolvar::Audio::Reference>) {
            if (const char* member = CarAudioReferenceProblem(value)) {
                ok = false;
                fail(name + "." + member);
            }
        } else {
            for (size_t i = 0; i < value.size() && ok; ++i)
                if (const char* member = CarAudioReferenceProblem(value[i])) {
                    ok = false;
                    fail(name + "[" + std::to_string(i) + "]." + member);
                }
        }
    });
    return ok;
}

}  // namespace Tolvar::Application::Settings
