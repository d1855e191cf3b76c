#include "platform/json/library_json.h"

#include "platform/json/json_error.h"

namespace ph {

std::string LibraryJson::Write(const nlohmann::json& value) {
  try {
    return value.dump();
  } catch (const nlohmann::json::exception& e) {
    throw JsonError(std::string("JSON library could not write the value: ") + e.what());
  }
}

nlohmann::json LibraryJson::Read(std::string_view text) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // The library counts bytes from 1 and points at the byte it stopped on.
    const size_t offset = e.byte > 0 ? e.byte - 1 : 0;
    const auto [line, column] = JsonParseError::LineColumn(text, offset);
    throw JsonParseError("the JSON library could not parse the text", offset, line, column);
  } catch (const nlohmann::json::exception&) {
    // Numbers beyond a double; the library's message quotes the text, so it is not passed on.
    throw JsonError("invalid JSON: a number is out of range");
  }
}

}  // namespace ph
