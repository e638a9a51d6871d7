#pragma once
// A named analytics event of the catalogue, with its parameters. Events are shared: setting a
// parameter changes the event for every later sender.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace Tolvar {

struct AnalyticsParameterRecord;
struct AnalyticsEventRecord;

// Any value a parameter can carry: none, a flag, a whole number, a number or a text.
using AnalyticsValue = std::variant<std::monostate, bool, int64_t, double, std::string>;

// The typed value of a catalogue text: "" none, "true"/"false", a whole number, a number, else
// the text itself.
AnalyticsValue ParseAnalyticsValue(std::string_view text);
nlohmann::json ToJson(const AnalyticsValue& value);

class AnalyticsParameter {
public:
    std::string name;
    std::string description;
    AnalyticsValue value;
};

class AnalyticsEvent {
public:
    std::string id;
    std::string name;
    std::string description;
    std::vector<AnalyticsParameter> parameters;

    static AnalyticsEvent FromRecord(const AnalyticsEventRecord& record);

    // The value of the first parameter of that name; fails when there is none.
    const AnalyticsValue& GetParameter(std::string_view parameterName) const;
    // Sets the first parameter of that name; fails when there is none.
    void SetParameter(std::string_view parameterName, AnalyticsValue value);
    void SetParameter(std::string_view parameterName, int value) {
        SetParameter(parameterName, int64_t{value});
    }
    void SetParameter(std::string_view parameterName, const char* value) {
        SetParameter(parameterName, std::string(value));
    }

    // {"id", "name", "parameters": {name: value}} (a value that was never set is null).
    nlohmann::json ToJson() const;
};

}  // namespace Tolvar
