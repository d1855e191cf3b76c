#pragma once
// The engine's one strict JSON reader, over RapidJSON: RFC 8259 text with one value and
// nothing more; no comments, trailing commas, NaN or duplicate member names; strings must be
// well-formed UTF-8 (ph::utf8 decides); nesting deeper than a few dozen levels is refused
// while reading, so nothing that walks the tree afterwards can run out of stack. Numbers too
// large for a double are refused.
//
// Faults are located by JSON pointer ("#/input/3/at"); the message never repeats the text
// (settings files hold secrets), at most a short excerpt of a name.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/rapidjson.h"

namespace ph::json {

// Deep enough for any file of ours (the settings nest 8 levels), shallow enough that walking
// a tree recursively is harmless.
inline constexpr int kMaxDepth = 64;

struct Fault {
  // A JSON pointer as a URI fragment: "#" for the whole document, "#/input/3/at" below it.
  std::string pointer = "#";
  // What is wrong, lower case, no trailing period: "must be a bool, not a string".
  std::string what;
  // For text that is not JSON: where reading stopped (bytes from 0; line and column from 1).
  std::optional<size_t> offset;
  size_t line = 0;
  size_t column = 0;

  // "#/input/3/at: must be a number, not a string"; for a fault found while reading the text
  // "#/input/3: line 2, column 7: not valid JSON (invalid value)".
  std::string Text() const;
};

// At most `max` bytes of `text` (cut on a character boundary), with "..." when cut: for
// names and values quoted in messages.
std::string Excerpt(std::string_view text, size_t max = 32);
// "#/a/b" of a RapidJSON pointer, each token shortened to an excerpt.
std::string PointerText(const rapidjson::Pointer& pointer);
std::string PointerText(std::string_view pointer);

// The value of `text`, or nullopt with `fault` set.
std::optional<rapidjson::Document> Parse(std::string_view text, Fault& fault);

// The value in `file` (a regular file of at most `maxBytes`), or nullopt with `fault` set;
// when the file itself cannot be read, the fault's pointer is empty and `what` says why.
std::optional<rapidjson::Document> ReadFile(const std::filesystem::path& file, size_t maxBytes,
                                            Fault& fault);

// "a bool", "an integer", "a number", "a string", "a list", "an object", "null".
const char* KindOf(const rapidjson::Value& value);

}  // namespace ph::json
