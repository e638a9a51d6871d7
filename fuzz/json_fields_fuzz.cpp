// JSON field tables: Deserialize gives a record or a DataError naming the source (strict mode
// also for a bad member); Overwrite never throws, and changes nothing when it says the text was
// malformed; whatever was read writes out and reads back to the same record.
#include <cstdint>

#include "engine/core/log.h"
#include "framework/helpers/json.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (Engine::Log::SetLevel(Engine::LogLevel::Off), true);
    (void)quiet;
    using Tolvar::Json;
    const std::string_view text = Fuzz::Text(data, size);
    for (const Tolvar::JsonMode mode : {Tolvar::JsonMode::Lenient, Tolvar::JsonMode::Strict}) {
        try {
            const Fuzz::Record record = Json::Deserialize<Fuzz::Record>(text, "Settings/fuzz.json", mode);
            // Every value read is one a field can hold, so it survives a round trip unchanged.
            const std::string once = Json::Serialize(record);
            if (Json::Serialize(
                    Json::Deserialize<Fuzz::Record>(once, "round trip", Tolvar::JsonMode::Strict)) != once)
                Fuzz::Broken("a record does not read back as written: " + once);
        } catch (const Tolvar::DataError& e) {
            if (e.File() != "Settings/fuzz.json")
                Fuzz::Broken(std::string("a data error naming another source: ") + e.what());
        }
    }
    Fuzz::Record record;
    record.title = "kept";
    record.list.resize(2);
    const std::string before = Json::Serialize(record);
    if (!Json::Overwrite(text, record, "remote parameters") && Json::Serialize(record) != before)
        Fuzz::Broken("malformed text changed the record");
    return 0;
}
