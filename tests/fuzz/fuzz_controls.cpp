// controls.json: any file gives key bindings (the defaults where it is wrong), never a crash;
// what the game writes back reads again without a fault and to the same keys.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/controls_file.h"
#include "fuzz_scratch.h"
#include "platform/core/log.h"
#include "platform/input/key_bindings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (ph::log::SetStderrEnabled(false), true);
  (void)quiet;
  const auto file = fuzz::WriteInput("controls.json", data, size);
  ph::KeyBindings keys;
  app::ReadControls(file, keys);
  for (ph::KeyAction action : ph::AllKeyActions()) {
    const size_t n = keys.Keys(action).size();
    if (n == 0 || n > ph::kMaxKeysPerAction) std::abort();
  }
  std::string error;
  if (!app::WriteControls(file, keys, error)) std::abort();
  ph::KeyBindings back;
  ph::LogCapture log;
  app::ReadControls(file, back);
  if (!log.Lines().empty()) std::abort();
  for (ph::KeyAction action : ph::AllKeyActions())
    if (back.Keys(action) != keys.Keys(action)) std::abort();
  return 0;
}
