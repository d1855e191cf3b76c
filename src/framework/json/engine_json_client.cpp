#include "framework/json/engine_json_client.h"

#include <cstdint>
#include <limits>

#include "platform/json/json_error.h"
#include "platform/json/json_reader.h"
#include "platform/json/json_writer.h"

namespace basalt {
namespace {

using nlohmann::json;

// Records speak nlohmann's value tree; the engine's writer and reader speak ph::JsonValue.
ph::JsonValue ToEngineValue(const json& v) {
  switch (v.type()) {
    case json::value_t::null:
      return ph::JsonValue();
    case json::value_t::boolean:
      return ph::JsonValue(v.get<bool>());
    case json::value_t::number_integer:
      return ph::JsonValue(v.get<int64_t>());
    case json::value_t::number_unsigned: {
      const auto u = v.get<uint64_t>();
      if (u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        return ph::JsonValue(static_cast<int64_t>(u));
      return ph::JsonValue(static_cast<double>(u));
    }
    case json::value_t::number_float:
      return ph::JsonValue(v.get<double>());
    case json::value_t::string:
      return ph::JsonValue(v.get<std::string>());
    case json::value_t::array: {
      ph::JsonValue out = ph::JsonValue::MakeArray();
      for (const auto& item : v) out.Push(ToEngineValue(item));
      return out;
    }
    case json::value_t::object: {
      ph::JsonValue out = ph::JsonValue::MakeObject();
      for (const auto& [key, item] : v.items())
        out.AsObject().emplace_back(key, ToEngineValue(item));
      return out;
    }
    default:
      throw ph::JsonError("the engine's JSON writer cannot hold binary values");
  }
}

json ToLibraryValue(const ph::JsonValue& v) {
  switch (v.GetKind()) {
    case ph::JsonValue::Kind::Null:
      return nullptr;
    case ph::JsonValue::Kind::Bool:
      return v.AsBool();
    case ph::JsonValue::Kind::Integer:
      return v.AsInteger();
    case ph::JsonValue::Kind::Number:
      return v.AsNumber();
    case ph::JsonValue::Kind::String:
      return v.AsString();
    case ph::JsonValue::Kind::Array: {
      json out = json::array();
      for (const auto& item : v.AsArray()) out.push_back(ToLibraryValue(item));
      return out;
    }
    case ph::JsonValue::Kind::Object: {
      json out = json::object();
      for (const auto& [key, item] : v.AsObject()) out[key] = ToLibraryValue(item);
      return out;
    }
  }
  return nullptr;
}

}  // namespace

std::string EngineJsonClient::WriteText(const json& value) const {
  return ph::JsonWriter::Write(ToEngineValue(value));
}

json EngineJsonClient::ReadText(std::string_view text) const {
  return ToLibraryValue(ph::JsonReader::Read(text));
}

}  // namespace basalt
