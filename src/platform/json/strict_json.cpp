#include "platform/json/strict_json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_set>
#include <vector>

#include "platform/core/bounded_file.h"
#include "platform/core/utf8.h"
#include "platform/json/json_error.h"

namespace ph::json {
namespace {

constexpr size_t kMaxPointerTokens = 12;

// Whether the value of a JSON number token is below 1 in magnitude (not 0: that is never out
// of range), from where its first significant digit stands.
bool BelowOne(std::string_view token) {
  const size_t e = token.find_first_of("eE");
  int64_t exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view digits = token.substr(e + 1);
    const bool minus = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+'))
      digits.remove_prefix(1);
    // A long exponent only needs its sign and that it is large.
    constexpr int64_t kLarge = int64_t{1} << 40;
    const auto [at, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), exponent);
    if (ec != std::errc() || exponent > kLarge) exponent = kLarge;
    if (minus) exponent = -exponent;
  }
  std::string_view mantissa = token.substr(0, e);
  if (!mantissa.empty() && mantissa.front() == '-') mantissa.remove_prefix(1);
  const size_t point = std::min(mantissa.find('.'), mantissa.size());
  const size_t first = mantissa.find_first_not_of("0.");
  if (first == std::string_view::npos) return true;
  // The power of ten of the first significant digit.
  const int64_t place = first < point ? static_cast<int64_t>(point - first) - 1
                                      : -static_cast<int64_t>(first - point);
  return place + exponent < 0;
}

// The nearest double to a number token (std::from_chars rounds exactly); a value too small
// for a double is 0, as it always read; nullopt for one too large.
std::optional<double> ReadDouble(std::string_view token) {
  double d = 0;
  const auto [at, ec] = std::from_chars(token.data(), token.data() + token.size(), d);
  if (ec == std::errc::result_out_of_range && BelowOne(token))
    return token.front() == '-' ? -0.0 : 0.0;
  if (ec != std::errc() || at != token.data() + token.size() || !std::isfinite(d))
    return std::nullopt;
  return d;
}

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
  // Numbers arrive as their text (kParseNumbersAsStringsFlag) and are read here: the
  // library's own reading of a decimal can land an ulp off, and its exact mode reads past the
  // end of a long number, so a value written back would not read as the same value.
  bool Double(double) { return false; }  // not asked for
  bool RawNumber(const char* s, rapidjson::SizeType n, bool) {
    if (!Value()) return false;
    const std::string_view token(s, n);
    if (token.find_first_of(".eE") == std::string_view::npos && ReadInteger(token)) return true;
    std::optional<double> d = ReadDouble(token);
    // The library's range check misses some spellings ("37.0e308"), and a value that is not
    // finite cannot be written back.
    if (!d) return Refuse("a number is too big to be stored in a double");
    return Done() && _doc.Double(*d);
  }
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

  // An integer as the library would type it: the smallest of int, unsigned, int64 and
  // uint64 that holds it; false when none does (it is then a double).
  bool ReadInteger(std::string_view token) {
    const char* end = token.data() + token.size();
    if (token.front() == '-') {
      int64_t i = 0;
      const auto [at, ec] = std::from_chars(token.data(), end, i);
      if (ec != std::errc() || at != end) return false;
      Done();
      if (i >= std::numeric_limits<int32_t>::min()) return _doc.Int(static_cast<int32_t>(i));
      return _doc.Int64(i);
    }
    uint64_t u = 0;
    const auto [at, ec] = std::from_chars(token.data(), end, u);
    if (ec != std::errc() || at != end) return false;
    Done();
    if (u <= std::numeric_limits<uint32_t>::max()) return _doc.Uint(static_cast<uint32_t>(u));
    return _doc.Uint64(u);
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
  size_t cut = text.size();
  if (cut > max) {
    cut = max;
    // Back up to the start of a character.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  }
  // A fault is one line: control characters (a member name may hold an escaped newline) are
  // written as escapes.
  std::string out;
  for (const char c : text.substr(0, cut)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F) {
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
  return cut < text.size() ? out + "..." : out;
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
    result = reader.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag>(
        bytes, handler);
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
