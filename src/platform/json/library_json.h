#pragma once
// LibraryJson: the general JSON library (nlohmann/json) behind the same two operations as the
// engine's reader and writer, with its failures turned into our JsonError types.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace ph {

class LibraryJson {
 public:
  // Compact text. Throws JsonError for strings that are not UTF-8.
  static std::string Write(const nlohmann::json& value);
  // Throws JsonParseError for malformed text. Positions only in the message, as ours.
  static nlohmann::json Read(std::string_view text);
};

}  // namespace ph
