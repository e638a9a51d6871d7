#pragma once
// A node that shows text: a template (`parameter`) whose "{i}" placeholders SetData fills.
#include <string>
#include <vector>

#include "framework/entities/node.h"

namespace Tolvar::Entities {

class Text : public Node {
public:
    std::string parameter;

    // The shown value of the interface text ("" when there is none).
    void SetValue(const std::string& value);
    std::string GetValue() const;
    // Stores the template and shows it.
    void SetText(const std::string& value);
    std::string GetText() const { return GetValue(); }
    // Shows the template with each "{i}" replaced by the i-th parameter; others stay as they are.
    void SetData(const std::vector<int>& parameters);
    void SetData(const std::vector<std::string>& parameters);

    static std::string Format(const std::string& pattern, const std::vector<std::string>& parameters);
};

}  // namespace Tolvar::Entities
