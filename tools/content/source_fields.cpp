/*
 * Reads one YAML mapping field by field and throws a ContentError with the file and field path on
 * the first problem. Load parses and checks a whole file; Child, List and Entries hand out further
 * readers for nested mappings, with longer paths. A getter that finds its key goes through
 * Required, which records it in used, and Finish compares that set with the keys present. Each
 * reader has its own set, so the caller must call Finish on every nested reader too, after its
 * last read.
 */
#include "tools/content/source_fields.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string_view>

namespace Tolvar::Tools {

SourceFields::SourceFields(YAML::Node node_, std::string file_, std::string path_)
    : node(std::move(node_)), file(std::move(file_)), path(std::move(path_)) {
    // The parameters have been moved from by now, so the error is built from the members.
    if (!node.IsMap())
        throw ContentError(file, path, "expected a mapping of fields");
}

namespace {

// The length of the UTF-8 sequence at `i`, or 0 when the bytes there are not one (overlong forms,
// surrogates and code points past U+10FFFF included): what the JSON writer would later refuse.
size_t Utf8Length(std::string_view text, size_t i) {
    // char may be signed, in which case a byte such as 0xE9 would compare as negative. The cast
    // keeps the range tests below valid.
    const auto at = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = at(i);
    if (c < 0x80)
        return 1;
    size_t n;
    unsigned char lo = 0x80, hi = 0xbf;  // the allowed range of the second byte
    // 0xC0 and 0xC1 could only start overlong forms of ASCII, so two-byte leads begin at 0xC2.
    if (c >= 0xc2 && c <= 0xdf) {
        n = 2;
    } else if (c >= 0xe0 && c <= 0xef) {
        n = 3;
        // A second byte under 0xA0 would encode a value below 0x800, which fits in two bytes.
        if (c == 0xe0)
            lo = 0xa0;
        // 0xED followed by 0xA0 or more would be a surrogate, U+D800 to U+DFFF.
        if (c == 0xed)
            hi = 0x9f;
    } else if (c >= 0xf0 && c <= 0xf4) {
        n = 4;
        // With a second byte under 0x90 the value would be below 0x10000 and fit in three bytes.
        if (c == 0xf0)
            lo = 0x90;
        // 0xF4 0x8F leads the last code points up to U+10FFFF; a higher second byte would pass
        // that limit.
        if (c == 0xf4)
            hi = 0x8f;
    } else {
        return 0;
    }
    // The length test comes first, so a sequence cut off by the end of the text is never read past
    // it.
    if (i + n > text.size() || at(i + 1) < lo || at(i + 1) > hi)
        return 0;
    for (size_t k = 2; k < n; ++k)
        if (at(i + k) < 0x80 || at(i + k) > 0xbf)
            return 0;
    return n;
}

// Position of the first byte that is not UTF-8, or npos.
size_t FirstBadByte(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const size_t n = Utf8Length(text, i);
        if (n == 0)
            return i;
        i += n;
    }
    return std::string_view::npos;
}

// The text with every byte that is not UTF-8 shown as \xNN, so a message can quote it.
std::string Printable(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const size_t n = Utf8Length(text, i);
        if (n == 0) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(text[i]));
            out += hex;
            // Only the one bad byte is skipped, so valid text after it still shows: the bytes 63
            // 61 66 E9 21 come out as caf\xE9!
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

// The text must hold a bad byte, as both callers have checked; otherwise FirstBadByte returns npos
// and the lookup is out of range. YAML marks count lines from zero, hence the added one.
std::string BadTextProblem(const char* what, std::string_view text, const YAML::Mark& mark) {
    const size_t at = FirstBadByte(text);
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(text[at]));
    return std::string(what) + " '" + Printable(text) + "' holds the byte " + byte + ", which is not UTF-8" +
           (mark.is_null() ? std::string() : " (line " + std::to_string(mark.line + 1) + ")") +
           "; sources must be UTF-8 text";
}

