/*
 * Checks ph::json::Parse, which returns an optional document and describes a refusal in a Fault,
 * and JsonSchema, which works on the parsed document. A fault's text starts with a JSON pointer to
 * the place; parse faults add line and column. Tables compare numbers bit for bit and fault texts
 * word for word, and one test holds the parser against utf8::Decode so that both agree on which
 * bytes are valid. The schema test depends on its order: check, drop the bad parts, then check the
 * same document again.
 */
#include "platform/json/strict_json.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <string>

#include "platform/core/utf8.h"
#include "platform/json/json_schema.h"

namespace {

using ph::json::Fault;

TEST(StrictJson, ReadsEveryKindAndKeepsIntegersExact) {
  Fault fault;
  const auto doc = ph::json::Parse(
      " {\"n\": null, \"t\": true, \"i\": -9223372036854775808, \"u\": 18446744073709551615,"
      " \"d\": 2.5e-1, \"s\": \"a\\\"b\\u00e9\\ud83d\\ude00\", \"a\": [1, [], {}]}\r\n",
      fault);
  ASSERT_TRUE(doc) << fault.Text();
  EXPECT_TRUE((*doc)["n"].IsNull());
  // These two limits need different types: the first fits only a signed 64-bit integer, the second
  // only an unsigned one.
  EXPECT_EQ((*doc)["i"].GetInt64(), INT64_MIN);
  EXPECT_EQ((*doc)["u"].GetUint64(), UINT64_MAX);
  EXPECT_DOUBLE_EQ((*doc)["d"].GetDouble(), 0.25);
  EXPECT_EQ(std::string((*doc)["s"].GetString()), "a\"b\xC3\xA9\xF0\x9F\x98\x80");
  EXPECT_EQ((*doc)["a"].Size(), 3u);
}

// Every number reads as the double nearest to its text, so what the game writes reads back
// bit for bit (the library's own reading missed some of these by an ulp).
TEST(StrictJson, NumbersReadAsTheNearestDouble) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"1511.5166666666667", 90691.0 / 60.0},  // a frame time
      {"12188.383333333333", 731303.0 / 60.0},
      {"10e44", 1e45},
      {"0.1", 0.1},
      {"-2.5E-1", -0.25},
      {"4.9e-324", std::numeric_limits<double>::denorm_min()},
      {"1.7976931348623157e308", std::numeric_limits<double>::max()},
      {"18446744073709551616", 18446744073709551616.0},  // past every integer type
      {"1e-400", 0.0},                                   // too small for a double: 0, as ever
      {"-0.0000001e-400", -0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Fault fault;
    const auto doc = ph::json::Parse(std::string("[") + c.text + "]", fault);
    ASSERT_TRUE(doc) << fault.Text();
    // The type matters as well as the value: 2^64 and the numbers that underflow to zero must be
    // held as doubles.
    ASSERT_TRUE((*doc)[0].IsDouble());
    const double read = (*doc)[0].GetDouble();
    // Comparing bits instead of using == tells -0.0 from 0.0, which the last case relies on, and
    // allows no rounding error at all.
    EXPECT_EQ(std::bit_cast<uint64_t>(read), std::bit_cast<uint64_t>(c.value))
        << std::setprecision(17) << read;
  }
  // Integers keep the smallest type that holds them, as the library types them.
  Fault fault;
  // The values sit on the edges of the types: -2147483648 is the lowest int, 4294967295 the
  // highest 32-bit unsigned, and -2147483649 is one step below int, so it needs 64 bits. A plain
  // -0 is the integer 0, unlike the underflowing case above, which stays a double and keeps its
  // sign.
  const auto doc = ph::json::Parse("[-2147483648, 4294967295, -2147483649, -0]", fault);
  ASSERT_TRUE(doc) << fault.Text();
  EXPECT_TRUE((*doc)[0].IsInt());
  EXPECT_TRUE((*doc)[1].IsUint() && !(*doc)[1].IsInt());
  EXPECT_TRUE((*doc)[2].IsInt64() && !(*doc)[2].IsInt());
  EXPECT_TRUE((*doc)[3].IsInt() && (*doc)[3].GetInt() == 0);
}

