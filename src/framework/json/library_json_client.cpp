/*
 * Passes both client operations straight on to ph::LibraryJson, adding no checks or error handling
 * of its own.
 */
#include "framework/json/library_json_client.h"

#include "platform/json/library_json.h"

namespace basalt {

std::string LibraryJsonClient::WriteText(const nlohmann::json& value) const {
  return ph::LibraryJson::Write(value);
}

nlohmann::json LibraryJsonClient::ReadText(std::string_view text) const {
  return ph::LibraryJson::Read(text);
}

}  // namespace basalt
