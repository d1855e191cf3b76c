#pragma once
// JsonClient: a component that does the JSON work of the JSON service. The settings asset
// names the template of the client to use (`json.client`).

#include "framework/json/i_json_converter.h"
#include "platform/core/component.h"

namespace basalt {

class JsonClient : public ph::Component, public IJsonConverter {};

}  // namespace basalt
