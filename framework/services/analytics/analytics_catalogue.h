#pragma once
// The catalogue file "Settings/settings.analytics" as stored (YAML; keys are the member names):
// named events, each with its parameters. A parameter's `value` is the text the file gives (a
// number, true/false or a word; empty when the file gives none); the running catalogue turns it
// into a typed value (analytics_event.h). Shared with the content builder.
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "framework/helpers/data_error.h"
#include "framework/helpers/fields.h"

namespace Tolvar {

struct AnalyticsParameterRecord {
    std::string name;
    std::string description;
    std::string value;
    static constexpr auto Fields() {
        return std::tuple{MakeField("name", &AnalyticsParameterRecord::name),
                          MakeField("description", &AnalyticsParameterRecord::description),
                          MakeField("value", &AnalyticsParameterRecord::value)};
    }
};

struct AnalyticsEventRecord {
    std::string id;
    std::string name;
    std::string description;
    std::vector<AnalyticsParameterRecord> parameters;
    static constexpr auto Fields() {
        return std::tuple{MakeField("id", &AnalyticsEventRecord::id),
                          MakeField("name", &AnalyticsEventRecord::name),
                          MakeField("description", &AnalyticsEventRecord::description),
                          MakeField("parameters", &AnalyticsEventRecord::parameters)};
    }
};

struct AnalyticsCatalogue {
    std::vector<AnalyticsEventRecord> events;
    static constexpr auto Fields() { return std::tuple{MakeField("events", &AnalyticsCatalogue::events)}; }

    // Every event has an id of its own and a name; every parameter a name of its own within its
    // event (a second one could never be reached by name). Throws DataError naming the field.
    void Check(std::string_view source) const {
        const std::string file(source);
        std::set<std::string> ids;
        for (size_t i = 0; i < events.size(); ++i) {
            const std::string at = "events[" + std::to_string(i) + "]";
            const AnalyticsEventRecord& e = events[i];
            if (e.id.empty())
                throw DataError(file, at + ".id", "is empty");
            if (!ids.insert(e.id).second)
                throw DataError(file, at + ".id", "\"" + e.id + "\" is used by an earlier event");
            if (e.name.empty())
                throw DataError(file, at + ".name", "is empty");
            std::set<std::string> names;
            for (size_t p = 0; p < e.parameters.size(); ++p) {
                const std::string pat = at + ".parameters[" + std::to_string(p) + "].name";
                if (e.parameters[p].name.empty())
                    throw DataError(file, pat, "is empty");
                if (!names.insert(e.parameters[p].name).second)
                    throw DataError(file, pat,
                                    "\"" + e.parameters[p].name + "\" is used by an earlier parameter");
            }
        }
    }
};

}  // namespace Tolvar
