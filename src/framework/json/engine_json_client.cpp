#include "framework/json/engine_json_client.h"

#include "framework/json/json_values.h"
#include "platform/json/json_error.h"
#include "platform/json/strict_json.h"

namespace basalt {

std::string EngineJsonClient::WriteText(const nlohmann::json& value) const {
  return WriteEngineText(value);
}

nlohmann::json EngineJsonClient::ReadText(std::string_view text) const {
  ph::json::Fault fault;
  const auto doc = ph::json::Parse(text, fault);
  if (!doc) {
    // Positions and the kind of fault only: stored values may be secrets.
    const size_t offset = fault.offset.value_or(0);
    const auto [line, column] = ph::JsonParseError::LineColumn(text, offset);
    throw ph::JsonParseError(fault.what, offset, line, column);
  }
  return ToLibraryValue(*doc);
}

}  // namespace basalt
