#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>

#include "app_test_support.h"
#include "platform/render/image.h"

namespace {

using namespace app_test;

TEST(WindowedRunTest, AScreenshotAfter120FramesShowsAPicture) {
  const fs::path dir = TempDir("window-shot");
  const fs::path shot = dir / "shot.png";
  const auto r = RunParkhand("--frames 120 --no-network --data-dir " + (dir / "save").string() +
                             " --screenshot " + shot.string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("parkhand: frames=120"), std::string::npos) << r.output;
  const auto image = ph::ReadPng(shot);
  ASSERT_TRUE(image) << "no PNG at " << shot;
  EXPECT_EQ(image->width, 1280);
  EXPECT_EQ(image->height, 720);
  // Not blank: at least two colours that each fill a visible share of the picture.
  std::map<uint32_t, int> counts;
  for (int y = 0; y < image->height; y += 4)
    for (int x = 0; x < image->width; x += 4) {
      const glm::u8vec4 p = image->Pixel(x, y);
      ++counts[(p.r >> 4) << 8 | (p.g >> 4) << 4 | (p.b >> 4)];
    }
  const int samples = (image->width / 4) * (image->height / 4);
  int visible = 0;
  for (const auto& [colour, n] : counts) visible += n * 50 >= samples;  // 2% or more
  EXPECT_GE(visible, 2) << counts.size() << " colours in all";
  fs::remove_all(dir);
}

bool Near(const glm::u8vec4& p, const glm::ivec3& c, int tolerance = 10) {
  return std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance &&
         std::abs(p.b - c.b) <= tolerance;
}

// The loading screen's colours as they reach the screen.
constexpr glm::ivec3 kBackdrop{41, 92, 77};
constexpr glm::ivec3 kBar{255, 199, 56};
constexpr glm::ivec3 kTitle{255, 247, 224};

struct Coverage {
  int count = 0;
  glm::ivec2 min{1 << 20}, max{-1};
};

Coverage Find(const ph::Image& image, const glm::ivec3& colour) {
  Coverage c;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (Near(image.Pixel(x, y), colour)) {
        ++c.count;
        c.min = glm::min(c.min, glm::ivec2(x, y));
        c.max = glm::max(c.max, glm::ivec2(x, y));
      }
  return c;
}

TEST(WindowedRunTest, TheLoadingScreenShowsTheNameAndAPartFilledBarThenMakesWayForThePark) {
  const fs::path dir = TempDir("window-loading");
  // Frame 4 is mid-load: the game scene takes over at the end of frame 5.
  auto shoot = [&](int frames) {
    const fs::path shot = dir / ("shot" + std::to_string(frames) + ".png");
    const auto r = RunParkhand("--frames " + std::to_string(frames) + " --no-network --data-dir " +
                               (dir / "save").string() + " --screenshot " + shot.string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    auto image = ph::ReadPng(shot);
    EXPECT_TRUE(image) << r.output;
    return image ? *image : ph::Image{};
  };
  const ph::Image loading = shoot(4);
  ASSERT_FALSE(loading.Empty());
  const int pixels = loading.width * loading.height;
  EXPECT_GT(Find(loading, kBackdrop).count, pixels / 2);
  // The name, bold and large, above the middle.
  const Coverage title = Find(loading, kTitle);
  EXPECT_GT(title.count, pixels / 100);
  EXPECT_LT(title.max.y, loading.height / 2);
  EXPECT_GT(title.min.x, loading.width / 5);
  EXPECT_LT(title.max.x, loading.width * 4 / 5);
  // The bar below the middle, filled from the left but not to the end.
  const Coverage bar = Find(loading, kBar);
  EXPECT_GT(bar.count, 500);
  EXPECT_GT(bar.min.y, loading.height / 2);
  EXPECT_LT(bar.max.x, loading.width / 2);

  const ph::Image park = shoot(120);
  ASSERT_FALSE(park.Empty());
  // The backdrop covered more than half the screen; a few shaded hedge pixels share its
  // colour, so "gone" is fewer than one pixel in a thousand.
  EXPECT_LT(Find(park, kBackdrop).count, pixels / 1000) << "the loading screen is still up";
  // The bar's gold is the park's too (queue outlines, the coin), so the title tells instead.
  EXPECT_LT(Find(park, kTitle).count, pixels / 1000) << "the loading screen's title is still up";
  fs::remove_all(dir);
}

// --stats in a window: the frames drawn under the loading screen are counted apart, so
// render_ms holds the park's frames only.
TEST(WindowedRunTest, StatsCountTheLoadingScreensFramesApartFromThePlay) {
  const fs::path dir = TempDir("window-stats");
  const auto r = RunParkhandOnItsOwnDisplay("--frames 150 --stats --no-network --data-dir " +
                                            (dir / "save").string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  static const std::regex line(" drawn=([0-9]+) render_ms p50=[0-9.]+ .* loading_drawn=([0-9]+) ");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(r.output, m, line)) << r.output;
  const int play = std::stoi(m[1]), loading = std::stoi(m[2]);
  EXPECT_GT(play, 0) << r.output;
  EXPECT_GT(loading, 0) << r.output;
  EXPECT_LE(play + loading, 150) << r.output;
  fs::remove_all(dir);
}

TEST(WindowedRunTest, AReplayInAWindowSimulatesWhatItDoesHeadless) {
  const fs::path dir = TempDir("window-replay");
  WriteText(dir / "walk.json", R"({"seed": 11, "duration": 1.5, "input": [
    {"at": 0.2, "horizontal": 0.5, "vertical": -0.5},
    {"at": 0.9, "pointer": "press", "x": 200, "y": 100},
    {"at": 1.0, "pointer": "release", "x": 210, "y": 100}]})");
  std::map<std::string, std::string> summaries;
  for (const char* mode : {"--headless", ""}) {
    const auto r = RunParkhand(std::string(mode) + " --no-network --data-dir " +
                               (dir / (*mode ? "headless" : "window")).string() + " --replay " +
                               (dir / "walk.json").string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    summaries[mode] = SimulatedSummary(r.output);
  }
  EXPECT_EQ(summaries["--headless"], "parkhand: frames=90 sim=1.500s scene=Game");
  EXPECT_EQ(summaries[""], summaries["--headless"]);
  EXPECT_EQ(StoredRows(dir / "window" / "prefs.sqlite3"),
            StoredRows(dir / "headless" / "prefs.sqlite3"));
  fs::remove_all(dir);
}

}  // namespace

