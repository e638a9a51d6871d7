#pragma once
// A data file that cannot be used as it is: malformed text, an unknown key, a value of the wrong
// type, a missing file. The message names the file and the field.
#include <stdexcept>
#include <string>

namespace Tolvar {

class DataError : public std::runtime_error {
public:
    DataError(std::string file, std::string field, const std::string& problem)
        : std::runtime_error(Compose(file, field, problem)), file(std::move(file)), field(std::move(field)),
          problem(problem) {}

    const std::string& File() const { return file; }
    const std::string& FieldName() const { return field; }
    const std::string& Problem() const { return problem; }
    // "field 'a.b': problem", or the problem alone (the message without the file).
    std::string Detail() const { return field.empty() ? problem : "field '" + field + "': " + problem; }

private:
    static std::string Compose(const std::string& file, const std::string& field, const std::string& problem) {
        std::string text = file.empty() ? std::string("<text>") : file;
        if (!field.empty()) text += ": field '" + field + "'";
        return text + ": " + problem;
    }

    std::string file;
    std::string field;
    std::string problem;
};

}  // namespace Tolvar
