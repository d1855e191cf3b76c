/*
 * Turns the command line and the environment into an Options. ParseOptions declares the flags,
 * lets CLI11 parse them, then copies the values over and resolves the two folders through
 * ResolveDataDir and ResolveAssetsDir. Some flags write straight into the result; the rest go
 * through locals, because an optional may be set only if its flag was given and paths are read as
 * strings first.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <iostream>
#include <system_error>

#ifndef PARKHAND_VERSION
// The build can define these three macros itself; the values here apply only where it does not.
#define PARKHAND_VERSION "0.0.0"
#endif
#ifndef PARKHAND_SOURCE_ASSETS
#define PARKHAND_SOURCE_ASSETS ""
#endif
#ifndef PARKHAND_INSTALL_ASSETS
#define PARKHAND_INSTALL_ASSETS "/usr/local/share/parkhand/assets"
#endif

namespace fs = std::filesystem;

namespace app {

// The first source that is set wins, and a variable set to nothing counts as unset. With no HOME
// either, the folder is relative to the working directory.
fs::path ResolveDataDir(const std::string& fromFlag) {
  if (!fromFlag.empty()) return fs::path(fromFlag);
  if (const char* env = std::getenv("PARKHAND_DATA_DIR"); env && *env) return fs::path(env);
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return fs::path(xdg) / "parkhand";
  if (const char* home = std::getenv("HOME"); home && *home)
    return fs::path(home) / ".local" / "share" / "parkhand";
  return fs::path(".parkhand");
}

// For a binary at /opt/game/bin/parkhand the first two places tried are /opt/game/bin/assets and
// /opt/game/share/parkhand/assets.
fs::path ResolveAssetsDir(const std::string& fromFlag, const char* argv0) {
  if (!fromFlag.empty()) return fs::path(fromFlag);
  std::error_code ec;
  // The link names the real binary even when it was started through PATH or a symlink. Where it
  // can't be read, argv0 is taken relative to the working directory, which is right only if argv0
  // holds a path.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) exe = fs::absolute(argv0, ec);
  // ../share/parkhand/assets from the binary's folder (bin or games) is right wherever the
  // package was unpacked (a relocated prefix, a scratch root), and wins over the source tree.
  const fs::path bin = exe.parent_path();
  // Order matters: the first candidate that is an existing folder is taken. The error_code
  // overload makes an unreadable path count as no folder instead of throwing.
  for (const fs::path& candidate :
       {bin / "assets", bin.parent_path() / "share" / "parkhand" / "assets",
        fs::path(PARKHAND_SOURCE_ASSETS), fs::path(PARKHAND_INSTALL_ASSETS)}) {
    if (!candidate.empty() && fs::is_directory(candidate, ec)) return candidate;
  }
  // Nothing was found, so the caller gets a path that did not pass the check and has to cope with
  // missing files.
  return bin / "assets";
}

ParseResult ParseOptions(int argc, char** argv, Options& out, int& exitCode) {
  CLI::App cli{"Parkhand: lead the visitors, run the rides, build the park.", "parkhand"};
  std::string dataDir, assetsDir;
  // The starting values of these locals are never passed on as settings: the option pointers tell
  // whether a flag was given. So --seed 0 sets a seed of 0, while no --seed leaves out.seed empty.
  uint64_t frames = 0;
  double simSeconds = 0;
  uint32_t seed = 0;
  cli.add_flag("--headless", out.headless,
               "Run without a window, at a fixed 1/60 s frame time, as fast as possible");
  auto* framesOpt =
      cli.add_option("--frames", frames, "Stop after N frames")->check(CLI::PositiveNumber);
  auto* simOpt = cli.add_option("--sim-seconds", simSeconds, "Stop after S simulated seconds")
                     ->check(CLI::PositiveNumber);
  cli.add_option("--data-dir", dataDir,
                 "Folder of the save (prefs.sqlite3) and the log (default: "
                 "$PARKHAND_DATA_DIR, else $XDG_DATA_HOME/parkhand, else "
                 "~/.local/share/parkhand)");
  cli.add_option("--assets", assetsDir, "Folder of the game's data files");
  auto* seedOpt = cli.add_option("--seed", seed, "Seed of the random source");
  std::string screenshot;
  cli.add_option("--play-sfx", out.playSfx,
                 "Play one sound effect (GiveCustomer, TakeMoney, Footstep ...) and exit");
  cli.add_option("--screenshot", screenshot, "Write the last frame of a windowed run as PNG");
  std::string record, replay;
  auto* recordOpt =
      cli.add_option("--record", record,
                     "Write this session's input (joystick axes, pointer) and seed as a JSON "
                     "replay to FILE on exit");
  // A replay brings its own seed and input, so it can't be combined with --seed or --record.
  cli.add_option("--replay", replay,
                 "Play the input of a replay FILE back, with its seed; runs until the "
                 "replay's end unless --frames or --sim-seconds say otherwise")
      ->excludes(recordOpt)
      ->excludes(seedOpt);
  // The exclusion looks --replay up by name, so that option must already be added at this point.
  cli.add_flag("--autoplay", out.autoplay,
               "Let a bot play: it follows the tutorial, leads visitors, takes money and buys "
               "zones, through the joystick axes only (so --record of it replays)")
      ->excludes("--replay");
  std::string level;
  cli.add_option("--level", level,
                 "Play the park of a level FILE (JSON) instead of the shipped one; a replay "
                 "must have been recorded on a level of the same name");
  std::string exportSave, importSave;
  auto* exportOpt = cli.add_option("--export-save", exportSave,
                                   "Copy the save to FILE (one SQLite file) and exit");
  cli.add_option("--import-save", importSave,
                 "Check that FILE is a save, back up the current one and make FILE the save; "
                 "then exit")
      ->excludes(exportOpt);
  std::string economyCsv;
  cli.add_option("--economy-csv", economyCsv,
                 "Write the economy (time,wallet,earned,spent,visitors,rides_bought,"
                 "upgrades_bought) to FILE as CSV, one row per simulated second");
  cli.add_flag("--stats", out.stats,
               "Print p50/p95/p99/max of the simulation and render time per frame at the end");
  cli.add_flag("--soak-stats", out.soakStats,
               "Print live objects, tweens, routines and resident memory every simulated minute");
  int maxFps = 0;
  // Zero has to pass the check, as it means no cap; --frames and --sim-seconds refuse it.
  auto* maxFpsOpt =
      cli.add_option("--max-fps", maxFps,
                     "Frames per second the window's loop runs at most (0: no cap but vsync; "
                     "default: the stored DisplayMaxFps, else the game's own, 60)")
          ->check(CLI::NonNegativeNumber);
  // Kept as text because "auto" is a legal value. The member check lets through only that and four
  // plain numbers, which the std::stoi below depends on.
  std::string msaa = "auto";
  auto* msaaOpt =
      cli.add_option("--msaa", msaa,
                     "Multisampling: 0 (off), 2, 4, 8, or auto (4, but off on a software "
                     "rasteriser); default: the stored DisplayMsaa, else auto")
          ->check(CLI::IsMember({"auto", "0", "2", "4", "8"}));
  cli.add_flag("--no-network", out.noNetwork,
               "Skip the reachability check (no host lookups, no pings)");
  cli.set_version_flag("--version", std::string("parkhand ") + PARKHAND_VERSION);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help and version also arrive here as exceptions. exit() prints the text that belongs to each
    // and returns 0 for those two, nonzero for a real error, which decides between ExitOk and
    // ExitError.
    exitCode = cli.exit(e);
    return exitCode == 0 ? ParseResult::ExitOk : ParseResult::ExitError;
  }
  // An option converts to true when it appeared on the command line.
  if (*framesOpt) out.frames = frames;
  if (*simOpt) out.simSeconds = simSeconds;
  if (*seedOpt) out.seed = seed;
  if (*maxFpsOpt) out.maxFps = maxFps;
  // "auto" becomes -1 and "4" becomes 4; without the flag the optional stays empty and the stored
  // setting holds.
  if (*msaaOpt) out.msaa = msaa == "auto" ? -1 : std::stoi(msaa);
  out.screenshot = screenshot;
  out.record = record;
  out.replay = replay;
  out.level = level;
  out.exportSave = exportSave;
  out.importSave = importSave;
  out.economyCsv = economyCsv;
  out.dataDir = ResolveDataDir(dataDir);
  // argc can be 0, and then argv[0] is null and must not reach the path code.
  out.assetsDir = ResolveAssetsDir(assetsDir, argc > 0 ? argv[0] : "parkhand");
  return ParseResult::Run;
}

}  // namespace app
