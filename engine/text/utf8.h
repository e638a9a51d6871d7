#pragma once
// UTF-8 decoding without allocation: layout walks strings code point by code point.
#include <cstddef>
#include <string_view>

namespace Engine::Utf8 {

// Decodes the code point at text[index] and advances index past it. Malformed bytes decode
// to U+FFFD one byte at a time, so a bad string never stalls or reads past its end.
char32_t Next(std::string_view text, size_t& index);

// Number of code points in text.
size_t Length(std::string_view text);

}  // namespace Engine::Utf8
