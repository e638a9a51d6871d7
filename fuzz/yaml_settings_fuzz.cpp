// YAML settings: the configuration reads or fails with a DataError naming the file; the record
// helpers (the same strict rules) likewise for every field kind.
#include <cstdint>

#include "engine/core/log.h"
#include "framework/helpers/yaml.h"
#include "framework/settings/configuration.h"
#include "fuzz_support.h"

namespace {

// Every field kind the YAML helper maps.
struct YamlRecord {
    int32_t count = 0;
    int64_t big = 0;
    uint16_t small = 0;
    float speed = 0;
    double exact = 0;
    bool enabled = false;
    std::string title;
    Fuzz::Speed speedMode = Fuzz::Speed::Slow;
    Fuzz::Plain plain = Fuzz::Plain::A;
    Engine::Vector2 point;
    Engine::Vector4 box;
    Engine::Color color;
    std::array<float, 3> damping{};
    Fuzz::Inner inner;
    std::vector<Fuzz::Inner> list;
    std::vector<std::string> names;
    // Covers the same kinds as Fuzz::Record except the quaternion and the matrix, which have no
    // member here.
    static constexpr auto Fields() {
        using Tolvar::MakeField;
        return std::tuple{
            MakeField("count", &YamlRecord::count),     MakeField("big", &YamlRecord::big),
            MakeField("small", &YamlRecord::small),     MakeField("speed", &YamlRecord::speed),
            MakeField("exact", &YamlRecord::exact),     MakeField("enabled", &YamlRecord::enabled),
            MakeField("title", &YamlRecord::title),     MakeField("speedMode", &YamlRecord::speedMode),
            MakeField("plain", &YamlRecord::plain),     MakeField("point", &YamlRecord::point),
            MakeField("box", &YamlRecord::box),         MakeField("color", &YamlRecord::color),
            MakeField("damping", &YamlRecord::damping), MakeField("inner", &YamlRecord::inner),
            MakeField("list", &YamlRecord::list),       MakeField("names", &YamlRecord::names)};
    }
};

template <class T>
void Read(std::string_view text) {
    // Parsing, conversion and the round trip share one try, so a DataError from any of them gets
    // the file name check below. Other exception types are not caught and end the run as a crash.
    try {
        const YAML::Node document = Tolvar::Yaml::Parse(text, "Settings/settings");
        const T value = Tolvar::Yaml::FromNode<T>(document, "Settings/settings");
        // The result is dropped; the call is here to run the key check on a document that has just
        // converted successfully.
        Tolvar::Yaml::MissingKeys<T>(document);
        // What was read writes out and reads back the same.
        const std::string once = Tolvar::Yaml::Serialize(value);
        // Comparing text spares T an equality operator. The second read goes by the name "round
        // trip", so if the written text is refused, the error carries that name, fails the check
        // in the handler and is reported as broken.
        if (Tolvar::Yaml::Serialize(Tolvar::Yaml::Deserialize<T>(once, "round trip")) != once)
            Fuzz::Broken("a record does not read back as written:\n" + once);
    } catch (const Tolvar::DataError& e) {
        if (e.File() != "Settings/settings")
            Fuzz::Broken(std::string("a data error naming another file: ") + e.what());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A static initializer runs once per process, so logging is switched off before the first
    // input and stays off for later ones.
    static const bool quiet = (Engine::Log::SetLevel(Engine::LogLevel::Off), true);
    (void)quiet;
    const std::string_view text = Fuzz::Text(data, size);
    // Each Read handles its own DataError, so text refused as Settings is still tried as a
    // YamlRecord.
    Read<Tolvar::Managers::Settings>(text);
    Read<YamlRecord>(text);
    return 0;
}
