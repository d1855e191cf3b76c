#pragma once
// The one error both JSON backends raise for text they cannot read, or for a value tree that
// does not have the shape a record expects. Callers catch this type only.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace ph {

class JsonError : public std::runtime_error {
 public:
  explicit JsonError(const std::string& what) : std::runtime_error(what) {}
};

// A malformed text. `offset` is the byte at which reading stopped; line and column count
// from 1. The message holds positions only, never the text itself: settings files keep
// secrets that must not reach the log.
class JsonParseError : public JsonError {
 public:
  JsonParseError(const std::string& reason, size_t offset, size_t line, size_t column);

  size_t Offset() const { return _offset; }
  size_t Line() const { return _line; }
  size_t Column() const { return _column; }

  // Line and column of byte `offset` of `text` (both from 1).
  static std::pair<size_t, size_t> LineColumn(std::string_view text, size_t offset);

 private:
  size_t _offset;
  size_t _line;
  size_t _column;
};

}  // namespace ph
