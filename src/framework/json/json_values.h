#pragma once
// Value trees between the two JSON libraries: records and settings speak nlohmann's tree,
// the strict reader and the schemas speak RapidJSON's. Both walks recurse, which is safe on
// trees the strict reader built (their depth is capped) and on trees our own code built.

#include <string>

#include <nlohmann/json.hpp>

#include "platform/json/rapidjson.h"

namespace basalt {

nlohmann::json ToLibraryValue(const rapidjson::Value& value);
rapidjson::Document ToEngineValue(const nlohmann::json& value);
// Compact text through RapidJSON's writer. Throws ph::JsonError for what JSON cannot hold:
// NaN, infinities, strings that are not UTF-8.
std::string WriteEngineText(const nlohmann::json& value);

}  // namespace basalt
