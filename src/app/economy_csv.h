#pragma once
// EconomyCsv: --economy-csv FILE. Once per simulated second it writes one row of the park's
// economy, read from the save and the scene and never changing either:
//   time,wallet,earned,spent,visitors,rides_bought,upgrades_bought
// wallet is "Money"; earned is "MoneyEarned" (every payment into a pile); spent is what left
// the wallet for zones and upgrades, worked out from their stored prices and levels (so it
// holds for a save whose wallet was filled another way); visitors are the live visitors;
// rides_bought the buying zones paid off; upgrades_bought the sum of the stored upgrade
// levels. Each row is flushed, so a killed run keeps what it wrote.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/core/engine.h"

namespace app {

struct EconomySample {
  double time = 0;
  int64_t wallet = 0;
  int64_t earned = 0;
  int64_t spent = 0;
  int visitors = 0;
  int ridesBought = 0;
  int upgradesBought = 0;
};

// What the save and the active scene hold now.
EconomySample SampleEconomy(ph::Engine& engine);
std::string FormatEconomyRow(const EconomySample& s);

class EconomyCsv {
 public:
  static constexpr const char* kHeader =
      "time,wallet,earned,spent,visitors,rides_bought,upgrades_bought";

  // Null, with `error` set to one line, when the file cannot be written.
  static std::unique_ptr<EconomyCsv> Open(const std::filesystem::path& file, std::string& error);
  ~EconomyCsv();
  EconomyCsv(const EconomyCsv&) = delete;
  EconomyCsv& operator=(const EconomyCsv&) = delete;

  // Samples at the end of every frame that reaches the next whole simulated second.
  void Attach(ph::Engine& engine);

 private:
  explicit EconomyCsv(std::ofstream out) : _out(std::move(out)) {}
  void OnFrameEnd();

  std::ofstream _out;
  ph::Engine* _engine = nullptr;
  ph::Engine::HookId _hook{};
  int64_t _nextSecond = 1;
};

}  // namespace app
