// Block descriptions: reading one gives a description or a DataError naming the file; making it
// ready (its stored component values through the serializers) fails only with an error that
// names what is wrong (a runtime_error: unknown kind, no serializer, a data error).
#include <cstdint>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/resources/resource_error.h"
#include "engine/runtime/runtime.h"
#include "framework/framework_registration.h"
#include "framework/helpers/data_error.h"
#include "framework/serialization/serialized_block_data.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        Engine::Log::SetLevel(Engine::LogLevel::Off);
        Engine::RegisterEngineModules();
        Tolvar::RegisterFramework();
        return true;
    }();
    (void)ready;
    std::unique_ptr<Tolvar::SerializedBlockData> block;
    try {
        block = Tolvar::SerializedBlockData::FromJson(Fuzz::Text(data, size), "Data/Blocks/Fuzz/Block.json");
    } catch (const Tolvar::DataError& e) {
        if (e.File() != "Data/Blocks/Fuzz/Block.json")
            Fuzz::Broken(std::string("a data error naming another file: ") + e.what());
        return 0;
    }
    try {
        block->Initialize();
    } catch (const std::runtime_error&) {
    }
    return 0;
}
