#pragma once
// The JSON Schemas of the files the game reads, kept as assets/schemas/<Name>.schema.json and
// built into the binary. A new kind of file needs only its schema there and a call of
// ReadCheckedFile or ParseChecked (or LoadSchema and JsonSchema::Check / CheckDropping).

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/json_error.h"
#include "platform/json/json_schema.h"
#include "platform/json/strict_json.h"

namespace basalt {

// The text of assets/schemas/<name>.schema.json as built; empty when there is none.
std::string_view EmbeddedSchemaText(std::string_view name);
// The schema `name`, compiled. A missing or broken schema is the build's fault: it asserts.
std::unique_ptr<ph::json::JsonSchema> LoadSchema(std::string_view name);

// The value in `file` (a regular file of at most `maxBytes`, strict JSON) if it fits the
// schema `schema`; otherwise nullopt and `fault` says where and what is wrong.
std::optional<rapidjson::Document> ReadCheckedFile(const std::filesystem::path& file,
                                                   std::string_view schema, size_t maxBytes,
                                                   ph::json::Fault& fault);
// The same for `text` in memory.
std::optional<rapidjson::Document> ParseChecked(std::string_view text, std::string_view schema,
                                                ph::json::Fault& fault);

// What `read(document, error)` makes of a document from ReadCheckedFile or ParseChecked.
// nullopt, with `error` one line, when the document did not pass (`fault`: with its pointer
// when it has one), when `read` refuses it, or when the JSON library's own checks throw: a
// file is never an abort.
template <class T, class Reader>
std::optional<T> FromCheckedDocument(const std::optional<rapidjson::Document>& doc,
                                     const ph::json::Fault& fault, std::string& error,
                                     Reader read) {
  if (!doc) {
    error = fault.pointer.empty() ? fault.what : fault.Text();
    return std::nullopt;
  }
  try {
    return read(*doc, error);
  } catch (const ph::JsonError& e) {
    error = std::string("#: ") + e.what();
    return std::nullopt;
  }
}

}  // namespace basalt
