#include "platform/core/object.h"

namespace ph {

static uint64_t g_nextInstanceId = 1;

Object::Object() : _life(std::make_shared<ObjectLife>()), _instanceId(g_nextInstanceId++) {}

Object::~Object() {
  _life->alive = false;
}

}  // namespace ph
