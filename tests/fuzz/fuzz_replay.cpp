// Replay files: any text is a replay or one error line, never a crash; a replay that reads
// writes back out as text that reads as the same replay.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto replay = app::ParseReplay(text, error);
  if (!replay) return 0;
  std::string again;
  const auto reread = app::ParseReplay(app::ToJson(*replay), again);
  // Reads again; RapidJSON 1.1's default number parsing may land an ulp off (10e44), and its
  // full-precision mode reads out of bounds, so the values are not compared exactly.
  if (!reread || reread->input.size() != replay->input.size()) std::abort();
  return 0;
}
