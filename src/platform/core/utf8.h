#pragma once
// The one UTF-8 decoder of the engine (utfcpp underneath): the JSON reader refuses text this
// finds malformed, and the text renderer draws U+FFFD where it finds the same, so a string
// either reads and shows as it is or is refused, never shown differently from how it was read.

#include <cstddef>
#include <string>
#include <string_view>

namespace ph::utf8 {

// Byte offset of the first malformed sequence (overlong forms, encoded surrogates, beyond
// U+10FFFF, cut off), or npos when the whole text is well-formed.
size_t FindInvalid(std::string_view text);
inline bool IsValid(std::string_view text) {
  return FindInvalid(text) == std::string_view::npos;
}
// Code points, with U+FFFD in place of each malformed sequence.
std::u32string Decode(std::string_view text);

}  // namespace ph::utf8
