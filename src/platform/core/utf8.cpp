/*
 * Validates UTF-8 and decodes it to code points with utfcpp.
 */
#include "platform/core/utf8.h"

#include <iterator>

#include <utf8.h>

namespace ph::utf8 {

size_t FindInvalid(std::string_view text) {
  const auto at = ::utf8::find_invalid(text.begin(), text.end());
  return at == text.end() ? std::string_view::npos : static_cast<size_t>(at - text.begin());
}

std::u32string Decode(std::string_view text) {
  std::u32string out;
  // A code point takes at least one byte, so the byte count is always room enough.
  out.reserve(text.size());
  // The unchecked decoder needs well-formed input, so malformed text is repaired first.
  if (IsValid(text)) {
    ::utf8::unchecked::utf8to32(text.begin(), text.end(), std::back_inserter(out));
    return out;
  }
  std::string repaired;
  ::utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(repaired), 0xFFFD);
  ::utf8::unchecked::utf8to32(repaired.begin(), repaired.end(), std::back_inserter(out));
  return out;
}

}  // namespace ph::utf8
