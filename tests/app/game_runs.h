#pragma once
// Runs of the whole game inside a test: its options (the source tree's assets, no network, a
// save of the test's own), the recorded rounds under tests/replays, a helper that lives
// through scene loads, and the pictures window tests keep.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "app/game_app.h"
#include "app_test_support.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"

// A whole game takes minutes under the sanitizers, where the release build already plays it.
#ifdef PARKHAND_SANITIZED
#define SKIP_UNDER_SANITIZERS() \
  GTEST_SKIP() << "a whole game under the sanitizers; the release build plays it"
#else
#define SKIP_UNDER_SANITIZERS() (void)0
#endif

namespace app_test {

// A run in a window, offline, on the source tree's assets, its save in `dataDir`.
inline app::Options GameOptions(const fs::path& dataDir) {
  app::Options o;
  o.noNetwork = true;
  o.dataDir = dataDir;
  o.assetsDir = fs::path(PARKHAND_SOURCE_DIR) / "assets";
  return o;
}

// The same without a window.
inline app::Options HeadlessOptions(const fs::path& dataDir) {
  app::Options o = GameOptions(dataDir);
  o.headless = true;
  return o;
}

inline fs::path ReplayFile(const std::string& name) {
  return fs::path(PARKHAND_SOURCE_DIR) / "tests/replays" / name;
}

// A headless run that plays tests/replays/<name>.
inline app::Options ReplayOptions(const fs::path& dataDir, const std::string& name) {
  app::Options o = HeadlessOptions(dataDir);
  o.replay = ReplayFile(name);
  return o;
}

// Runs the game of `o`, calling `look` at the end of every frame; the run's exit code.
inline int RunLookingAtEachFrame(const app::Options& o,
                                 const std::function<void(ph::Engine&)>& look) {
  app::GameApp game(o);
  game.SetBootHook([&look](ph::Engine& engine) {
    engine.AddHook(ph::FramePhase::EndOfFrame, [&engine, &look] { look(engine); });
  });
  return game.Run();
}

// A component on a node of the persistent scene, so it outlives the loading scene and acts
// once the game scene is up.
template <class T>
T& AddPersistent(ph::Engine& engine, std::string name) {
  ph::Node& node = engine.CreateNode(std::move(name));
  engine.DontDestroyOnLoad(node);
  return node.AddComponent<T>();
}

// Where a window test's picture goes: <name>.png in the folder PARKHAND_KEEP_SHOTS names, so
// it is kept, else shot.png in the test's scratch folder.
inline fs::path ShotPath(const fs::path& scratch, const std::string& name) {
  const char* keep = std::getenv("PARKHAND_KEEP_SHOTS");
  return keep ? fs::path(keep) / (name + ".png") : scratch / "shot.png";
}

}  // namespace app_test
