/*
 * Gathers the names of unknown stored fields and logs them as one warning per file. Reports nest
 * as a stack: the constructor makes itself current and remembers the outer one, Note adds to the
 * current report, and the destructor restores the outer one before warning. Reports must therefore
 * end in reverse order of creation.
 */
#include "framework/serialization/serializers/unknown_fields.h"

#include "engine/core/log.h"

namespace Tolvar {

UnknownFieldsReport::UnknownFieldsReport(std::string file) : file(std::move(file)), outer(current) {
    current = this;
}

UnknownFieldsReport::~UnknownFieldsReport() {
    current = outer;
    if (!found.empty())
        Warn(file, found);
}

std::set<std::string>& UnknownFieldsReport::Warned() {
    static std::set<std::string> warned;
    return warned;
}

void UnknownFieldsReport::Note(const std::string& source, const std::vector<std::string>& fields) {
    if (fields.empty())
        return;
    std::vector<std::string>* into = current ? &current->found : nullptr;
    std::vector<std::string> own;
    // Inside a report for "file", a source "file (Kind)" names each field with its kind.
    std::string where;
    // With a report for "a.json", field "forse" from "a.json (Motor)" becomes "'forse' (Motor)";
    // from "b.json" it becomes "'forse' (b.json)".
    if (current)
        where = source.starts_with(current->file) ? source.substr(current->file.size()) : " (" + source + ")";
    for (const std::string& field : fields) (into ? *into : own).push_back("'" + field + "'" + where);
    if (!into)
        Warn(source, own);
}

void UnknownFieldsReport::Warn(const std::string& file, const std::vector<std::string>& fields) {
    // The insert fails for a name already warned about, which silences repeats.
    if (!Warned().insert(file).second)
        return;
    std::string list;
    for (const std::string& field : fields) list += (list.empty() ? "" : ", ") + field;
    Engine::Log::Warning(file.empty() ? std::string("<text>") : file,
                         ": stored values name fields their serializers do not have (ignored): ", list);
}

}  // namespace Tolvar
