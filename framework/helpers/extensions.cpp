/*
 * Builds URL query strings, percent-encoding keys and values before joining them.
 */
#include "framework/helpers/extensions.h"

namespace Tolvar {

std::string EscapeQueryComponent(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Unsigned, because a negative char would make c >> 4 a negative index. A space, 0x20,
        // becomes hex[2] and hex[0], so %20.
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '_' || c == '.' || c == '~';
        if (unreserved) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string ToQueryString(const NameValueCollection& collection) {
    std::string out = "?";
    bool first = true;
    for (const auto& [key, values] : collection) {
        // A key a with the values 1 and 2 gives ?a=1&a=2, a key without values adds nothing, and
        // an empty collection gives a lone ?.
        for (const auto& value : values) {
            if (!first) out += '&';
            first = false;
            out += EscapeQueryComponent(key);
            out += '=';
            out += EscapeQueryComponent(value);
        }
    }
    return out;
}

}  // namespace Tolvar
