/*
 * Loads the built-in schemas and lets a JSON document through only if it fits one. Both public
 * readers parse first and pass the result through Checked, so a caller gets either a fitting
 * document or nullopt with `fault` filled. A bad document is reported to the caller; a bad schema
 * ends the program.
 */
#include "framework/json/schemas.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace basalt {

std::unique_ptr<ph::json::JsonSchema> LoadSchema(std::string_view name) {
  const std::string_view text = EmbeddedSchemaText(name);
  try {
    if (!text.empty()) return std::make_unique<ph::json::JsonSchema>(text);
    std::fprintf(stderr, "parkhand: no schema %.*s was built in\n", static_cast<int>(name.size()),
                 name.data());
  } catch (const ph::JsonError& e) {
    std::fprintf(stderr, "parkhand: schema %.*s: %s\n", static_cast<int>(name.size()), name.data(),
                 e.what());
  }
  // Reached by a missing schema and a broken one alike, after the message that tells them apart.
  std::abort();
}

namespace {

std::optional<rapidjson::Document> Checked(std::optional<rapidjson::Document> doc,
                                           std::string_view schema, ph::json::Fault& fault) {
  // Parsing failed and has already filled `fault`, so it is left as it is.
  if (!doc) return std::nullopt;
  if (auto found = LoadSchema(schema)->Check(*doc)) {
    fault = *found;
    return std::nullopt;
  }
  return doc;
}

}  // namespace

std::optional<rapidjson::Document> ReadCheckedFile(const std::filesystem::path& file,
                                                   std::string_view schema, size_t maxBytes,
                                                   ph::json::Fault& fault) {
  return Checked(ph::json::ReadFile(file, maxBytes, fault), schema, fault);
}

std::optional<rapidjson::Document> ParseChecked(std::string_view text, std::string_view schema,
                                                ph::json::Fault& fault) {
  return Checked(ph::json::Parse(text, fault), schema, fault);
}

}  // namespace basalt
