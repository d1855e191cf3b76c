/*
 * Converts between nlohmann's value tree and RapidJSON's, and writes nlohmann's tree as compact
 * text. Each is a recursive walk that picks its action by the type of the value. Write throws
 * ph::JsonError for what JSON cannot hold, whereas Build makes no such checks.
 */
#include "framework/json/json_values.h"

#include "platform/core/utf8.h"
#include "platform/json/json_error.h"

namespace basalt {
namespace {

using nlohmann::json;
using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// Strings and keys are copied into `alloc`, so the result does not point into `v` but is valid
// only as long as that allocator lives.
rapidjson::Value Build(const json& v, rapidjson::Document::AllocatorType& alloc) {
  switch (v.type()) {
    case json::value_t::boolean:
      return rapidjson::Value(v.get<bool>());
    case json::value_t::number_integer:
      return rapidjson::Value(v.get<int64_t>());
    case json::value_t::number_unsigned:
      return rapidjson::Value(v.get<uint64_t>());
    case json::value_t::number_float:
      return rapidjson::Value(v.get<double>());
    case json::value_t::string: {
      const auto& s = v.get_ref<const std::string&>();
      return rapidjson::Value(s.data(), static_cast<rapidjson::SizeType>(s.size()), alloc);
    }
    case json::value_t::array: {
      rapidjson::Value out(rapidjson::kArrayType);
      for (const auto& item : v) out.PushBack(Build(item, alloc), alloc);
      return out;
    }
    case json::value_t::object: {
      rapidjson::Value out(rapidjson::kObjectType);
      for (const auto& [key, item] : v.items())
        out.AddMember(
            rapidjson::Value(key.data(), static_cast<rapidjson::SizeType>(key.size()), alloc),
            Build(item, alloc), alloc);
      return out;
    }
    // Null lands here, and so does a binary value, which becomes null rather than an error.
    default:
      return rapidjson::Value();
  }
}

// Used for string values and object keys alike, before their bytes reach the writer.
void Utf8OrThrow(const std::string& s) {
  if (!ph::utf8::IsValid(s)) throw ph::JsonError("a string to be written is not valid UTF-8");
}

void Write(const json& v, Writer& w) {
  bool ok = true;
  switch (v.type()) {
    case json::value_t::null:
      ok = w.Null();
      break;
    case json::value_t::boolean:
      ok = w.Bool(v.get<bool>());
      break;
    case json::value_t::number_integer:
      ok = w.Int64(v.get<int64_t>());
      break;
    case json::value_t::number_unsigned:
      ok = w.Uint64(v.get<uint64_t>());
      break;
    case json::value_t::number_float:
      // The writer returns false for NaN and infinities; testing it here gives a message that
      // names the cause, not the general one at the end.
      ok = w.Double(v.get<double>());
      if (!ok) throw ph::JsonError("JSON cannot hold NaN or an infinity");
      break;
    case json::value_t::string: {
      const auto& s = v.get_ref<const std::string&>();
      Utf8OrThrow(s);
      ok = w.String(s.data(), static_cast<rapidjson::SizeType>(s.size()));
      break;
    }
    case json::value_t::array:
      w.StartArray();
      for (const auto& item : v) Write(item, w);
      ok = w.EndArray();
      break;
    case json::value_t::object:
      w.StartObject();
      for (const auto& [key, item] : v.items()) {
        Utf8OrThrow(key);
        w.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
        Write(item, w);
      }
      ok = w.EndObject();
      break;
    default:
      throw ph::JsonError("JSON cannot hold binary values");
  }
  if (!ok) throw ph::JsonError("the JSON writer refused a value");
}

}  // namespace

json ToLibraryValue(const rapidjson::Value& v) {
  if (v.IsNull()) return nullptr;
  if (v.IsBool()) return v.GetBool();
  // Signed is tried first, so 5 becomes a signed integer; 18446744073709551615 does not fit and
  // goes to the unsigned branch; 1.5 fails both and becomes a double.
  if (v.IsInt64()) return v.GetInt64();
  if (v.IsUint64()) return v.GetUint64();
  if (v.IsNumber()) return v.GetDouble();
  if (v.IsString()) return std::string(v.GetString(), v.GetStringLength());
  if (v.IsArray()) {
    json out = json::array();
    for (rapidjson::SizeType i = 0; i < v.Size(); ++i) out.push_back(ToLibraryValue(v[i]));
    return out;
  }
  json out = json::object();
  for (rapidjson::SizeType i = 0; i < v.MemberCount(); ++i) {
    const auto& m = *(v.MemberBegin() + i);
    // Assignment through operator[] means that a repeated key keeps its last value.
    out[std::string(m.name.GetString(), m.name.GetStringLength())] = ToLibraryValue(m.value);
  }
  return out;
}

rapidjson::Document ToEngineValue(const json& value) {
  rapidjson::Document doc;
  // Built with the document's own allocator, so strings and members live as long as the returned
  // document.
  rapidjson::Value built = Build(value, doc.GetAllocator());
  // RapidJSON's assignment moves: the document's root takes over the tree and `built` is left
  // null.
  static_cast<rapidjson::Value&>(doc) = built;
  return doc;
}

std::string WriteEngineText(const json& value) {
  rapidjson::StringBuffer out;
  Writer writer(out);
  Write(value, writer);
  return std::string(out.GetString(), out.GetSize());
}

}  // namespace basalt