// Sources are UTF-8: a stray byte (a file saved in another encoding) is reported where it is,
// instead of surfacing later as a nameless failure of whatever writes the value out.
void CheckUtf8(const YAML::Node& node, const std::string& file, const std::string& path) {
    // Walks the tree depth first and extends the path on the way, so an error deep inside names a
    // place like sounds[2].name. Nulls hold no text and pass.
    switch (node.Type()) {
        case YAML::NodeType::Scalar:
            if (FirstBadByte(node.Scalar()) != std::string_view::npos)
                throw ContentError(file, path, BadTextProblem("the value", node.Scalar(), node.Mark()));
            break;
        case YAML::NodeType::Sequence:
            for (size_t i = 0; i < node.size(); ++i)
                CheckUtf8(node[i], file, path + "[" + std::to_string(i) + "]");
            break;
        case YAML::NodeType::Map:
            for (const auto& kv : node) {
                // A key that is itself a list or mapping has no name to add to the path, so its
                // parts are checked under the parent's path.
                if (!kv.first.IsScalar()) {
                    CheckUtf8(kv.first, file, path);
                    CheckUtf8(kv.second, file, path);
                    continue;
                }
                // The key is checked before it joins the path, so the field path in a later
                // message is itself valid UTF-8.
                const std::string& key = kv.first.Scalar();
                if (FirstBadByte(key) != std::string_view::npos)
                    throw ContentError(file, path, BadTextProblem("the key", key, kv.first.Mark()));
                CheckUtf8(kv.second, file, path.empty() ? key : path + "." + key);
            }
            break;
        default:
            break;
    }
}

}  // namespace

// Errors carry displayName, not the path on disk. The UTF-8 check covers the whole tree up front,
// so the getters need not repeat it.
SourceFields SourceFields::Load(const std::string& filePath, const std::string& displayName) {
    YAML::Node root;
    try {
        root = YAML::LoadFile(filePath);
    } catch (const YAML::Exception& e) {
        std::ostringstream msg;
        msg << "not valid YAML (line " << e.mark.line + 1 << "): " << e.msg;
        throw ContentError(displayName, "", msg.str());
    }
    // An empty file parses as null and is refused here too.
    if (!root.IsMap())
        throw ContentError(displayName, "", "the top level must be a mapping of fields");
    CheckUtf8(root, displayName, "");
    return SourceFields(root, displayName, "");
}

// Never returns, which is why getters such as Int and Choice can end with this call instead of a
// return.
void SourceFields::Fail(const std::string& key, const std::string& problem) const {
    throw ContentError(file, FieldPath(key), problem);
}

// Looking does not mark the key as used, so a key that is only tested here is still reported by
// Finish. A key with an empty value counts as present.
bool SourceFields::Has(const std::string& key) const {
    return static_cast<bool>(node[key]);
}

bool SourceFields::IsList(const std::string& key) const {
    return Has(key) && node[key].IsSequence();
}

// A key with nothing after its colon is null and treated as missing. Has is true for it, so the
// getters with a fallback also end up here and throw instead of using the fallback.
YAML::Node SourceFields::Required(const std::string& key) {
    used.insert(key);
    YAML::Node n = node[key];
    if (!n || n.IsNull())
        Fail(key, "missing required field");
    return n;
}

// The key serves only for the error path, so Floats can pass an indexed name such as size[2] for a
// list element.
float SourceFields::ToFloat(const YAML::Node& n, const std::string& key) const {
    if (!n.IsScalar())
        Fail(key, "expected a number");
    try {
        const double v = n.as<double>();
        // YAML's .inf and .nan convert without an error, so they have to be refused separately.
        if (!std::isfinite(v))
            Fail(key, "expected a finite number");
        return static_cast<float>(v);
    } catch (const YAML::Exception&) {
        Fail(key, "expected a number, found '" + n.Scalar() + "'");
    }
}

float SourceFields::Float(const std::string& key) {
    return ToFloat(Required(key), key);
}

// The comma expression records the key and then yields the fallback, which is not checked.
float SourceFields::Float(const std::string& key, float fallback) {
    return Has(key) ? Float(key) : (used.insert(key), fallback);
}

int SourceFields::Int(const std::string& key) {
    YAML::Node n = Required(key);
    try {
        // A scalar that does not convert, such as 1.5 or a word, throws into the empty catch,
        // while a list or mapping skips the return. Both reach the same Fail below.
        if (n.IsScalar())
            return n.as<int>();
    } catch (const YAML::Exception&) {
    }
    Fail(key, "expected a whole number");
}

int SourceFields::Int(const std::string& key, int fallback) {
    return Has(key) ? Int(key) : (used.insert(key), fallback);
}

bool SourceFields::Bool(const std::string& key, bool fallback) {
    if (!Has(key))
        return used.insert(key), fallback;
    YAML::Node n = Required(key);
    // yaml-cpp also converts words such as yes, no, on and off.
    try {
        if (n.IsScalar())
            return n.as<bool>();
    } catch (const YAML::Exception&) {
    }
    Fail(key, "expected true or false");
}

// Returns the scalar's text without looking at its type, so an unquoted 12 reads as the string 12.
std::string SourceFields::String(const std::string& key) {
    YAML::Node n = Required(key);
    if (!n.IsScalar())
        Fail(key, "expected text");
    return n.Scalar();
}

std::string SourceFields::String(const std::string& key, const std::string& fallback) {
    return Has(key) ? String(key) : (used.insert(key), fallback);
}

