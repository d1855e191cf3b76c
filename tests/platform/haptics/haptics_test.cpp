/*
 * Follows haptic calls from the front object to the backend and on to a controller. With a
 * recording backend the tests see which kind each call passes on and that the global switch holds
 * calls back. The SDL backend is then tested on its own: its pattern table, its silence without a
 * controller, and real rumble requests caught by a virtual pad. That pad has to be attached before
 * the backend is built.
 */
#include "platform/haptics/haptics.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <set>
#include <vector>

#include "platform/core/log.h"
#include "platform/haptics/recording_haptics_backend.h"
#include "platform/haptics/sdl_haptics_backend.h"

namespace {

struct HapticsFixture : ::testing::Test {
  ph::Engine engine;
  ph::Haptics& haptics = engine.System<ph::Haptics>();
  // SetBackend takes ownership and returns a reference to the object it now holds, so the cast
  // goes back to the type just handed in. Do not use the recorder after another backend has been
  // set.
  ph::RecordingHapticsBackend& recorder = static_cast<ph::RecordingHapticsBackend&>(
      haptics.SetBackend(std::make_unique<ph::RecordingHapticsBackend>()));
};

TEST_F(HapticsFixture, EachCallReachesTheBackendAsItsOwnKind) {
  using K = ph::HapticKind;
  // Lambdas rather than member pointers: g++'s alignment sanitizer misreads calls through
  // member pointers taken from a table.
  using Call = std::function<void(ph::Haptics&)>;
  const std::vector<std::pair<Call, K>> table = {
      {[](ph::Haptics& h) { h.LightImpact(); }, K::LightImpact},
      {[](ph::Haptics& h) { h.MediumImpact(); }, K::MediumImpact},
      {[](ph::Haptics& h) { h.HeavyImpact(); }, K::HeavyImpact},
      {[](ph::Haptics& h) { h.Success(); }, K::Success},
      {[](ph::Haptics& h) { h.Warning(); }, K::Warning},
      {[](ph::Haptics& h) { h.Failure(); }, K::Failure},
      {[](ph::Haptics& h) { h.Selection(); }, K::Selection},
      {[](ph::Haptics& h) { h.Vibrate(); }, K::Vibrate},
      {[](ph::Haptics& h) { h.Default(); }, K::Default},
  };
  for (auto& [call, kind] : table) {
    // Starting from an empty record lets the comparison also catch a call that reaches the backend
    // twice.
    recorder.Clear();
    call(haptics);
    ASSERT_EQ(recorder.Calls(), std::vector<K>{kind}) << ph::HapticKindName(kind);
  }
}

TEST_F(HapticsFixture, GlobalFlagSilencesEveryCallUntilSwitchedBackOn) {
  EXPECT_TRUE(haptics.IsEnabled());  // a fresh engine vibrates
  haptics.SetEnabled(false);
  haptics.LightImpact();
  haptics.Vibrate();
  haptics.Default();
  EXPECT_TRUE(recorder.Calls().empty());

  haptics.SetEnabled(true);
  haptics.Success();
  // Only Success may appear: the three silenced calls are dropped, not kept for later.
  EXPECT_EQ(recorder.Calls(), std::vector<ph::HapticKind>{ph::HapticKind::Success});
}

TEST_F(HapticsFixture, NullBackendPutsTheDeviceBackendBack) {
  ph::IHapticsBackend& back = haptics.SetBackend(nullptr);
  EXPECT_NE(dynamic_cast<ph::SdlHapticsBackend*>(&back), nullptr);
}

TEST(SdlHapticsBackend, PatternsAreDistinctAndAudible) {
  using K = ph::HapticKind;
  // A set drops equal triples, so its size reaches nine only if no two kinds share both strengths
  // and the duration.
  std::set<std::tuple<int, int, int>> seen;
  for (K k : {K::LightImpact, K::MediumImpact, K::HeavyImpact, K::Success, K::Warning, K::Failure,
              K::Selection, K::Vibrate, K::Default}) {
    const ph::RumblePattern p = ph::RumbleFor(k);
    EXPECT_GT(p.durationMs, 0u) << ph::HapticKindName(k);
    // One of the two strengths may be zero, but not both.
    EXPECT_GT(p.lowFrequency + p.highFrequency, 0) << ph::HapticKindName(k);
    seen.insert({p.lowFrequency, p.highFrequency, p.durationMs});
  }
  EXPECT_EQ(seen.size(), 9u);
  // Impacts grow in strength from light to heavy.
  auto strength = [](K k) {
    return ph::RumbleFor(k).lowFrequency + ph::RumbleFor(k).highFrequency;
  };
  EXPECT_LT(strength(K::LightImpact), strength(K::MediumImpact));
  EXPECT_LT(strength(K::MediumImpact), strength(K::HeavyImpact));
}

TEST(SdlHapticsBackend, WithoutAControllerACallDoesNothing) {
  // The capture comes first so that it also sees what the backend's constructor logs.
  ph::LogCapture log;
  ph::SdlHapticsBackend backend;
  // Expects a machine without a controller attached.
  EXPECT_FALSE(backend.HasController());
  EXPECT_FALSE(backend.Play(ph::HapticKind::Vibrate));
  EXPECT_FALSE(backend.Play(ph::HapticKind::LightImpact));
  // The subsystem itself starts fine without a device: no complaint in the log.
  EXPECT_TRUE(log.Lines().empty());
}

// A controller attached through SDL's virtual joystick driver: the rumble request travels
// the same path a real pad's would and lands in our callback.
struct VirtualPad {
  struct Rumble {
    Uint16 low, high;
  };
  std::vector<Rumble> rumbles;
  int deviceIndex = -1;

