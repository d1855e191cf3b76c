#pragma once
// JsonValue: the value tree of the engine's own JSON reader and writer: null, bool, integer,
// number, string, array and object. Objects keep their members in insertion order, with
// unique names, so written text is stable.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace ph {

class JsonValue {
 public:
  enum class Kind { Null, Bool, Integer, Number, String, Array, Object };
  using Array = std::vector<JsonValue>;
  using Member = std::pair<std::string, JsonValue>;
  using Object = std::vector<Member>;

  JsonValue() = default;
  JsonValue(std::nullptr_t) {}
  JsonValue(bool value) : _data(value) {}
  JsonValue(int value) : _data(static_cast<int64_t>(value)) {}
  JsonValue(int64_t value) : _data(value) {}
  JsonValue(double value) : _data(value) {}
  JsonValue(std::string value) : _data(std::move(value)) {}
  JsonValue(const char* value) : _data(std::string(value)) {}
  JsonValue(Array value) : _data(std::move(value)) {}
  JsonValue(Object value) : _data(std::move(value)) {}

  static JsonValue MakeArray() { return JsonValue(Array{}); }
  static JsonValue MakeObject() { return JsonValue(Object{}); }

  Kind GetKind() const { return static_cast<Kind>(_data.index()); }
  bool IsNull() const { return GetKind() == Kind::Null; }
  bool IsBool() const { return GetKind() == Kind::Bool; }
  bool IsInteger() const { return GetKind() == Kind::Integer; }
  // Integers count as numbers.
  bool IsNumber() const { return IsInteger() || GetKind() == Kind::Number; }
  bool IsString() const { return GetKind() == Kind::String; }
  bool IsArray() const { return GetKind() == Kind::Array; }
  bool IsObject() const { return GetKind() == Kind::Object; }

  // Each throws JsonError when the value is of another kind.
  bool AsBool() const;
  int64_t AsInteger() const;
  double AsNumber() const;  // integers too
  const std::string& AsString() const;
  const Array& AsArray() const;
  Array& AsArray();
  const Object& AsObject() const;
  Object& AsObject();

  // Object members by name: null when absent (or not an object).
  const JsonValue* Find(std::string_view name) const;
  // Adds or replaces a member; the value must be an object.
  JsonValue& Set(std::string name, JsonValue value);
  // Appends to an array.
  void Push(JsonValue value);
  // Elements of an array or members of an object; 0 otherwise.
  size_t Size() const;

  friend bool operator==(const JsonValue&, const JsonValue&) = default;

 private:
  // Order matches Kind.
  std::variant<std::nullptr_t, bool, int64_t, double, std::string, Array, Object> _data;
};

std::string_view ToString(JsonValue::Kind kind);

}  // namespace ph
