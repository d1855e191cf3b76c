#pragma once
// The running game: engine, save, scenes and the frame loop, headless or in a window.

#include <memory>

#include "app/options.h"
#include "platform/core/engine.h"
#include "framework/boot/service_list.h"

namespace app {

struct RunSummary {
  uint64_t frames = 0;
  double simSeconds = 0;
  double wallSeconds = 0;
  std::string scene;
};

class GameApp {
 public:
  explicit GameApp(Options options);
  ~GameApp();

  // Runs until the frame or time limit, a window close or SIGINT/SIGTERM. Returns the exit code.
  int Run();
  const RunSummary& Summary() const { return _summary; }
  ph::Engine& GetEngine() { return *_engine; }

 private:
  void Boot();
  static basalt::ServiceList BootServices();
  bool LimitReached() const;
  int RunWindowed();

  Options _options;
  std::unique_ptr<ph::Engine> _engine;
  RunSummary _summary;
};

std::string FormatSummary(const RunSummary& s);

}  // namespace app
