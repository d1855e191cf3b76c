#include "platform/json/strict_json.h"

#include <cmath>
#include <unordered_set>
#include <vector>

#include "platform/core/bounded_file.h"
#include "platform/core/utf8.h"
#include "platform/json/json_error.h"

namespace ph::json {
namespace {

constexpr size_t kMaxPointerTokens = 12;

// Passes a reader's events on to the document being built and refuses, on the spot, what
// RapidJSON would let through: deep nesting, duplicate names and malformed UTF-8. It also
// keeps the path to the value being read, so a fault can be named by its pointer.
class StrictHandler {
 public:
  StrictHandler(rapidjson::Document& doc, Fault& fault) : _doc(doc), _fault(fault) {}

  bool Null() { return Value() && Done() && _doc.Null(); }
  bool Bool(bool b) { return Value() && Done() && _doc.Bool(b); }
  bool Int(int i) { return Value() && Done() && _doc.Int(i); }
  bool Uint(unsigned u) { return Value() && Done() && _doc.Uint(u); }
  bool Int64(int64_t i) { return Value() && Done() && _doc.Int64(i); }
  bool Uint64(uint64_t u) { return Value() && Done() && _doc.Uint64(u); }
  bool Double(double d) {
    if (!Value()) return false;
    // The library's own range check misses some spellings ("37.0e308" reads as infinity),
    // and a value that is not finite cannot be written back.
    if (!std::isfinite(d)) return Refuse("a number is too big to be stored in a double");
    return Done() && _doc.Double(d);
  }
  bool RawNumber(const char*, rapidjson::SizeType, bool) { return false; }  // not asked for
  bool String(const char* s, rapidjson::SizeType n, bool copy) {
    if (!Value()) return false;
    if (!utf8::IsValid({s, n})) return Refuse("a string is not valid UTF-8");
    return Done() && _doc.String(s, n, copy);
  }
  bool StartObject() { return Value() && Open(true) && _doc.StartObject(); }
  bool Key(const char* s, rapidjson::SizeType n, bool copy) {
    Level& level = _levels.back();
    if (!utf8::IsValid({s, n})) return Refuse("a member name is not valid UTF-8");
    level.key.assign(s, n);
    level.hasKey = true;
    level.valueDone = false;
    if (!level.names.insert(level.key).second)
      return Refuse("the member name \"" + Excerpt(level.key) + "\" appears twice");
    return _doc.Key(s, n, copy);
  }
  bool EndObject(rapidjson::SizeType members) {
    _levels.pop_back();
    return Done() && _doc.EndObject(members);
  }
  bool StartArray() { return Value() && Open(false) && _doc.StartArray(); }
  bool EndArray(rapidjson::SizeType elements) {
    _levels.pop_back();
    return Done() && _doc.EndArray(elements);
  }

  // The pointer of the value being read. `started`: a fault of our own, found in the value
  // just begun; otherwise the reader stopped, inside the innermost value or just after it.
  std::string Pointer(bool started) const {
    std::string out = "#";
    for (size_t i = 0; i < _levels.size(); ++i) {
      const Level& level = _levels[i];
      const bool innermost = i + 1 == _levels.size();
      if (i >= kMaxPointerTokens) return out + "/...";
      if (level.object) {
        if (!level.hasKey || (innermost && !started && level.valueDone)) break;
        out += "/" + PointerText("/" + EscapeToken(level.key)).substr(2);
      } else {
        const bool next = innermost && !started;
        const size_t index = !next && level.elements > 0 ? level.elements - 1 : level.elements;
        out += "/" + std::to_string(index);
      }
    }
    return out;
  }
  bool Refused() const { return _refused; }

 private:
  struct Level {
    bool object = false;
    size_t elements = 0;
    bool hasKey = false;
    bool valueDone = false;
    std::string key;
    std::unordered_set<std::string> names;
  };

  static std::string EscapeToken(const std::string& key) {
    std::string out;
    for (char c : key) {
      if (c == '~')
        out += "~0";
      else if (c == '/')
        out += "~1";
      else
        out += c;
    }
    return out;
  }

