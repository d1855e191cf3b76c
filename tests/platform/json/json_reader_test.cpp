/*
 * Feeds literal texts to the JSON reader and checks either the value tree it returns or the
 * message, line and column of the JsonParseError it throws. Accepted input covers the value kinds,
 * the limits of 64-bit integers and string escapes, while a table of malformed texts fixes where a
 * fault is reported. The last test joins reader and writer: a value that is written and read again
 * must compare equal.
 */
#include "platform/json/json_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/json/json_error.h"
#include "platform/json/json_writer.h"

namespace {

using ph::JsonReader;
using ph::JsonValue;
using Kind = JsonValue::Kind;

TEST(JsonReader, ReadsEveryKindOfValue) {
  const JsonValue v = JsonReader::Read(
      " {\"n\": null, \"t\": true, \"f\": false, \"i\": -42, \"d\": 2.5e-1,"
      " \"s\": \"a\\\"b\\\\c\\/\\n\\u00e9\", \"a\": [1, [], {}], \"o\": {\"k\": \"v\"}}\r\n\t");
  ASSERT_TRUE(v.IsObject());
  EXPECT_TRUE(v.Find("n")->IsNull());
  EXPECT_TRUE(v.Find("t")->AsBool());
  EXPECT_FALSE(v.Find("f")->AsBool());
  EXPECT_EQ(v.Find("i")->AsInteger(), -42);
  EXPECT_EQ(v.Find("d")->GetKind(), Kind::Number);
  EXPECT_DOUBLE_EQ(v.Find("d")->AsNumber(), 0.25);
  EXPECT_EQ(v.Find("s")->AsString(), "a\"b\\c/\n\xC3\xA9");
  EXPECT_EQ(v.Find("a")->Size(), 3u);
  EXPECT_EQ(v.Find("o")->Find("k")->AsString(), "v");
  // Members keep the order of the text.
  EXPECT_EQ(v.AsObject().front().first, "n");
  EXPECT_EQ(v.AsObject().back().first, "o");
}

TEST(JsonReader, IntegersStayExactAndOthersBecomeDoubles) {
  EXPECT_EQ(JsonReader::Read("9223372036854775807").AsInteger(), INT64_MAX);
  EXPECT_EQ(JsonReader::Read("-9223372036854775808").AsInteger(), INT64_MIN);
  // 2^64 does not fit a signed 64-bit integer, so it turns into a Number. As a power of two it is
  // exact in a double, which makes the comparison below meaningful.
  const JsonValue big = JsonReader::Read("18446744073709551616");
  EXPECT_EQ(big.GetKind(), Kind::Number);
  EXPECT_DOUBLE_EQ(big.AsNumber(), 18446744073709551616.0);
  // A fraction or an exponent decides the kind, not the value: 1.0 and 1E2 are whole numbers but
  // still read as Number.
  EXPECT_EQ(JsonReader::Read("1.0").GetKind(), Kind::Number);
  EXPECT_EQ(JsonReader::Read("1E2").GetKind(), Kind::Number);
  EXPECT_EQ(JsonReader::Read("-0").AsInteger(), 0);
  // Too small becomes zero, whereas too big (1e999 in the table below) is refused.
  EXPECT_EQ(JsonReader::Read("1e-400").AsNumber(), 0.0);
}

TEST(JsonReader, DecodesSurrogatePairsAndKeepsUtf8) {
  // The pair D83D DE00 combines to 0x10000 + 0x3D * 0x400 + 0x200 = U+1F600, which is F0 9F 98 80
  // in UTF-8.
  EXPECT_EQ(JsonReader::Read("\"\\ud83d\\ude00\"").AsString(), "\xF0\x9F\x98\x80");
  EXPECT_EQ(JsonReader::Read("\"\xF0\x9F\x98\x80 \xE2\x82\xAC\"").AsString(),
            "\xF0\x9F\x98\x80 \xE2\x82\xAC");
}

// A text that must be refused. `reason` needs to be only a part of the message; line and column
// count from 1.
struct Malformed {
  const char* text;
  const char* reason;
  size_t line;
  size_t column;
};

TEST(JsonReader, RefusesWhatStrictJsonDoesNotAllow) {
  const Malformed cases[] = {
      {"", "no value", 1, 1},
      {"   ", "no value", 1, 4},
      {"{", "expected a member name", 1, 2},
      {"{\"a\":1,}", "expected a member name", 1, 8},
      {"[1,]", "unexpected character", 1, 4},
      {"[1 2]", "',' or ']'", 1, 4},
      {"{\"a\" 1}", "':'", 1, 6},
      {"{'a':1}", "expected a member name", 1, 2},
      {"{\"a\":1,\n\"a\":2}", "duplicate member name", 2, 1},
      {"nul", "invalid literal", 1, 1},
      {"True", "unexpected character", 1, 1},
      {"NaN", "unexpected character", 1, 1},
      {"01", "leading zero", 1, 1},
      {"1.", "digit expected after '.'", 1, 3},
      {".5", "unexpected character", 1, 1},
      {"1e", "digit expected in an exponent", 1, 3},
      {"+1", "unexpected character", 1, 1},
      {"1e999", "number out of range", 1, 1},
      {"\"abc", "unterminated string", 1, 5},
      {"\"a\tb\"", "control character", 1, 3},
      {"\"\\x\"", "invalid escape", 1, 2},
      {"\"\\u12g4\"", "invalid \\u escape", 1, 6},
      {"\"\\ud83d\"", "unpaired surrogate", 1, 2},
      {"\"\\ude00\"", "unpaired surrogate", 1, 2},
      {"\"\xC3\x28\"", "invalid UTF-8", 1, 2},
      {"\"\xC0\xAF\"", "invalid UTF-8", 1, 2},
      {"\"\xED\xA0\x80\"", "invalid UTF-8", 1, 2},
      {"{} {}", "unexpected text after the value", 1, 4},
      {"// note\n{}", "unexpected character", 1, 1},
      {"\xEF\xBB\xBF{}", "unexpected character", 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      JsonReader::Read(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const ph::JsonParseError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
      EXPECT_EQ(e.Line(), c.line);
      EXPECT_EQ(e.Column(), c.column);
    }
  }
}

TEST(JsonReader, RefusesNestingBeyondTheLimitButReadsUpToIt) {
  const std::string deepest(JsonReader::kMaxDepth, '[');
  const std::string ok = deepest + std::string(JsonReader::kMaxDepth, ']');
  EXPECT_NO_THROW(JsonReader::Read(ok));
  // One more pair of brackets makes the depth kMaxDepth + 1, the first that must fail.
  const std::string tooDeep = "[" + ok + "]";
  EXPECT_THROW(JsonReader::Read(tooDeep), ph::JsonParseError);
  // A runaway nesting fails cleanly instead of exhausting the stack.
  EXPECT_THROW(JsonReader::Read(std::string(100000, '[')), ph::JsonParseError);
}

TEST(JsonReader, WhatTheWriterWritesReadsBackTheSame) {
  const char* texts[] = {
      "null", "true",   "-7",
      "0.1",  "1e+300", "\"\\u0001\\n\\\"\"",
      "[]",   "{}",     "{\"b\":[1,2.5,{\"c\":null}],\"a\":\"\xE2\x82\xAC\"}",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const JsonValue once = JsonReader::Read(text);
    const std::string written = ph::JsonWriter::Write(once);
    EXPECT_EQ(JsonReader::Read(written), once);
    EXPECT_EQ(JsonReader::Read(ph::JsonWriter::Write(once, true)), once);
    // Equal values could still be written differently, so the compact text itself must also
    // survive another round unchanged.
    EXPECT_EQ(ph::JsonWriter::Write(JsonReader::Read(written)), written);
  }
}

}  // namespace
