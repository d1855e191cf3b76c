/*
 * Gives checked access to the variant behind a JSON value. The As methods compare the kind first
 * and report a mismatch through WrongKind, while Find and Size answer null or 0 for kinds they do
 * not apply to. Set and Push go through the mutable accessors, so they throw on the wrong kind
 * too. Members are a plain vector searched from the front; Set keeps names unique, and code that
 * appends through AsObject must do so itself.
 */
#include "platform/json/json_value.h"

#include "platform/json/json_error.h"

namespace ph {
namespace {

[[noreturn]] void WrongKind(JsonValue::Kind want, JsonValue::Kind have) {
  throw JsonError("JSON value is " + std::string(ToString(have)) + ", not " +
                  std::string(ToString(want)));
}

}  // namespace

std::string_view ToString(JsonValue::Kind kind) {
  switch (kind) {
    case JsonValue::Kind::Null:
      return "null";
    case JsonValue::Kind::Bool:
      return "a bool";
    case JsonValue::Kind::Integer:
      return "an integer";
    case JsonValue::Kind::Number:
      return "a number";
    case JsonValue::Kind::String:
      return "a string";
    case JsonValue::Kind::Array:
      return "an array";
    case JsonValue::Kind::Object:
      return "an object";
  }
  return "unknown";
}

bool JsonValue::AsBool() const {
  if (!IsBool()) WrongKind(Kind::Bool, GetKind());
  return std::get<bool>(_data);
}

int64_t JsonValue::AsInteger() const {
  if (!IsInteger()) WrongKind(Kind::Integer, GetKind());
  return std::get<int64_t>(_data);
}

// An integer is converted, so beyond 2^53 it may round: 9007199254740993 comes back as
// 9007199254740992.
double JsonValue::AsNumber() const {
  if (IsInteger()) return static_cast<double>(std::get<int64_t>(_data));
  if (GetKind() != Kind::Number) WrongKind(Kind::Number, GetKind());
  return std::get<double>(_data);
}

const std::string& JsonValue::AsString() const {
  if (!IsString()) WrongKind(Kind::String, GetKind());
  return std::get<std::string>(_data);
}

const JsonValue::Array& JsonValue::AsArray() const {
  if (!IsArray()) WrongKind(Kind::Array, GetKind());
  return std::get<Array>(_data);
}

JsonValue::Array& JsonValue::AsArray() {
  if (!IsArray()) WrongKind(Kind::Array, GetKind());
  return std::get<Array>(_data);
}

const JsonValue::Object& JsonValue::AsObject() const {
  if (!IsObject()) WrongKind(Kind::Object, GetKind());
  return std::get<Object>(_data);
}

JsonValue::Object& JsonValue::AsObject() {
  if (!IsObject()) WrongKind(Kind::Object, GetKind());
  return std::get<Object>(_data);
}

// The pointer leads into the member vector, so adding a member to this object can leave it
// dangling.
const JsonValue* JsonValue::Find(std::string_view name) const {
  if (!IsObject()) return nullptr;
  for (const auto& [key, value] : std::get<Object>(_data))
    if (key == name) return &value;
  return nullptr;
}

// A null value does not turn into an object here: AsObject throws. Replacing keeps the member's
// old position; a new name goes last. The returned reference holds until the member vector next
// grows.
JsonValue& JsonValue::Set(std::string name, JsonValue value) {
  Object& members = AsObject();
  for (auto& [key, existing] : members) {
    if (key == name) {
      existing = std::move(value);
      return existing;
    }
  }
  members.emplace_back(std::move(name), std::move(value));
  return members.back().second;
}

// Taking the value by copy lets an element of this same array be pushed, even if the array
// reallocates.
void JsonValue::Push(JsonValue value) {
  AsArray().push_back(std::move(value));
}

size_t JsonValue::Size() const {
  if (IsArray()) return std::get<Array>(_data).size();
  if (IsObject()) return std::get<Object>(_data).size();
  return 0;
}

}  // namespace ph
