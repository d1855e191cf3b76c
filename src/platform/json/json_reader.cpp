/*
 * Parses a text by recursive descent, with one position that all methods move forward. Document
 * reads a single value; Value picks the method by the first character, and objects and arrays call
 * Value again for what they hold. Each method leaves the position just after what it read. A fault
 * throws at once, so no partial value is ever returned.
 */
#include "platform/json/json_reader.h"

#include <charconv>
#include <string>
#include <system_error>

#include "platform/json/json_error.h"
#include "platform/json/json_utf8.h"

namespace ph {
namespace {

class Parser {
 public:
  explicit Parser(std::string_view text) : _text(text) {}

  JsonValue Document() {
    SkipWhitespace();
    if (AtEnd()) Fail("no value");
    JsonValue value = Value(0);
    SkipWhitespace();
    if (!AtEnd()) Fail("unexpected text after the value");
    return value;
  }

 private:
  [[noreturn]] void Fail(const std::string& reason) const { FailAt(reason, _pos); }
  // Takes the position apart from _pos for faults whose start has already been passed. Line and
  // column are worked out only here, so parsing need not keep track of them.
  [[noreturn]] void FailAt(const std::string& reason, size_t at) const {
    const auto [line, column] = JsonParseError::LineColumn(_text, at);
    throw JsonParseError(reason, at, line, column);
  }

  bool AtEnd() const { return _pos >= _text.size(); }
  // Reads without a bounds check: callers must have ruled out AtEnd first.
  char Peek() const { return _text[_pos]; }

  void SkipWhitespace() {
    while (!AtEnd()) {
      const char c = Peek();
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
      ++_pos;
    }
  }

  void Expect(char c, const char* what) {
    if (AtEnd() || Peek() != c) Fail(std::string("expected ") + what);
    ++_pos;
  }

  // `depth` is the number of containers around the value. Only '{' and '[' raise it, so 256 nested
  // arrays are read and the 257th is refused.
  JsonValue Value(int depth) {
    if (AtEnd()) Fail("unexpected end of text");
    switch (Peek()) {
      case '{':
        return ObjectValue(depth + 1);
      case '[':
        return ArrayValue(depth + 1);
      case '"':
        return JsonValue(StringValue());
      case 't':
        Literal("true");
        return JsonValue(true);
      case 'f':
        Literal("false");
        return JsonValue(false);
      case 'n':
        Literal("null");
        return JsonValue();
      default:
        if (Peek() == '-' || (Peek() >= '0' && Peek() <= '9')) return NumberValue();
        // Fail does not return, so the switch needs no value after it.
        Fail("unexpected character");
    }
  }

  void Literal(std::string_view word) {
    // substr stops at the end of the text, so a cut-off "tru" compares unequal instead of reading
    // past it. In "truex" the word matches and the caller trips over the "x".
    if (_text.substr(_pos, word.size()) != word) Fail("invalid literal");
    _pos += word.size();
  }

  JsonValue ObjectValue(int depth) {
    if (depth > JsonReader::kMaxDepth) Fail("nesting too deep");
    ++_pos;  // '{'
    JsonValue object = JsonValue::MakeObject();
    SkipWhitespace();
    if (!AtEnd() && Peek() == '}') {
      ++_pos;
      return object;
    }
    while (true) {
      SkipWhitespace();
      // Also reached after a comma, which is how a trailing comma before '}' is refused.
      if (AtEnd() || Peek() != '"') Fail("expected a member name");
      const size_t nameAt = _pos;
      std::string name = StringValue();
      if (object.Find(name)) FailAt("duplicate member name", nameAt);
      SkipWhitespace();
      Expect(':', "':' after a member name");
      SkipWhitespace();
      JsonValue value = Value(depth);
      object.AsObject().emplace_back(std::move(name), std::move(value));
      SkipWhitespace();
      if (AtEnd()) Fail("unterminated object");
      if (Peek() == ',') {
        ++_pos;
        continue;
      }
      Expect('}', "',' or '}' in an object");
      return object;
    }
  }

  JsonValue ArrayValue(int depth) {
    if (depth > JsonReader::kMaxDepth) Fail("nesting too deep");
    ++_pos;  // '['
    JsonValue array = JsonValue::MakeArray();
    SkipWhitespace();
    if (!AtEnd() && Peek() == ']') {
      ++_pos;
      return array;
    }
    while (true) {
      SkipWhitespace();
      // After a comma a ']' lands in Value and fails there, so trailing commas are refused here
      // too.
      array.Push(Value(depth));
      SkipWhitespace();
      if (AtEnd()) Fail("unterminated array");
      if (Peek() == ',') {
        ++_pos;
        continue;
      }
      Expect(']', "',' or ']' in an array");
      return array;
    }
  }

  uint32_t Hex4() {
    // Checked once for all four digits, so the loop can read without looking for the end.
    if (_pos + 4 > _text.size()) Fail("incomplete \\u escape");
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = _text[_pos++];
      // Each digit moves the earlier ones up four bits: "00e9" gives 0xE, then 0xE9.
      v <<= 4;
      if (c >= '0' && c <= '9')
        v |= uint32_t(c - '0');
      else if (c >= 'a' && c <= 'f')
        v |= uint32_t(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        v |= uint32_t(c - 'A' + 10);
      else
        FailAt("invalid \\u escape", _pos - 1);
    }
    return v;
  }

