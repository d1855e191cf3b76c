#pragma once
// EngineJsonClient: JSON through the engine's strict reader and RapidJSON's writer.

#include "framework/json/json_client.h"

namespace basalt {

class EngineJsonClient : public JsonClient {
 public:
  static constexpr const char* kTemplateName = "EngineJsonClient";

  std::string WriteText(const nlohmann::json& value) const override;
  nlohmann::json ReadText(std::string_view text) const override;
};

}  // namespace basalt
