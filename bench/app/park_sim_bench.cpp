// The whole game, headless, with a crowded park: 200 visitors queuing, following the player
// and carried on his stack, a bus of 20 new ones every 10 s and visitors walking out. Prints
// the speed against real time and the simulation's CPU time per frame (p50, p95, p99, max, and
// the max after the first second, where load and first-use costs are over).
//
//   park_sim_bench [--sim-seconds S] [--runs N] [--crowd N] [--stack N] [--save DIR]
//   (defaults: 60 s, 5 runs, a crowd of 50 and a stack of 30; medians printed)
// With --save, each run plays the shipped park with the bot instead, from a copy of the save
// in DIR (bench/app/full_park_speed builds one at the top upgrades); `state=` then shows that
// two builds play the full park the same.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/game_scene.h"
#include "app/visitor_template.h"
#include "park/carry_builder.h"
#include "park/crowd.h"
#include "park/customer.h"
#include "park/customer_queue.h"
#include "park/inventory.h"
#include "park/level_manager.h"
#include "park/queue_builder.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/joystick_axes.h"
#include "player/camera_controller.h"
#include "player/player.h"
#include "player/player_builder.h"
#include "ui/hud_builder.h"
#include "ui/ui_manager.h"

namespace fs = std::filesystem;

namespace {

constexpr int kQueues = 4;
constexpr int kQueueSlots = 30;
// How many follow the player and lie on his stack (the command line may change them).
int gCrowd = 50;
int gStack = 30;
constexpr int kBusLoad = 20;
constexpr float kBusInterval = 10.0f;

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Brings a bus load every few seconds: visitors appear at the stop and walk into the queues
// that have room; the queues' fronts leave for the exit at the same rate.
class BenchFlow : public ph::Component {
 public:
  std::vector<ph::Ref<park::CustomerQueue>> queues;
  ph::Ref<ph::Node> busStop;
  ph::Ref<player::Player> player;

 protected:
  void Start() override {
    for (auto& q : queues)
      while (!q->IsFull() && AddTo(*q, false)) {
      }
    park::Crowd* crowd = player->GetNode().GetComponent<park::Crowd>();
    park::Inventory* stack = player->GetNode().GetComponent<park::Inventory>();
    for (int i = 0; i < gCrowd; ++i) crowd->TryAddCustomer(*Make(player->GetNode().Position()));
    for (int i = 0; i < gStack; ++i) stack->TryAddCustomer(*Make(player->GetNode().Position()));
    StartRoutine(Bus());
    StartRoutine(LetOut());
  }

 private:
  park::Customer* Make(const glm::vec3& at) {
    const ph::Template* t = GetEngine().FindTemplate(app::kVisitorTemplateName);
    return GetEngine().Instantiate(*t, at).GetComponent<park::Customer>();
  }
  bool AddTo(park::CustomerQueue& q, bool walk) {
    return q.TryAddCustomer(*Make(busStop->Position()), walk);
  }
  ph::Routine Bus() {
    while (true) {
      co_await ph::WaitSeconds(kBusInterval);
      for (int i = 0; i < kBusLoad; ++i) {
        auto& q = *queues[static_cast<size_t>(i % kQueues)];
        if (!q.IsFull()) AddTo(q, true);
      }
    }
  }
  ph::Routine LetOut() {
    const float every = kBusInterval * kQueues / kBusLoad;
    while (true) {
      co_await ph::WaitSeconds(every);
      for (auto& q : queues)
        if (ph::Ref<park::Customer> c = q->TryGetCustomer()) c->MoveToExit({});
    }
  }
};

void BuildBenchPark(ph::Scene& scene) {
  ph::Engine& engine = scene.GetEngine();
  auto& hub = scene.CreateNode("LevelManager").AddComponent<park::LevelManager>();
  ph::Node& playerNode = scene.CreateNode("Player");
  player::Player& player = player::BuildPlayer(playerNode);
  park::CarryLayout carry;
  carry.crowdCapacity = gCrowd;
  carry.stackCapacity = gStack;
  park::BuildCarryGroups(player, carry);
  hub.SetPlayer(ph::Ref<player::Player>(player));
  ph::Node& rig = scene.CreateNode("CameraRig");
  hub.SetCameraController(ph::Ref<player::CameraController>(
      player::BuildCameraRig(rig, ph::Ref<ph::Node>(playerNode))));
  hub.SetUI(ph::Ref<ui::UIManager>(ui::BuildHud(engine).ui));
  std::vector<ph::Ref<ph::Node>> exits;
  for (glm::vec3 p : {glm::vec3(-20, 0, -20), glm::vec3(-20, 0, -30)}) {
    ph::Node& n = scene.CreateNode("ExitPoint" + std::to_string(exits.size()));
    n.SetPosition(p);
    exits.emplace_back(n);
  }
  hub.SetExitPoints(exits);
  app::RegisterVisitorTemplate(engine);

  ph::Node& flowNode = scene.CreateNode("BenchFlow");
  auto& flow = flowNode.AddComponent<BenchFlow>();
  ph::Node& stop = scene.CreateNode("BusStop");
  stop.SetPosition({-15, 0, 15});
  flow.busStop = ph::Ref<ph::Node>(stop);
  flow.player = ph::Ref<player::Player>(player);
  for (int i = 0; i < kQueues; ++i) {
    ph::Node& node = scene.CreateNode("BenchQueue" + std::to_string(i));
    // Rows far from the player's circle, so he never stands in their zones.
    node.SetPosition({-12.0f + 8.0f * static_cast<float>(i), 0, 14});
    park::QueueLayout layout;
    layout.slotsPerLevel = {kQueueSlots};
    flow.queues.emplace_back(park::BuildCustomerQueue(node, layout));
  }
}

struct RunResult {
  double speed = 0, p50 = 0, p95 = 0, p99 = 0, max = 0, maxAfterFirstSecond = 0;
  int visitors = 0;
  uint64_t state = 0;
};

// A fingerprint of where everything ended up (FNV-1a over every node's world pose), so two
// builds can be shown to simulate the very same run.
void HashTree(const ph::Node& n, uint64_t& h) {
  const glm::vec3 p = n.Position();
  const glm::quat q = n.Rotation();
  const float values[] = {p.x, p.y, p.z, q.w, q.x, q.y, q.z};
  for (float v : values) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 4; ++i) h = (h ^ ((bits >> (8 * i)) & 0xffu)) * 1099511628211ull;
  }
  for (const auto& c : n.Children()) HashTree(*c, h);
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

