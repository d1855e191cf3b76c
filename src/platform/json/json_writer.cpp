/*
 * Turns a value tree into JSON text by recursive descent. Write makes one Writer per call, Value
 * appends each node to a shared output string, and Take hands that string over at the end. Number
 * and String throw on what JSON cannot hold, and the partial text is then discarded with the
 * Writer.
 */
#include "platform/json/json_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/json/json_error.h"
#include "platform/json/json_utf8.h"

namespace ph {
namespace {

class Writer {
 public:
  explicit Writer(bool pretty) : _pretty(pretty) {}

  // `depth` counts the enclosing containers and only sets the indentation. Children are written at
  // depth + 1 and the closing bracket at depth, so a pretty [1] puts the 1 after two spaces and
  // the bracket at the margin.
  void Value(const JsonValue& v, int depth) {
    switch (v.GetKind()) {
      case JsonValue::Kind::Null:
        _out += "null";
        break;
      case JsonValue::Kind::Bool:
        _out += v.AsBool() ? "true" : "false";
        break;
      case JsonValue::Kind::Integer:
        _out += std::to_string(v.AsInteger());
        break;
      case JsonValue::Kind::Number:
        Number(v.AsNumber());
        break;
      case JsonValue::Kind::String:
        String(v.AsString());
        break;
      case JsonValue::Kind::Array: {
        const auto& items = v.AsArray();
        _out += '[';
        for (size_t i = 0; i < items.size(); ++i) {
          if (i) _out += ',';
          NewLine(depth + 1);
          Value(items[i], depth + 1);
        }
        // An empty array stays "[]" in pretty text as well.
        if (!items.empty()) NewLine(depth);
        _out += ']';
        break;
      }
      case JsonValue::Kind::Object: {
        const auto& members = v.AsObject();
        _out += '{';
        for (size_t i = 0; i < members.size(); ++i) {
          if (i) _out += ',';
          NewLine(depth + 1);
          String(members[i].first);
          _out += _pretty ? ": " : ":";
          Value(members[i].second, depth + 1);
        }
        if (!members.empty()) NewLine(depth);
        _out += '}';
        break;
      }
    }
  }

  // Moves the text out, so it must be the last call on a Writer.
  std::string Take() { return std::move(_out); }

 private:
  void NewLine(int depth) {
    if (!_pretty) return;
    _out += '\n';
    _out.append(static_cast<size_t>(depth) * 2, ' ');
  }

  void Number(double d) {
    // to_chars would write "nan" or "inf", which are not JSON.
    if (!std::isfinite(d)) throw JsonError("JSON cannot hold NaN or an infinite number");
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d);
    std::string_view text(buffer, static_cast<size_t>(end - buffer));
    _out += text;
    // The shortest form of 5.0 is "5", which would read back as an integer, so it becomes "5.0";
    // "1e+22" already has an exponent and stays.
    if (text.find_first_of(".eE") == std::string_view::npos) _out += ".0";
  }

  void String(const std::string& s) {
    // Checked before any output, because the loop below copies bytes from 0x80 up unchanged.
    // Member names come through here too.
    if (utf8::FindInvalid(s) != std::string_view::npos)
      throw JsonError("JSON text must be UTF-8: a string holds invalid bytes");
    _out += '"';
    for (char c : s) {
      switch (c) {
        case '"':
          _out += "\\\"";
          break;
        case '\\':
          _out += "\\\\";
          break;
        case '\b':
          _out += "\\b";
          break;
        case '\f':
          _out += "\\f";
          break;
        case '\n':
          _out += "\\n";
          break;
        case '\r':
          _out += "\\r";
          break;
        case '\t':
          _out += "\\t";
          break;
        default:
          // Where char is signed, bytes of multi-byte characters are negative; without the cast
          // they would pass as control characters and be escaped.
          if (static_cast<unsigned char>(c) < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", static_cast<unsigned>(c));
            _out += esc;
          } else {
            _out += c;
          }
      }
    }
    _out += '"';
  }

  bool _pretty;
  std::string _out;
};

}  // namespace

std::string JsonWriter::Write(const JsonValue& value, bool pretty) {
  Writer w(pretty);
  w.Value(value, 0);
  return w.Take();
}

}  // namespace ph
