#pragma once
// LibraryJsonClient: JSON through the general JSON library (nlohmann/json).

#include "framework/json/json_client.h"

namespace basalt {

class LibraryJsonClient : public JsonClient {
 public:
  static constexpr const char* kTemplateName = "LibraryJsonClient";

  std::string WriteText(const nlohmann::json& value) const override;
  nlohmann::json ReadText(std::string_view text) const override;
};

}  // namespace basalt
