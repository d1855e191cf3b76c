// A save file as the game opens it: any bytes as <data>/prefs.sqlite3 open as a store (a
// file that is not a save of ours, or one a write finds damaged, is moved aside and a fresh
// one starts), which then reads and takes a write, and never crashes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_scratch.h"
#include "platform/core/log.h"
#include "platform/store/sqlite_prefs_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (ph::log::SetStderrEnabled(false), true);
  (void)quiet;
  fuzz::WriteInput(ph::SqlitePrefsStore::kFileName, data, size);
  ph::SqlitePrefsStore store(fuzz::ScratchDir());
  (void)store.GetInt("Money", 0);
  (void)store.GetFloat("MusicVolume", 1.0f);
  (void)store.GetString("PlayerName", "");
  store.SetInt("Money", 42);
  // Taken: by this file, by a fresh one when a write finds this one damaged, or in memory.
  if (store.GetInt("Money", 0) != 42) std::abort();
  return 0;
}