std::string gSave;  // --save DIR: the shipped park and the bot, from this save

RunResult RunOnce(double simSeconds, int run) {
  app::Options o;
  o.headless = true;
  o.noNetwork = true;
  o.seed = 7;
  o.simSeconds = simSeconds;
  o.autoplay = !gSave.empty();
  o.dataDir = fs::temp_directory_path() /
              ("park-sim-bench-" + std::to_string(::getpid()) + "-" + std::to_string(run));
  fs::remove_all(o.dataDir);
  if (!gSave.empty()) fs::copy(gSave, o.dataDir, fs::copy_options::recursive);
  o.assetsDir = PARKHAND_SOURCE_ASSETS;
  std::vector<double> frames;
  std::vector<double> frameTimes;  // game time at each frame's end
  RunResult r;
  {
    app::GameApp game(o);
    double last = 0;
    game.SetBootHook([&](ph::Engine& engine) {
      if (gSave.empty()) {
        engine.RegisterScene(std::string(app::kGameSceneName), BuildBenchPark);
        // The player walks a wide circle; his crowd follows and his stack sways.
        engine.AddHook(ph::FramePhase::Input, [&engine] {
          const double t = engine.GetClock().time * 0.4;
          engine.System<ph::JoystickAxes>().SetOverride(static_cast<float>(std::cos(t)),
                                                        static_cast<float>(std::sin(t)));
        });
      }
      last = ThreadCpuSeconds();
      engine.AddHook(ph::FramePhase::EndOfFrame, [&] {
        const double now = ThreadCpuSeconds();
        frames.push_back(now - last);
        frameTimes.push_back(engine.GetClock().time);
        last = now;
      });
    });
    if (game.Run() != 0) std::exit(1);
    r.speed = game.Summary().simSeconds / game.Summary().wallSeconds;
    r.visitors = static_cast<int>(game.GetEngine().FindComponents<park::Customer>().size());
    r.state = 14695981039346656037ull;
    for (const auto& root : game.GetEngine().ActiveScene().Roots()) HashTree(*root, r.state);
  }
  fs::remove_all(o.dataDir);
  // The boot scene and the park's load come first; the figures are of the park running.
  std::vector<double> park, afterFirstSecond;
  for (size_t i = 0; i < frames.size(); ++i) {
    if (frameTimes[i] < 0.5) continue;
    park.push_back(frames[i] * 1e3);
    if (frameTimes[i] >= 1.0) afterFirstSecond.push_back(frames[i] * 1e3);
  }
  r.p50 = Percentile(park, 0.5);
  r.p95 = Percentile(park, 0.95);
  r.p99 = Percentile(park, 0.99);
  r.max = Percentile(park, 1.0);
  r.maxAfterFirstSecond = Percentile(afterFirstSecond, 1.0);
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  double simSeconds = 60;
  int runs = 5;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--sim-seconds")) simSeconds = std::atof(argv[i + 1]);
    if (!std::strcmp(argv[i], "--runs")) runs = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--crowd")) gCrowd = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--stack")) gStack = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--save")) gSave = argv[i + 1];
  }
  ph::log::SetStderrEnabled(false);
  std::vector<RunResult> results;
  for (int i = 0; i < runs; ++i) {
    results.push_back(RunOnce(simSeconds, i));
    const RunResult& r = results.back();
    std::printf(
        "run %d: visitors=%d speed=%.0fx sim_ms p50=%.3f p95=%.3f p99=%.3f max=%.2f "
        "max_after_1s=%.2f state=%016llx\n",
        i, r.visitors, r.speed, r.p50, r.p95, r.p99, r.max, r.maxAfterFirstSecond,
        static_cast<unsigned long long>(r.state));
  }
  auto median = [&](double RunResult::*field) {
    std::vector<double> v;
    for (auto& r : results) v.push_back(r.*field);
    return Percentile(v, 0.5);
  };
  std::printf(
      "median of %d: speed=%.0fx sim_ms p50=%.3f p95=%.3f p99=%.3f max=%.2f max_after_1s=%.2f\n",
      runs, median(&RunResult::speed), median(&RunResult::p50), median(&RunResult::p95),
      median(&RunResult::p99), median(&RunResult::max), median(&RunResult::maxAfterFirstSecond));
  return 0;
}
