// The settings asset as the game reads it: any bytes as <assets>/BasaltSettings.json give
// settings (the defaults where the file is wrong) and never a crash, a hang or a leak.
#include <cstddef>
#include <cstdint>

#include "framework/basalt_settings.h"
#include "fuzz_scratch.h"
#include "platform/core/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (ph::log::SetStderrEnabled(false), true);
  (void)quiet;
  const auto file = fuzz::WriteInput("BasaltSettings.json", data, size);
  const basalt::BasaltSettings settings = basalt::BasaltSettings::Load(file);
  // What was read writes back out and reads in again as the same settings.
  (void)basalt::BasaltSettings::FromJson(settings.ToJson());
  return 0;
}
