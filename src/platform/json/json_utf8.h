#pragma once
// UTF-8 checks shared by the engine's JSON reader and writer: JSON text is UTF-8, and both
// refuse bytes that are not (overlong forms, encoded surrogates, beyond U+10FFFF).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ph::utf8 {

// Length of the well-formed sequence starting at text[at], or 0 when it is not one.
size_t SequenceLength(std::string_view text, size_t at);
// Byte offset of the first malformed sequence, or npos.
size_t FindInvalid(std::string_view text);
void Append(std::string& out, uint32_t codePoint);

}  // namespace ph::utf8