  VirtualPad() {
    // SDL counts starts of a subsystem, so this one is paired with the quit in the destructor and
    // does not disturb the backend's own use.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    // Tells SDL which layout of the struct it is given; the fields not set here must be zero,
    // hence SDL_zero before it.
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test pad";
    // SDL keeps this address and hands it to the callback, so the pad must not move or be copied
    // while it is attached.
    desc.userdata = this;
    // A lambda without captures converts to the plain function pointer SDL wants, and the object
    // comes in through self. Returning 0 reports success.
    desc.Rumble = [](void* self, Uint16 low, Uint16 high) -> int {
      static_cast<VirtualPad*>(self)->rumbles.push_back({low, high});
      return 0;
    };
    // Negative on failure, which the tests check before they go on.
    deviceIndex = SDL_JoystickAttachVirtualEx(&desc);
  }
  ~VirtualPad() {
    // A negative index means there is nothing to detach: the attach failed or a test has already
    // done it.
    if (deviceIndex >= 0) SDL_JoystickDetachVirtual(deviceIndex);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
};

TEST(SdlHapticsBackend, RumblesAConnectedControllerWithThePatternOfTheKind) {
  VirtualPad pad;
  ASSERT_GE(pad.deviceIndex, 0) << SDL_GetError();
  // Built after the pad and so destroyed before it: the backend is gone when the pad detaches.
  ph::SdlHapticsBackend backend;
  ASSERT_TRUE(backend.HasController());

  EXPECT_TRUE(backend.Play(ph::HapticKind::HeavyImpact));
  EXPECT_TRUE(backend.Play(ph::HapticKind::Selection));
  ASSERT_EQ(pad.rumbles.size(), 2u);
  EXPECT_EQ(pad.rumbles[0].low, ph::RumbleFor(ph::HapticKind::HeavyImpact).lowFrequency);
  EXPECT_EQ(pad.rumbles[0].high, ph::RumbleFor(ph::HapticKind::HeavyImpact).highFrequency);
  EXPECT_EQ(pad.rumbles[1].high, ph::RumbleFor(ph::HapticKind::Selection).highFrequency);
}

TEST(SdlHapticsBackend, AnUnpluggedControllerIsDroppedAndCallsGoQuietAgain) {
  auto pad = std::make_unique<VirtualPad>();
  ASSERT_GE(pad->deviceIndex, 0) << SDL_GetError();
  ph::SdlHapticsBackend backend;
  EXPECT_TRUE(backend.Play(ph::HapticKind::Success));
  // Only the SDL device goes away. The object lives on, so its recorded rumbles can still be read.
  SDL_JoystickDetachVirtual(pad->deviceIndex);
  // Stops the destructor from detaching an index that is no longer this pad's.
  pad->deviceIndex = -1;
  EXPECT_FALSE(backend.Play(ph::HapticKind::Success));
  EXPECT_EQ(pad->rumbles.size(), 1u);
}

}  // namespace
