/*
 * Numbers objects in construction order and counts live ones; destruction flips the shared life
 * record that Refs test.
 */
#include "platform/core/object.h"

namespace ph {

static uint64_t g_nextInstanceId = 1;
static size_t g_liveCount = 0;

Object::Object() : _life(std::make_shared<ObjectLife>()), _instanceId(g_nextInstanceId++) {
  ++g_liveCount;
}

Object::~Object() {
  _life->alive = false;
  --g_liveCount;
}

size_t Object::LiveCount() {
  return g_liveCount;
}

}  // namespace ph
