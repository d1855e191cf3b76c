#pragma once
// IJsonConverter: turns values into JSON text and back. The JSON clients implement it; the
// data service's preference managers store values through it.
//
// A record takes part through a pair it provides itself:
//   nlohmann::json ToJson() const;
//   static Record FromJson(const nlohmann::json& value);   // may throw on a wrong shape
// Numbers, strings, bools, std containers and anything nlohmann converts natively need
// nothing; containers of records work too.
//
// Errors: every failure to read (malformed text, or a value tree that does not fit the
// requested type) comes out as ph::JsonError, whichever client is in use.

#include <concepts>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/json/json_error.h"

namespace basalt {

template <class T>
concept JsonRecord = requires(const T& record, const nlohmann::json& value) {
  { record.ToJson() } -> std::convertible_to<nlohmann::json>;
  { T::FromJson(value) } -> std::convertible_to<T>;
};

}  // namespace basalt

// Lets nlohmann convert records (and vectors, maps, optionals of records) through their pair.
template <class T>
requires basalt::JsonRecord<T>
struct nlohmann::adl_serializer<T, void> {
  static void to_json(nlohmann::json& out, const T& record) { out = record.ToJson(); }
  static void from_json(const nlohmann::json& in, T& record) { record = T::FromJson(in); }
};

namespace basalt {

template <class T>
nlohmann::json ToJsonValue(const T& value) {
  return nlohmann::json(value);
}

// Throws ph::JsonError when the value does not have the shape of T.
template <class T>
T FromJsonValue(const nlohmann::json& value) {
  try {
    return value.get<T>();
  } catch (const nlohmann::json::exception& e) {
    throw ph::JsonError(std::string("JSON value does not fit the requested type: ") + e.what());
  }
}

class IJsonConverter {
 public:
  virtual ~IJsonConverter() = default;

  template <class T>
  std::string Serialize(const T& obj) const {
    return WriteText(ToJsonValue(obj));
  }
  // Throws ph::JsonError for malformed text or a value of the wrong shape.
  template <class T>
  T Deserialize(std::string_view json) const {
    return FromJsonValue<T>(ReadText(json));
  }

  // The two operations a client implements: a value tree to text, and text to a tree
  // (ph::JsonError for malformed text).
  virtual std::string WriteText(const nlohmann::json& value) const = 0;
  virtual nlohmann::json ReadText(std::string_view text) const = 0;
};

// The name the services use for "a JSON client, whichever one".
using IJsonClient = IJsonConverter;

}  // namespace basalt