TEST(StrictJson, RefusesWhatStrictJsonDoesNotAllowAndSaysWhere) {
  struct Case {
    std::string text;
    const char* fault;
  };
  // Columns count bytes, and not every fault points at its start. Invalid UTF-8 and repeated names
  // are reported just past the closing quote: with the bytes C0 AF in an array, the bracket, two
  // quotes and two bytes fill columns 1 to 5, so the fault is at 6. A number that is too big is
  // reported where it begins. The pointer names the element being read, so "[1,]" fails at #/1,
  // and a very deep pointer is cut short with "...".
  const Case cases[] = {
      {"", "#: line 1, column 1: not valid JSON (the document is empty)"},
      {"{\"a\":1,}", "#: line 1, column 8: not valid JSON (missing a name for object member)"},
      {"[1,]", "#/1: line 1, column 4: not valid JSON (invalid value)"},
      {"{'a':1}", "#: line 1, column 2: not valid JSON (missing a name for object member)"},
      {"{\"a\": {\"b\": NaN}}", "#/a/b: line 1, column 13: not valid JSON (invalid value)"},
      {"[37.0e308]", "#/0: line 1, column 2: a number is too big to be stored in a double"},
      {"[0, 1e999]",
       "#/1: line 1, column 5: not valid JSON (number too big to be stored in double)"},
      {"{\"a\":1} x",
       "#: line 1, column 9: not valid JSON (the document root must not be "
       "followed by other values)"},
      {"{\"a\":1,\n\"a\":2}", "#/a: line 2, column 4: the member name \"a\" appears twice"},
      // Overlong "/", an encoded surrogate, a lone escaped surrogate, a cut-off sequence.
      {"[\"\xC0\xAF\"]", "#/0: line 1, column 6: a string is not valid UTF-8"},
      {"[\"\xED\xA0\x80\"]", "#/0: line 1, column 7: a string is not valid UTF-8"},
      {"[\"\\udc00\"]", "#/0: line 1, column 10: a string is not valid UTF-8"},
      {"{\"\xE2\x82\":1}", "#: line 1, column 6: a member name is not valid UTF-8"},
      {"[\"\x01\"]", "#/0: line 1, column 3: not valid JSON (invalid escape character in string)"},
      // A fault is one line, whatever a member name holds.
      {"{\"a\\nb\\u0001\" 1}",
       "#/a\\nb\\u0001: line 1, column 15: not valid JSON (missing a colon after a name of object "
       "member)"},
      {std::string(65, '[') + std::string(65, ']'),
       "#/0/0/0/0/0/0/0/0/0/0/0/0/...: line 1, column 65: nested deeper than 64 levels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    Fault fault;
    EXPECT_FALSE(ph::json::Parse(c.text, fault));
    EXPECT_EQ(fault.Text(), c.fault);
  }
  // 64 levels are fine.
  Fault fault;
  EXPECT_TRUE(ph::json::Parse(std::string(64, '[') + std::string(64, ']'), fault));
}

TEST(StrictJson, TheTextRendererDecodesExactlyWhatTheReaderAccepts) {
  // One valid string, then four kinds of bad bytes: an overlong slash, an encoded surrogate, a
  // sequence cut off at the end, and a code point above U+10FFFF.
  for (const std::string s :
       {"caf\xC3\xA9", "\xC0\xAF", "\xED\xA0\x80", "ab\xE2\x82", "\xF4\x90\x80\x80"}) {
    Fault fault;
    const bool read = ph::json::Parse("\"" + s + "\"", fault).has_value();
    const std::u32string shown = ph::utf8::Decode(s);
    // U+FFFD marks bytes the decoder could not read, so its absence must coincide with the parser
    // accepting the string.
    EXPECT_EQ(read, shown.find(U'\uFFFD') == std::u32string::npos) << s;
  }
  EXPECT_EQ(ph::utf8::Decode("a\xC3\xA9\xF0\x9F\x98\x80"), U"a\u00E9\U0001F600");
  // Only the bad byte is replaced; the z after it survives.
  EXPECT_EQ(ph::utf8::Decode("a\xC0z"), U"a\uFFFDz");
}

TEST(JsonSchema, NamesTheFaultByPointerAndDropsOnlyTheBadPart) {
  const ph::json::JsonSchema schema(R"({
    "type": "object", "additionalProperties": false,
    "properties": {
      "a": {"type": "object", "properties": {"n": {"type": "integer", "maximum": 3}}},
      "b": {"type": "array", "items": {"$ref": "#/definitions/item"}}},
    "definitions": {"item": {"type": "string", "minLength": 2}}})");
  Fault fault;
  // Three faults are planted: n is 4 with a maximum of 3, "y" is shorter than 2 characters, and c
  // is not a declared member.
  auto doc = ph::json::Parse(R"({"a": {"n": 4}, "b": ["xx", "y", "zz"], "c": 1})", fault);
  ASSERT_TRUE(doc);
  EXPECT_EQ(schema.Check(*doc)->Text(), "#/a/n: must be at most 3");
  const auto dropped = schema.CheckDropping(*doc, {"/*", "/b/*"});
  ASSERT_EQ(dropped.size(), 3u);
  EXPECT_EQ(dropped[0].part, "#/a");
  EXPECT_EQ(dropped[1].fault.Text(), "#/b/1: must be at least 2 characters long");
  EXPECT_EQ(dropped[1].part, "#/b/1");
  EXPECT_TRUE(dropped[2].unknownMember);
  EXPECT_EQ(dropped[2].part, "#/c");
  // CheckDropping changed the document in place, so the same schema now finds nothing, and b keeps
  // "xx" and "zz".
  EXPECT_FALSE(schema.Check(*doc));
  EXPECT_EQ((*doc)["b"].Size(), 2u);

  auto list = ph::json::Parse("[1]", fault);
  const auto whole = schema.CheckDropping(*list, {"/*"});
  ASSERT_EQ(whole.size(), 1u);
  // The root itself is at fault and has no parent to drop, so the part is reported as "#", the
  // whole document.
  EXPECT_EQ(whole[0].part, "#");
  EXPECT_EQ(whole[0].fault.Text(), "#: must be an object, not a list");
}

}  // namespace
