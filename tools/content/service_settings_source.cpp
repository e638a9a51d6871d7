/*
 * Converts the service settings sources into checked, complete settings files.
 * BuildServiceSettings collects the folder's files, picks a converter by file name from a fixed
 * table, and writes the text it returns. The converter passes the data through the typed record,
 * so what is written comes from the record and not from the source text. Any failure surfaces as a
 * ContentError naming the file.
 */
#include "tools/content/service_settings_source.h"

#include <yaml-cpp/yaml.h>

#include <functional>
#include <map>
#include <set>

#include "framework/helpers/yaml.h"
#include "framework/managers/present_manager.h"
#include "framework/managers/rewards_manager.h"
#include "framework/services/analytics/analytics_catalogue.h"
#include "framework/services/backend/backend_settings.h"
#include "framework/services/purchases/desktop_settings.h"
#include "tools/content/content_error.h"

namespace Tolvar::Tools {

namespace {

// Reads the source into R strictly, checks it, and gives the full YAML text of the record.
template <class R>
std::string Convert(const std::filesystem::path& path, const std::string& display) {
    YAML::Node node;
    try {
        node = YAML::LoadFile(path.string());
    } catch (const YAML::Exception& e) {
        throw ContentError(display, "", std::string("not YAML: ") + e.what());
    }
    R record{};
    try {
        YamlDetail::Context context{display, {}};
        YamlDetail::Read(node, record, context);
        record.Check(display);
    } catch (const DataError& e) {
        // Keeps the field and problem of the record's error but turns it into the tool's own error
        // type, as for a syntax error above.
        throw ContentError(display, e.FieldName(), e.Problem());
    }
    YAML::Emitter emitter;
    YamlDetail::Write(emitter, record);
    return std::string(emitter.c_str()) + "\n";
}

using Converter = std::function<std::string(const std::filesystem::path&, const std::string&)>;

// The key is both the source's file stem and the suffix of the output name, so adding a kind takes
// only one entry here.
const std::map<std::string, Converter>& Kinds() {
    static const std::map<std::string, Converter> kinds = {
        {"analytics", &Convert<AnalyticsCatalogue>},     {"backend", &Convert<Api::BackendSettings>},
        {"desktop", &Convert<Desktop::DesktopSettings>}, {"present", &Convert<Managers::PresentData>},
        {"rewards", &Convert<Managers::RewardsData>},
    };
    return kinds;
}

}  // namespace

void BuildServiceSettings(const std::filesystem::path& contentDir, OutputFolder& out) {
    const std::filesystem::path dir = contentDir / "services";
    if (!std::filesystem::is_directory(dir))
        return;
    // Directory iteration has no defined order; the sorted set makes the order of writes, and
    // which error is reported first, repeatable.
    std::set<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().front() != '.')
            files.insert(entry.path());
    std::string expected;
    for (const auto& [name, convert] : Kinds()) expected += (expected.empty() ? "" : ", ") + name + ".yaml";
    for (const std::filesystem::path& p : files) {
        const std::string display = "services/" + p.filename().string();
        // A wrong extension is treated like an unknown name, so a stray rewards.yml is reported
        // and not silently ignored.
        const auto kind = p.extension() == ".yaml" ? Kinds().find(p.stem().string()) : Kinds().end();
        if (kind == Kinds().end())
            throw ContentError(display, "", "no settings file of this name; expected " + expected);
        // Conversion finishes before this file's Write, but files earlier in the order have
        // already been handed to `out` if it throws.
        out.Write("Settings/settings." + kind->first + ".yaml", kind->second(p, display));
    }
}

}  // namespace Tolvar::Tools
