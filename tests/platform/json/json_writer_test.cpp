/*
 * Checks the text JsonWriter produces from values built in code: member order, indentation, number
 * format, escapes and what it refuses to write. The last test covers LibraryJson, which works on
 * nlohmann values but must report failures as the project's own error types.
 */
#include "platform/json/json_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/json/json_error.h"
#include "platform/json/library_json.h"

namespace {

using ph::JsonValue;
using ph::JsonWriter;

TEST(JsonWriter, WritesCompactTextWithMembersInOrder) {
  JsonValue v = JsonValue::MakeObject();
  v.Set("z", 1);
  v.Set("a", JsonValue::Array{true, nullptr, "x"});
  v.Set("m", JsonValue::MakeObject());
  v.Set("z", 2);  // replaces, keeps its place
  EXPECT_EQ(JsonWriter::Write(v), "{\"z\":2,\"a\":[true,null,\"x\"],\"m\":{}}");
  EXPECT_EQ(JsonWriter::Write(v, true),
            "{\n  \"z\": 2,\n  \"a\": [\n    true,\n    null,\n    \"x\"\n  ],\n  \"m\": {}\n}");
}

TEST(JsonWriter, NumbersKeepTheirKindAndValue) {
  // The ".0" keeps the kind: written as "1", the value would read back as an integer.
  EXPECT_EQ(JsonWriter::Write(JsonValue(1.0)), "1.0");
  EXPECT_EQ(JsonWriter::Write(JsonValue(0.1)), "0.1");
  EXPECT_EQ(JsonWriter::Write(JsonValue(-2.5e-7)), "-2.5e-07");
  // Widening 0.1f to double exposes the float's rounding error, and the output must carry enough
  // digits to preserve it.
  EXPECT_EQ(JsonWriter::Write(JsonValue(static_cast<double>(0.1f))), "0.10000000149011612");
  // This is -(2^53 + 1), which no double can hold; a detour through double would end in 992.
  EXPECT_EQ(JsonWriter::Write(JsonValue(int64_t{-9007199254740993})), "-9007199254740993");
  EXPECT_EQ(JsonWriter::Write(JsonValue(1e300)), "1e+300");
}

TEST(JsonWriter, EscapesWhatJsonRequires) {
  EXPECT_EQ(JsonWriter::Write(JsonValue("q\"b\\s/\b\f\n\r\t\x01\x1f\xC3\xA9")),
            "\"q\\\"b\\\\s/\\b\\f\\n\\r\\t\\u0001\\u001f\xC3\xA9\"");
}

TEST(JsonWriter, RefusesWhatJsonCannotHold) {
  EXPECT_THROW(JsonWriter::Write(JsonValue(std::nan(""))), ph::JsonError);
  EXPECT_THROW(JsonWriter::Write(JsonValue(std::numeric_limits<double>::infinity())),
               ph::JsonError);
  EXPECT_THROW(JsonWriter::Write(JsonValue("bad \xFF byte")), ph::JsonError);
  JsonValue nested = JsonValue::MakeObject();
  // C3 opens a two-byte sequence that the string never completes. Placing it in an array inside an
  // object shows that nested strings are checked as well.
  nested.Set("k", JsonValue::Array{JsonValue("\xC3")});
  EXPECT_THROW(JsonWriter::Write(nested), ph::JsonError);
}

TEST(LibraryJson, ReadsAndWritesAndReportsMalformedTextAsOurError) {
  const nlohmann::json v = ph::LibraryJson::Read("{\"a\": [1, 2.5, \"x\"]}");
  EXPECT_EQ(ph::LibraryJson::Write(v), "{\"a\":[1,2.5,\"x\"]}");
  try {
    ph::LibraryJson::Read("{\"a\":\n  tru}");
    ADD_FAILURE() << "accepted";
  } catch (const ph::JsonParseError& e) {
    EXPECT_EQ(e.Line(), 2u);
    // Positions only: nothing of the text itself reaches the message.
    EXPECT_EQ(std::string(e.what()).find("tru"), std::string::npos) << e.what();
  }
  EXPECT_THROW(ph::LibraryJson::Read(""), ph::JsonError);
  EXPECT_THROW(ph::LibraryJson::Read("1e999"), ph::JsonError);
  EXPECT_THROW(ph::LibraryJson::Write(nlohmann::json("bad \xFF byte")), ph::JsonError);
}

}  // namespace
