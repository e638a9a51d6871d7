#pragma once
// The component kinds whose stored values sources may give, each with its record: one line per
// kind in component_records.cpp. Values are read strictly through the record's field table.
#include <nlohmann/json.hpp>
#include <string>

#include "tools/content/source_fields.h"

namespace Tolvar::Tools {

struct ComponentRecordKind {
    std::string kind;  // full kind name
    // Reads a `values` mapping and returns the component record JSON.
    nlohmann::json (*read)(SourceFields& values, const std::string& kind);
};

// nullptr for a kind without a record.
const ComponentRecordKind* FindComponentRecord(const std::string& kind);

}  // namespace Tolvar::Tools
