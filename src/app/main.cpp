/*
 * Picks one of the program's modes from the parsed options: leave at once, copy a save out or in,
 * or run the game and print its summary. The exit code of the chosen mode becomes the process's
 * own.
 */
#include <cstdio>

#include "app/game_app.h"
#include "app/options.h"
#include "app/save_commands.h"

int main(int argc, char** argv) {
  app::Options options;
  int exitCode = 0;
  switch (app::ParseOptions(argc, argv, options, exitCode)) {
    case app::ParseResult::ExitOk:
    case app::ParseResult::ExitError:
      return exitCode;
    case app::ParseResult::Run:
      break;
  }
  // Both save commands return before a GameApp is made, so no game is running on the save they
  // copy.
  if (!options.exportSave.empty()) return app::ExportSave(options.dataDir, options.exportSave);
  if (!options.importSave.empty()) return app::ImportSave(options.dataDir, options.importSave);
  app::GameApp game(options);
  const int code = game.Run();
  // A run that failed to start has nothing to sum up; its error says why.
  if (code == 0 && options.playSfx.empty()) {
    std::printf("%s\n", app::FormatSummary(game.Summary()).c_str());
    if (options.stats) std::printf("%s\n", game.FormatStats().c_str());
  }
  return code;
}
