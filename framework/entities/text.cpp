/*
 * Fills numbered placeholders in a stored template and writes the result to the interface text and
 * the text mesh, whichever are present. SetData leaves the template untouched, so it can be called
 * repeatedly with new values, whereas SetValue bypasses the template.
 */
#include "framework/entities/text.h"

#include "engine/render/text_mesh.h"
#include "engine/ui/text.h"

namespace Tolvar::Entities {

void Text::SetValue(const std::string& value) {
    if (auto* text = GetComponent<Engine::Text>()) text->SetText(value);
    if (auto* mesh = GetComponent<Engine::TextMesh>()) mesh->text = value;
}

std::string Text::GetValue() const {
    if (auto* text = GetComponent<Engine::Text>()) return text->GetText();
    if (auto* mesh = GetComponent<Engine::TextMesh>()) return mesh->text;
    return "";
}

void Text::SetText(const std::string& value) {
    parameter = value;
    SetValue(parameter);
}

void Text::SetData(const std::vector<int>& parameters) {
    std::vector<std::string> texts;
    texts.reserve(parameters.size());
    for (int p : parameters) texts.push_back(std::to_string(p));
    SetData(texts);
}

void Text::SetData(const std::vector<std::string>& parameters) { SetValue(Format(parameter, parameters)); }

// Scans once from left to right and does not rescan inserted text. With parameters "3" and "5",
// "{0}/{1} {2} {x}" becomes "3/5 {2} {x}".
std::string Text::Format(const std::string& pattern, const std::vector<std::string>& parameters) {
    std::string out;
    out.reserve(pattern.size());
    size_t i = 0;
    while (i < pattern.size()) {
        if (pattern[i] == '{') {
            size_t j = i + 1;
            while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9') ++j;
            // Needs at least one digit and a closing brace; the limit of nine digits keeps the
            // number at or below 999999999, so stoul cannot overflow.
            if (j > i + 1 && j < pattern.size() && pattern[j] == '}' && j - i - 1 <= 9) {
                const size_t index = std::stoul(pattern.substr(i + 1, j - i - 1));
                if (index < parameters.size()) {
                    out += parameters[index];
                    i = j + 1;
                    continue;
                }
            }
        }
        out += pattern[i++];
    }
    return out;
}

}  // namespace Tolvar::Entities