// The stored display setting opens the window; --msaa overrides it for one run and leaves the
// stored value as it was.
TEST(WindowedRunTest, TheStoredMultisamplingOpensTheWindowAndTheOptionOverridesIt) {
  const fs::path dir = TempDir("window-msaa");
  ph::OpenPrefsStore(dir)->SetInt("DisplayMsaa", 4);
  const std::string run = "--frames 3 --no-network --data-dir " + dir.string();
  auto r = RunParkhand(run);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find(", 4x multisampling"), std::string::npos) << r.output;
  r = RunParkhand(run + " --msaa 0");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find(", 0x multisampling"), std::string::npos) << r.output;
  EXPECT_EQ(ph::OpenPrefsStore(dir)->GetInt("DisplayMsaa", 0), 4);
  fs::remove_all(dir);
}

double WallSeconds(const std::string& output) {
  const auto at = output.find(" wall=");
  return at == std::string::npos ? -1 : std::stod(output.substr(at + 6));
}

// The loop waits out each frame of the cap: a run can only be slower than frames / cap, never
// faster (a lower bound, so a busy machine cannot fail it). Without a cap 120 frames took
// 0.9 s here.
TEST(WindowedRunTest, TheFrameRateCapHoldsTheLoopBackStoredOrTheGamesOwn) {
  const fs::path dir = TempDir("window-cap");
  const std::string run = "--no-network --data-dir " + dir.string();
  auto r = RunParkhand(run + " --frames 120");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // The first frames, before the boot scene sets the game's rate, run uncapped.
  EXPECT_GE(WallSeconds(r.output), 1.4) << "120 frames at the game's own 60 fps\n" << r.output;
  ph::OpenPrefsStore(dir)->SetInt("DisplayMaxFps", 10);
  r = RunParkhand(run + " --frames 12");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_GE(WallSeconds(r.output), 1.1) << "12 frames at a stored 10 fps\n" << r.output;
  fs::remove_all(dir);
}