  bool Value() {
    if (!_levels.empty() && !_levels.back().object) ++_levels.back().elements;
    return true;
  }
  // A value of the innermost level is complete.
  bool Done() {
    if (!_levels.empty()) _levels.back().valueDone = true;
    return true;
  }
  bool Open(bool object) {
    if (_levels.size() >= static_cast<size_t>(kMaxDepth))
      return Refuse("nested deeper than " + std::to_string(kMaxDepth) + " levels");
    _levels.push_back(Level{.object = object});
    return true;
  }
  bool Refuse(std::string what) {
    _fault.pointer = Pointer(true);
    _fault.what = std::move(what);
    _refused = true;
    return false;
  }

  rapidjson::Document& _doc;
  Fault& _fault;
  std::vector<Level> _levels;
  bool _refused = false;
};

std::string LowerFirst(std::string text) {
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z')
    text[0] = static_cast<char>(text[0] - 'A' + 'a');
  while (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

void Locate(std::string_view text, size_t offset, Fault& fault) {
  fault.offset = offset;
  const auto [line, column] = JsonParseError::LineColumn(text, offset);
  fault.line = line;
  fault.column = column;
}

}  // namespace

std::string Fault::Text() const {
  if (!offset) return pointer + ": " + what;
  return pointer + ": line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
         what;
}

std::string Excerpt(std::string_view text, size_t max) {
  if (text.size() <= max) return std::string(text);
  size_t cut = max;
  // Back up to the start of a character.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "...";
}

std::string PointerText(std::string_view pointer) {
  std::string out = "#";
  size_t tokens = 0;
  size_t at = 0;
  while (at < pointer.size()) {
    const size_t next = pointer.find('/', at + 1);
    const std::string_view token = pointer.substr(
        at + 1, next == std::string_view::npos ? std::string_view::npos : next - at - 1);
    if (++tokens > kMaxPointerTokens) return out + "/...";
    out += "/" + Excerpt(token);
    if (next == std::string_view::npos) break;
    at = next;
  }
  return out;
}

std::string PointerText(const rapidjson::Pointer& pointer) {
  rapidjson::StringBuffer text;
  pointer.Stringify(text);
  return PointerText(std::string_view(text.GetString(), text.GetSize()));
}

const char* KindOf(const rapidjson::Value& value) {
  if (value.IsNull()) return "null";
  if (value.IsBool()) return "a bool";
  if (value.IsInt64() || value.IsUint64()) return "an integer";
  if (value.IsNumber()) return "a number";
  if (value.IsString()) return "a string";
  if (value.IsArray()) return "a list";
  return "an object";
}

std::optional<rapidjson::Document> Parse(std::string_view text, Fault& fault) {
  fault = Fault{};
  rapidjson::Document doc;
  StrictHandler handler(doc, fault);
  rapidjson::ParseResult result;
  // The iterative parser keeps its own stack: a deep text cannot overflow ours before the
  // handler refuses it.
  auto generate = [&](rapidjson::Document&) {
    rapidjson::Reader reader;
    rapidjson::MemoryStream bytes(text.data(), text.size());
    result = reader.Parse<rapidjson::kParseIterativeFlag>(bytes, handler);
    return !result.IsError();
  };
  try {
    doc.Populate(generate);
  } catch (const JsonError& e) {
    fault.pointer = handler.Pointer(true);
    fault.what = e.what();
    return std::nullopt;
  } catch (const std::bad_alloc&) {
    fault.what = "too large to read";
    return std::nullopt;
  }
  if (!result.IsError()) return doc;
  Locate(text, result.Offset(), fault);
  if (!handler.Refused()) {
    fault.pointer = handler.Pointer(false);
    fault.what = "not valid JSON (" + LowerFirst(rapidjson::GetParseError_En(result.Code())) + ")";
  }
  return std::nullopt;
}

std::optional<rapidjson::Document> ReadFile(const std::filesystem::path& file, size_t maxBytes,
                                            Fault& fault) {
  std::string error;
  const std::optional<std::string> text = ReadBoundedFile(file, maxBytes, error);
  if (!text) {
    fault = Fault{.pointer = "", .what = error};
    return std::nullopt;
  }
  return Parse(*text, fault);
}

}  // namespace ph::json
