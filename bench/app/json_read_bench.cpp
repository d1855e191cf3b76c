// What reading the game's JSON files costs: the settings asset and a replay through the
// strict reader and their schemas (the schema is compiled at each read), next to a plain
// parse of the same text by nlohmann-json for scale.

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/replay.h"
#include "framework/basalt_settings.h"
#include "platform/core/log.h"

namespace {

const std::string kSettings = PARKHAND_SOURCE_ASSETS "/BasaltSettings.json";
const std::string kReplay = PARKHAND_SOURCE_DIR "/tests/replays/bus_to_tickets.json";

std::string Text(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void BM_SettingsLoadChecked(benchmark::State& state) {
  ph::LogCapture quiet;
  for (auto _ : state) benchmark::DoNotOptimize(basalt::BasaltSettings::Load(kSettings));
}
BENCHMARK(BM_SettingsLoadChecked)->Unit(benchmark::kMicrosecond);

void BM_SettingsParseOnlyNlohmann(benchmark::State& state) {
  const std::string text = Text(kSettings);
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
}
BENCHMARK(BM_SettingsParseOnlyNlohmann)->Unit(benchmark::kMicrosecond);

void BM_ReplayReadChecked(benchmark::State& state) {
  std::string error;
  for (auto _ : state) benchmark::DoNotOptimize(app::ReadReplay(kReplay, error));
  state.SetLabel(std::to_string(Text(kReplay).size()) + " bytes");
}
BENCHMARK(BM_ReplayReadChecked)->Unit(benchmark::kMicrosecond);

void BM_ReplayParseOnlyNlohmann(benchmark::State& state) {
  const std::string text = Text(kReplay);
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
}
BENCHMARK(BM_ReplayParseOnlyNlohmann)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
