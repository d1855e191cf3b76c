// Replay files: any text is a replay or one error line, never a crash; a replay that reads
// writes back out as text that reads as the same replay, bit for bit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/replay.h"

namespace {

template <typename T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool SameBits(const app::Replay& a, const app::Replay& b) {
  if (a.seed != b.seed || a.level != b.level) return false;
  if (a.duration.has_value() != b.duration.has_value()) return false;
  if (a.duration && !SameBits(*a.duration, *b.duration)) return false;
  if (a.input.size() != b.input.size()) return false;
  for (size_t i = 0; i < a.input.size(); ++i) {
    const app::ReplayEntry& x = a.input[i];
    const app::ReplayEntry& y = b.input[i];
    if (x.kind != y.kind || x.speed != y.speed || x.paused != y.paused || !SameBits(x.at, y.at) ||
        !SameBits(x.axes, y.axes) || !SameBits(x.position, y.position))
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto replay = app::ParseReplay(text, error);
  if (!replay) return 0;
  std::string again;
  const auto reread = app::ParseReplay(app::ToJson(*replay), again);
  if (!reread || !SameBits(*reread, *replay)) std::abort();
  return 0;
}
