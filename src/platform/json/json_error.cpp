/*
 * Builds the parse error's message and turns a byte offset into a line and column by counting
 * newlines up to it.
 */
#include "platform/json/json_error.h"

#include <string_view>
#include <utility>

namespace ph {

JsonParseError::JsonParseError(const std::string& reason, size_t offset, size_t line, size_t column)
    : JsonError("invalid JSON at line " + std::to_string(line) + ", column " +
                std::to_string(column) + ": " + reason),
      _offset(offset),
      _line(line),
      _column(column) {}

std::pair<size_t, size_t> JsonParseError::LineColumn(std::string_view text, size_t offset) {
  size_t line = 1;
  size_t column = 1;
  const size_t end = offset < text.size() ? offset : text.size();
  for (size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return {line, column};
}

}  // namespace ph