  std::string StringValue() {
    ++_pos;  // opening quote
    std::string out;
    while (true) {
      if (AtEnd()) Fail("unterminated string");
      const char c = Peek();
      if (c == '"') {
        ++_pos;
        return out;
      }
      // The cast matters where char is signed: bytes from 0x80 up would be negative and pass for
      // control characters.
      if (static_cast<unsigned char>(c) < 0x20) Fail("control character in a string");
      if (c == '\\') {
        const size_t escapeAt = _pos;
        ++_pos;
        if (AtEnd()) Fail("unterminated string");
        const char e = _text[_pos++];
        switch (e) {
          case '"':
            out += '"';
            break;
          case '\\':
            out += '\\';
            break;
          case '/':
            out += '/';
            break;
          case 'b':
            out += '\b';
            break;
          case 'f':
            out += '\f';
            break;
          case 'n':
            out += '\n';
            break;
          case 'r':
            out += '\r';
            break;
          case 't':
            out += '\t';
            break;
          case 'u': {
            uint32_t cp = Hex4();
            if (cp >= 0xDC00 && cp <= 0xDFFF) FailAt("unpaired surrogate", escapeAt);
            // A high surrogate stands for nothing alone and must be followed at once by an escaped
            // low one.
            if (cp >= 0xD800 && cp <= 0xDBFF) {
              if (_text.substr(_pos, 2) != "\\u") FailAt("unpaired surrogate", escapeAt);
              _pos += 2;
              const uint32_t low = Hex4();
              if (low < 0xDC00 || low > 0xDFFF) FailAt("unpaired surrogate", escapeAt);
              // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
              cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            }
            utf8::Append(out, cp);
            break;
          }
          default:
            FailAt("invalid escape", escapeAt);
        }
        continue;
      }
      // Whole UTF-8 sequences are copied, so a multi-byte character is checked before any of its
      // bytes reach the result.
      const size_t n = utf8::SequenceLength(_text, _pos);
      if (n == 0) Fail("invalid UTF-8");
      out.append(_text.substr(_pos, n));
      _pos += n;
    }
  }

  // Walks over the number by JSON's grammar first and converts afterwards, because from_chars
  // alone would accept forms such as "01" or "1.".
  JsonValue NumberValue() {
    const size_t start = _pos;
    bool isInteger = true;
    if (Peek() == '-') ++_pos;
    if (AtEnd() || !IsDigit(Peek())) Fail("invalid number");
    if (Peek() == '0') {
      ++_pos;
      if (!AtEnd() && IsDigit(Peek())) FailAt("leading zero in a number", start);
    } else {
      while (!AtEnd() && IsDigit(Peek())) ++_pos;
    }
    if (!AtEnd() && Peek() == '.') {
      isInteger = false;
      ++_pos;
      if (AtEnd() || !IsDigit(Peek())) Fail("digit expected after '.'");
      while (!AtEnd() && IsDigit(Peek())) ++_pos;
    }
    if (!AtEnd() && (Peek() == 'e' || Peek() == 'E')) {
      isInteger = false;
      ++_pos;
      if (!AtEnd() && (Peek() == '+' || Peek() == '-')) ++_pos;
      if (AtEnd() || !IsDigit(Peek())) Fail("digit expected in an exponent");
      while (!AtEnd() && IsDigit(Peek())) ++_pos;
    }
    const char* first = _text.data() + start;
    const char* last = _text.data() + _pos;
    if (isInteger) {
      int64_t v = 0;
      auto [ptr, ec] = std::from_chars(first, last, v);
      // 9223372036854775807 still fits and stays an integer; one more falls through to the double
      // below.
      if (ec == std::errc() && ptr == last) return JsonValue(v);
      // Too large for 64 bits: kept as a double, as other readers do.
    }
    double d = 0;
    auto [ptr, ec] = std::from_chars(first, last, d);
    // from_chars reports this same error for too large and too small, so the text itself has to
    // tell them apart: 1e400 is refused, 1e-400 becomes 0.
    if (ec == std::errc::result_out_of_range) {
      // Underflow reads as zero; overflow cannot be held.
      if (!LooksTiny(first, last)) FailAt("number out of range", start);
      // The sign survives the underflow: -1e-400 reads as -0.0.
      return JsonValue(*first == '-' ? -0.0 : 0.0);
    }
    if (ec != std::errc() || ptr != last) FailAt("invalid number", start);
    return JsonValue(d);
  }

  // An exponent below zero: the value underflowed rather than overflowed.
  static bool LooksTiny(const char* first, const char* last) {
    // Stops one short of the end because p[1] is read too.
    for (const char* p = first; p + 1 < last; ++p)
      if ((*p == 'e' || *p == 'E') && p[1] == '-') return true;
    return false;
  }

  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  std::string_view _text;
  size_t _pos = 0;
};

}  // namespace

JsonValue JsonReader::Read(std::string_view text) {
  return Parser(text).Document();
}

}  // namespace ph
