#pragma once
// Stored members that name no field. Block descriptions are read leniently (an unknown member is
// skipped), but a misspelt member must not vanish without a word: every one found while a block
// file is initialised is gathered, and the file gets one warning naming them all, once per run.
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/helpers/fields.h"

namespace Tolvar {

// The members of `values` (and of nested records, "motor.forse") that name no field of R;
// members starting with '$' are the loaders' own.
template <Record R>
void FindUnknownFields(const nlohmann::json& values, const std::string& prefix,
                       std::vector<std::string>& out) {
    if (!values.is_object())
        return;
    for (auto it = values.begin(); it != values.end(); ++it) {
        const std::string& key = it.key();
        if (key.starts_with('$'))
            continue;
        bool known = false;
        ForEachField<R>([&](const auto& field) {
            if (known || field.name != key)
                return;
            known = true;
            using V = typename std::decay_t<decltype(field)>::Type;
            using Item = typename std::conditional_t<IsOptional<V>::value, V, std::optional<V>>::value_type;
            if constexpr (Record<Item>) {
                FindUnknownFields<Item>(*it, prefix + key + ".", out);
            } else if constexpr (IsVector<Item>::value) {
                if constexpr (Record<typename Item::value_type>)
                    if (it->is_array())
                        for (size_t i = 0; i < it->size(); ++i)
                            FindUnknownFields<typename Item::value_type>(
                                (*it)[i], prefix + key + "[" + std::to_string(i) + "].", out);
            }
        });
        if (!known)
            out.push_back(prefix + key);
    }
}

class UnknownFieldsReport {
public:
    // Gathers what is noted while it lives and warns once for `file` when it ends.
    explicit UnknownFieldsReport(std::string file);
    ~UnknownFieldsReport();
    UnknownFieldsReport(const UnknownFieldsReport&) = delete;
    UnknownFieldsReport& operator=(const UnknownFieldsReport&) = delete;

    // Unknown members met while reading `source` (a file, or "file (Kind)"). With no report
    // open, `source` gets its own warning, once per run.
    static void Note(const std::string& source, const std::vector<std::string>& fields);

private:
    static void Warn(const std::string& file, const std::vector<std::string>& fields);
    static std::set<std::string>& Warned();

    std::string file;
    std::vector<std::string> found;
    UnknownFieldsReport* outer;
    static inline UnknownFieldsReport* current = nullptr;
};

}  // namespace Tolvar
