// Records a stereo mix through OpenAL Soft's wave backend to check that a placed source is
// heard from the side the game's left-handed coordinates put it on.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "../wave_recorder.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/synth.h"

namespace ph {
namespace {

std::filesystem::path gRecording;

struct ChannelPeaks {
  double left = -1, right = -1;
};

// The clip reader mixes down to mono, so the two channels are read here directly.
ChannelPeaks RecordedPeaks() {
  std::ifstream in(gRecording, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  ChannelPeaks peaks;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    uint32_t size;
    std::memcpy(&size, &bytes[at + 4], 4);
    if (std::memcmp(&bytes[at], "data", 4) == 0) {
      peaks = {0, 0};
      const size_t end = std::min(bytes.size(), at + 8 + size);
      for (size_t i = at + 8; i + 4 <= end; i += 4) {
        int16_t l, r;
        std::memcpy(&l, &bytes[i], 2);
        std::memcpy(&r, &bytes[i + 2], 2);
        peaks.left = std::max(peaks.left, std::abs(l) / 32768.0);
        peaks.right = std::max(peaks.right, std::abs(r) / 32768.0);
      }
      break;
    }
    at += 8 + size + (size & 1);
  }
  return peaks;
}

ChannelPeaks RecordFrom(const glm::vec3& source, const glm::quat& listener, float blend) {
  {
    AudioDevice device;
    EXPECT_FALSE(device.IsSilent());
    device.SetListener(glm::vec3(0), listener);
    AudioSource s(device);
    synth::Signal tone = synth::Tone(0.15, 440, 440);
    synth::Shape(tone, {.attack = 0.005, .decay = 10, .release = 0.01});
    synth::Normalize(tone, -6);
    s.SetClip(synth::ToClip("beep", tone));
    s.SetSpatialBlend(blend);
    s.SetMinDistance(100);  // no attenuation at these distances: only placement differs
    s.SetPosition(source);
    s.Play();
    const auto start = std::chrono::steady_clock::now();
    while (s.IsPlaying() && std::chrono::steady_clock::now() - start < std::chrono::seconds(3)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  return RecordedPeaks();
}

TEST(StereoPlacement, APlacedSourceIsHeardFromItsSide) {
  gRecording = test::ConfigureWaveRecorder("stereo");
  const glm::quat ahead(1, 0, 0, 0);  // looking along +z, so +x is on the right
  const glm::quat turnedRight = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  struct Case {
    const char* what;
    glm::vec3 source;
    glm::quat listener;
    float blend;
    int side;  // -1 left louder, 0 even, 1 right louder
  };
  const Case cases[] = {
      {"right of the listener", {5, 0, 0}, ahead, 1, 1},
      {"left of the listener", {-5, 0, 0}, ahead, 1, -1},
      {"straight ahead", {0, 0, 5}, ahead, 1, 0},
      // Turned to face +x, the +z side is on his left.
      {"turned listener", {0, 0, 5}, turnedRight, 1, -1},
      {"2D ignores placement", {5, 0, 0}, ahead, 0, 0},
  };
  for (const Case& c : cases) {
    const ChannelPeaks p = RecordFrom(c.source, c.listener, c.blend);
    std::cout << c.what << ": left " << p.left << " right " << p.right << "\n";
    SCOPED_TRACE(c.what);
    ASSERT_GT(p.left + p.right, 0.2) << "nothing was recorded";
    const double balance = (p.right - p.left) / (p.right + p.left);
    if (c.side == 0) {
      EXPECT_NEAR(balance, 0, 0.05);
    } else {
      EXPECT_GT(balance * c.side, 0.3);
    }
  }
  std::filesystem::remove_all(gRecording.parent_path());
}

}  // namespace
}  // namespace ph
