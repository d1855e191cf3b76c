#include <gtest/gtest.h>

#include <map>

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
