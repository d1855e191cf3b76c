#include "app/economy_csv.h"

#include <algorithm>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "framework/data/prefs_backend.h"
#include "park/buying_zone.h"
#include "park/customer.h"
#include "park/money_keeper.h"
#include "park/money_observer.h"
#include "park/upgrade_info.h"
#include "park/upgrade_man.h"
#include "platform/store/prefs_store.h"

namespace app {

EconomySample SampleEconomy(ph::Engine& engine) {
  const ph::IPrefsStore& store = basalt::PrefsBackend::Get();
  EconomySample s;
  s.time = engine.GetClock().time;
  s.wallet = store.GetInt(park::MoneyObserver::kMoneyKey, 0);
  s.earned = store.GetInt(park::MoneyKeeper::kMoneyEarnedKey, 0);
  // What was paid so far, from what the zones and the upgrades store: a zone's price less
  // what remains of it, an upgrade's cost for each level below the stored one. Inactive ones
  // count too (a station keeps its levels while its building waits to be bought), and a key
  // once, however many things show it.
  std::set<std::string> keys;
  for (const park::BuyingZone* zone : engine.FindComponents<park::BuyingZone>(true)) {
    if (!keys.insert(zone->CurrentCostKey()).second) continue;
    const int32_t rest = zone->CurrentCost();
    s.spent += zone->DefaultCost() - std::max(rest, 0);
    if (rest <= 0) ++s.ridesBought;
  }
  for (const park::UpgradeMan* station : engine.FindComponents<park::UpgradeMan>(true)) {
    for (const park::UpgradeInfo* upgrade : {station->FirstUpgrade(), station->SecondUpgrade()}) {
      if (!upgrade || !keys.insert(upgrade->PrefsKey()).second) continue;
      const int64_t levels = std::max(upgrade->Level(), 0);
      s.upgradesBought += static_cast<int>(levels);
      s.spent +=
          levels * upgrade->_baseCost + upgrade->_extraCostPerLevel * levels * (levels - 1) / 2;
    }
  }
  s.visitors = static_cast<int>(engine.FindComponents<park::Customer>().size());
  return s;
}

std::string FormatEconomyRow(const EconomySample& s) {
  return fmt::format("{:g},{},{},{},{},{},{}", s.time, s.wallet, s.earned, s.spent, s.visitors,
                     s.ridesBought, s.upgradesBought);
}

std::unique_ptr<EconomyCsv> EconomyCsv::Open(const std::filesystem::path& file,
                                             std::string& error) {
  std::ofstream out(file, std::ios::trunc);
  if (out) out << kHeader << '\n' << std::flush;
  if (!out) {
    error = "Economy file '" + file.string() + "': cannot be written";
    return nullptr;
  }
  return std::unique_ptr<EconomyCsv>(new EconomyCsv(std::move(out)));
}

EconomyCsv::~EconomyCsv() {
  if (_engine) _engine->RemoveHook(_hook);
}

void EconomyCsv::Attach(ph::Engine& engine) {
  _engine = &engine;
  _hook = engine.AddHook(ph::FramePhase::EndOfFrame, [this] { OnFrameEnd(); });
}

void EconomyCsv::OnFrameEnd() {
  // The clock adds up sixtieths of a second: 60 of them may fall a hair short of 1.
  constexpr double kTolerance = 1e-6;
  const double now = _engine->GetClock().time;
  if (now + kTolerance < static_cast<double>(_nextSecond)) return;
  EconomySample sample = SampleEconomy(*_engine);
  // A long frame may pass more than one second: each gets its row, with what is true now.
  while (now + kTolerance >= static_cast<double>(_nextSecond)) {
    sample.time = static_cast<double>(_nextSecond++);
    _out << FormatEconomyRow(sample) << '\n';
  }
  _out.flush();
}

}  // namespace app
