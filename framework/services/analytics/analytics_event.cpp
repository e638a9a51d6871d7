/*
 * Turns catalogue texts into typed values and holds them in an event whose parameters are looked
 * up by name. FromRecord runs each parameter's text through ParseAnalyticsValue once, so later
 * reads and ToJson work on typed values. The lookups walk the parameter list in order, so when a
 * name occurs twice the first entry wins.
 */
#include "framework/services/analytics/analytics_event.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "framework/services/analytics/analytics_catalogue.h"

namespace Tolvar {

AnalyticsValue ParseAnalyticsValue(std::string_view text) {
    if (text.empty())
        return std::monostate{};
    if (text == "true" || text == "false")
        return text == "true";
    // Whole numbers are tried before fractions, and both must use up the entire text. "12" becomes
    // an int64_t; "12.5" stops at the dot and becomes a double; "99999999999999999999" overflows
    // int64_t and becomes a double too; "12px" stays text.
    int64_t whole = 0;
    const char* end = text.data() + text.size();
    if (auto r = std::from_chars(text.data(), end, whole); r.ec == std::errc{} && r.ptr == end)
        return whole;
    double number = 0;
    // from_chars also accepts "inf" and "nan"; the isfinite test leaves those as text, since JSON
    // has no such numbers.
    if (auto r = std::from_chars(text.data(), end, number);
        r.ec == std::errc{} && r.ptr == end && std::isfinite(number))
        return number;
    return std::string(text);
}

nlohmann::json ToJson(const AnalyticsValue& value) {
    return std::visit(
        [](const auto& v) -> nlohmann::json {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>)
                return nullptr;
            else
                return v;
        },
        value);
}

AnalyticsEvent AnalyticsEvent::FromRecord(const AnalyticsEventRecord& record) {
    AnalyticsEvent e;
    e.id = record.id;
    e.name = record.name;
    e.description = record.description;
    for (const AnalyticsParameterRecord& p : record.parameters)
        e.parameters.push_back({p.name, p.description, ParseAnalyticsValue(p.value)});
    return e;
}

// The reference points into the parameters vector, so it lasts only until that vector is changed.
const AnalyticsValue& AnalyticsEvent::GetParameter(std::string_view parameterName) const {
    for (const AnalyticsParameter& p : parameters)
        if (p.name == parameterName)
            return p.value;
    throw std::out_of_range("Event with name <b>" + std::string(parameterName) + "</b> did not found");
}

// The new value may have another type than the old one; nothing ties a parameter to the type it
// was parsed as.
void AnalyticsEvent::SetParameter(std::string_view parameterName, AnalyticsValue value) {
    for (AnalyticsParameter& p : parameters)
        if (p.name == parameterName) {
            p.value = std::move(value);
            return;
        }
    throw std::out_of_range("Event parameter with name <b>" + std::string(parameterName) +
                            "</b> did not found");
}

nlohmann::json AnalyticsEvent::ToJson() const {
    // Starting from an explicit object makes an event without parameters give {} instead of null.
    nlohmann::json values = nlohmann::json::object();
    for (const AnalyticsParameter& p : parameters)
        if (!values.contains(p.name))
            values[p.name] = ::Tolvar::ToJson(p.value);
    return {{"id", id}, {"name", name}, {"parameters", values}};
}

}  // namespace Tolvar
