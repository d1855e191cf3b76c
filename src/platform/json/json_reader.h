#pragma once
// JsonReader: the engine's strict JSON reader (RFC 8259 and nothing more): one value, with
// only JSON whitespace around it; no comments, trailing commas, single quotes, leading zeros,
// NaN or duplicate member names; strings must be well-formed UTF-8 with escaped control
// characters. Integers that fit 64 bits stay integers; other numbers are doubles.

#include <string_view>

#include "platform/json/json_value.h"

namespace ph {

class JsonReader {
 public:
  // Deeper nesting is refused rather than risking the stack.
  static constexpr int kMaxDepth = 256;

  // Throws JsonParseError (a JsonError) with the line and column of the fault.
  static JsonValue Read(std::string_view text);
};

}  // namespace ph
