#pragma once
// JsonWriter: the engine's JSON writer over JsonValue. Compact by default; `pretty` puts one
// member or element per line, indented by two spaces. Doubles are written in their shortest
// form that reads back to the same value, always with a fraction or exponent, so a number
// stays a number and an integer stays an integer through a round trip.

#include <string>

#include "platform/json/json_value.h"

namespace ph {

class JsonWriter {
 public:
  // Throws JsonError for what JSON cannot hold: NaN, infinities, strings that are not UTF-8.
  static std::string Write(const JsonValue& value, bool pretty = false);
};

}  // namespace ph
