#pragma once
// Build information, read once from the YAML resource "Settings/build". Without that file the
// info stays empty and only GetInfo() fails.
#include <cstdint>
#include <string>
#include <tuple>

#include "framework/helpers/fields.h"

namespace Tolvar {

class Build {
public:
    struct Info {
        int32_t id = 0;
        int32_t number = 0;
        std::string version;
        std::string commit;
        std::string branch;

        static constexpr auto Fields() {
            return std::tuple{MakeField("id", &Info::id), MakeField("number", &Info::number),
                              MakeField("version", &Info::version), MakeField("commit", &Info::commit),
                              MakeField("branch", &Info::branch)};
        }
    };

    static constexpr const char* buildFilePath = "Settings/build";

    // Reads the file (once). A malformed file throws DataError naming the file and the key.
    static void Initialize();
    static const Info& GetInfo();
    static bool HasInfo();
    static void ResetForTests();
};

}  // namespace Tolvar
