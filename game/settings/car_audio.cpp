#include "game/settings/car_audio.h"

#include <cmath>
#include <string>
#include <type_traits>

namespace Tolvar::Application::Settings {

namespace {

// The first number of a reference that is not finite, or nullptr.
const char* BrokenNumber(const Audio::Reference& r) {
    const float numbers[] = {r.volume, r.pitch, r.delay, r.minRandomPitch, r.maxRandomPitch};
    const char* names[] = {"volume", "pitch", "delay", "minRandomPitch", "maxRandomPitch"};
    for (size_t i = 0; i < std::size(numbers); ++i)
        if (!std::isfinite(numbers[i]))
            return names[i];
    return nullptr;
}

}  // namespace

int CarAudio::ReadJson(const nlohmann::json& document, JsonMode mode, std::string_view source) {
    const int problems = DataAssetOf<CarAudio>::ReadJson(document, mode, source);
    Validate(source);
    return problems;
}

void CarAudio::Validate(std::string_view source) const {
    auto fail = [&](std::string field) {
        throw DataError(std::string(source), std::move(field), "must be a finite number");
    };
    ForEachField<CarAudio>([&](const auto& field) {
        using T = typename std::decay_t<decltype(field)>::Type;
        const T& value = this->*(field.member);
        const std::string name(field.name);
        if constexpr (std::is_same_v<T, float>) {
            if (!std::isfinite(value))
                fail(name);
        } else if constexpr (std::is_same_v<T, Reference>) {
            if (const char* member = BrokenNumber(value))
                fail(name + "." + member);
        } else {
            for (size_t i = 0; i < value.size(); ++i)
                if (const char* member = BrokenNumber(value[i]))
                    fail(name + "[" + std::to_string(i) + "]." + member);
        }
    });
}

}  // namespace Tolvar::Application::Settings