std::string SourceFields::Choice(const std::string& key, const std::vector<std::string>& allowed) {
    const std::string v = String(key);
    for (const std::string& a : allowed)
        if (a == v)
            return v;
    // Reached only when no word matched exactly, case included; the message then lists the
    // choices.
    std::string list;
    for (const std::string& a : allowed) list += (list.empty() ? "" : ", ") + a;
    Fail(key, "'" + v + "' is not one of: " + list);
}

std::string SourceFields::Choice(const std::string& key, const std::vector<std::string>& allowed,
                                 const std::string& fallback) {
    // The fallback is returned without being compared with the allowed words.
    return Has(key) ? Choice(key, allowed) : (used.insert(key), fallback);
}

Engine::Color SourceFields::ColorValue(const std::string& key) {
    const std::string text = String(key);
    Engine::Color c;
    if (!Engine::Color::FromHex(text.c_str(), c))
        Fail(key, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found '" + text + "'");
    return c;
}

Engine::Color SourceFields::ColorValue(const std::string& key, Engine::Color fallback) {
    return Has(key) ? ColorValue(key) : (used.insert(key), fallback);
}

std::vector<float> SourceFields::Floats(const std::string& key) {
    YAML::Node n = Required(key);
    if (!n.IsSequence())
        Fail(key, "expected a list of numbers");
    std::vector<float> out;
    for (size_t i = 0; i < n.size(); ++i) out.push_back(ToFloat(n[i], key + "[" + std::to_string(i) + "]"));
    return out;
}

std::vector<std::string> SourceFields::Strings(const std::string& key) {
    YAML::Node n = Required(key);
    if (!n.IsSequence())
        Fail(key, "expected a list of names");
    std::vector<std::string> out;
    for (size_t i = 0; i < n.size(); ++i) {
        if (!n[i].IsScalar())
            Fail(key + "[" + std::to_string(i) + "]", "expected a name");
        out.push_back(n[i].Scalar());
    }
    return out;
}

Engine::Vector3 SourceFields::Vector(const std::string& key) {
    const std::vector<float> v = Floats(key);
    if (v.size() != 3)
        Fail(key, "expected three numbers [x, y, z]");
    return {v[0], v[1], v[2]};
}

Engine::Vector3 SourceFields::Vector(const std::string& key, Engine::Vector3 fallback) {
    return Has(key) ? Vector(key) : (used.insert(key), fallback);
}

SourceFields SourceFields::Child(const std::string& key) {
    YAML::Node n = Required(key);
    if (!n.IsMap())
        Fail(key, "expected a mapping of fields");
    // The child starts with an empty used set. This reader now counts the key as read, but only
    // the child's own Finish checks the fields inside it.
    return SourceFields(n, file, FieldPath(key));
}

std::vector<SourceFields> SourceFields::List(const std::string& key) {
    YAML::Node n = Required(key);
    if (!n.IsSequence())
        Fail(key, "expected a list");
    // Every item is checked before any is returned, so a third item of the wrong type stops the
    // caller from processing the first two.
    std::vector<SourceFields> out;
    for (size_t i = 0; i < n.size(); ++i) {
        const std::string itemPath = FieldPath(key) + "[" + std::to_string(i) + "]";
        if (!n[i].IsMap())
            throw ContentError(file, itemPath, "expected a mapping of fields");
        out.emplace_back(n[i], file, itemPath);
    }
    return out;
}

std::vector<std::pair<std::string, SourceFields>> SourceFields::Entries(const std::string& key) {
    YAML::Node n = Required(key);
    if (!n.IsMap())
        Fail(key, "expected a mapping");
    std::vector<std::pair<std::string, SourceFields>> out;
    // The names here are data rather than known fields, so each is returned beside its reader
    // instead of being held against used.
    for (const auto& kv : n) {
        const std::string name = kv.first.Scalar();
        const std::string itemPath = FieldPath(key) + "." + name;
        if (!kv.second.IsMap())
            throw ContentError(file, itemPath, "expected a mapping of fields");
        out.emplace_back(name, SourceFields(kv.second, file, itemPath));
    }
    return out;
}

// Marks nothing as used: the caller still has to read each key it gets, or Finish will report it.
std::vector<std::string> SourceFields::Keys() const {
    std::vector<std::string> keys;
    for (const auto& kv : node) keys.push_back(kv.first.Scalar());
    return keys;
}

// Stops at the first unread key, so several misspelt fields are reported one per run.
void SourceFields::Finish() const {
    for (const auto& kv : node) {
        const std::string key = kv.first.Scalar();
        if (!used.count(key))
            Fail(key, "unknown field");
    }
}

}  // namespace Tolvar::Tools
