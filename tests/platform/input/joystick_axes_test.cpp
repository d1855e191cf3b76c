/*
 * Feeds hand-made SDL events to the joystick axes and checks the direction that comes out. Keys,
 * controller sticks and a floating on-screen joystick are each tested alone and then together,
 * since their contributions are added and held within the unit disc. Steering set by the game
 * joins that sum, while an override replaces all of it. Events are handed straight to HandleEvent,
 * with no window or event queue, and what is held carries over from one call to the next, so the
 * order of events within a test matters.
 */
#include "platform/input/joystick_axes.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "sdl_events.h"

namespace {

using sdl_test::Finger;

// Only the scancode is filled in, which names the physical key whatever the keyboard layout.
SDL_Event KeyEvent(SDL_Scancode code, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat;
  return e;
}

// The which field tells a real mouse, 0 here, from the events SDL derives from touches, marked
// SDL_TOUCH_MOUSEID.
SDL_Event MouseButton(float x, float y, bool down, Uint8 button = SDL_BUTTON_LEFT,
                      Uint32 which = 0) {
  return sdl_test::MouseButton(down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP,
                               static_cast<Sint32>(x), static_cast<Sint32>(y), button, which);
}

SDL_Event MouseMove(float x, float y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = static_cast<Sint32>(x);
  e.motion.y = static_cast<Sint32>(y);
  return e;
}

// Takes a deflection from -1 to 1. Scaling by 32767 keeps both ends within Sint16, so full left is
// -32767.
SDL_Event StickAxis(SDL_JoystickID which, SDL_GameControllerAxis axis, float value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = which;
  e.caxis.axis = axis;
  e.caxis.value = static_cast<Sint16>(value * 32767);
  return e;
}

// For a size change the two data fields carry the new width and height.
SDL_Event WindowEvent(SDL_WindowEventID id, int w = 0, int h = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = id;
  e.window.data1 = w;
  e.window.data2 = h;
  return e;
}

class JoystickAxesTest : public ::testing::Test {
 protected:
  void Feed(std::initializer_list<SDL_Event> events) {
    for (const SDL_Event& e : events) axes.HandleEvent(e);
  }
  // SDL reports each axis separately, so between the two events the stick stands at the new x and
  // the old y.
  void Stick(SDL_JoystickID which, float x, float y) {
    Feed({StickAxis(which, SDL_CONTROLLER_AXIS_LEFTX, x),
          StickAxis(which, SDL_CONTROLLER_AXIS_LEFTY, y)});
  }
  void ExpectAxes(float h, float v, const char* what = "") {
    EXPECT_NEAR(axes.GetAxis("Horizontal"), h, 1e-3f) << what;
    EXPECT_NEAR(axes.GetAxis("Vertical"), v, 1e-3f) << what;
  }

  ph::JoystickAxes axes;
};

TEST_F(JoystickAxesTest, KeysCombineIntoOneDirection) {
  constexpr float kDiag = 0.70710678f;
  struct Case {
    std::vector<SDL_Scancode> held;
    float h, v;
  };
  const std::vector<Case> cases = {
      {{}, 0, 0},
      {{SDL_SCANCODE_D}, 1, 0},
      {{SDL_SCANCODE_A, SDL_SCANCODE_D}, 0, 0},
      {{SDL_SCANCODE_W, SDL_SCANCODE_D}, kDiag, kDiag},
      {{SDL_SCANCODE_S, SDL_SCANCODE_A}, -kDiag, -kDiag},
      {{SDL_SCANCODE_LEFT}, -1, 0},
      {{SDL_SCANCODE_UP, SDL_SCANCODE_RIGHT}, kDiag, kDiag},
      {{SDL_SCANCODE_W, SDL_SCANCODE_S, SDL_SCANCODE_D}, 1, 0},
      {{SDL_SCANCODE_A, SDL_SCANCODE_LEFT}, -1, 0},  // two keys, one direction: not -2
      {{SDL_SCANCODE_SPACE, SDL_SCANCODE_Q}, 0, 0},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    for (SDL_Scancode k : cases[i].held) axes.HandleEvent(KeyEvent(k, true));
    ExpectAxes(cases[i].h, cases[i].v, ("case " + std::to_string(i)).c_str());
    // Each case lets go of its keys, so the next one starts from nothing held.
    for (SDL_Scancode k : cases[i].held) axes.HandleEvent(KeyEvent(k, false));
    ExpectAxes(0, 0, "all released");
  }
}

TEST_F(JoystickAxesTest, ADirectionHoldsWhileAnyOfItsKeysIsDown) {
  // A repeat is not a second press: W goes down, repeats and is released once, which must be
  // enough to free it. The up arrow alone then holds the direction.
  Feed({KeyEvent(SDL_SCANCODE_W, true), KeyEvent(SDL_SCANCODE_UP, true),
        KeyEvent(SDL_SCANCODE_W, true, /*repeat=*/true), KeyEvent(SDL_SCANCODE_W, false)});
  ExpectAxes(0, 1, "up arrow still held");
  Feed({KeyEvent(SDL_SCANCODE_UP, false)});
  ExpectAxes(0, 0);
  // Releases never arrive once the window has lost focus: nothing may stay stuck.
  Feed({KeyEvent(SDL_SCANCODE_D, true), WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
  ExpectAxes(0, 0, "focus lost");
}

TEST_F(JoystickAxesTest, ControllerStickHasARadialDeadZone) {
  struct Case {
    float x, y;  // raw, as SDL reports (y down)
    float h, v;
  };
  const std::vector<Case> cases = {
      {0.15f, 0, 0, 0},      // inside the dead zone (0.2)
      {0.14f, 0.14f, 0, 0},  // diagonal of length 0.198: still inside
      {0.6f, 0, 0.5f, 0},    // (0.6 - 0.2) / 0.8
      {1, 0, 1, 0},
      {0, -1, 0, 1},  // pushed away from the player: forward
      {0, 1, 0, -1},
      {-1, -1, -0.7071f, 0.7071f},        // the corners of the stick's square reach 1, not 1.41
      {0.18f, -0.18f, 0.0482f, 0.0482f},  // per-axis dead zones would give 0 here
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    // The dead zone works on the length. For (0.18, -0.18) that is 0.2546, rescaled to (0.2546 -
    // 0.2) / 0.8 = 0.068, and each axis gets 0.7071 of it, 0.048. A corner has length 1.41, is cut
    // to 1 and gives 0.7071 per axis.
    Stick(3, cases[i].x, cases[i].y);
    ExpectAxes(cases[i].h, cases[i].v, ("case " + std::to_string(i)).c_str());
  }

  // The d-pad steers like the keys; unplugging the controller drops all it held.
  SDL_Event pad{};
  pad.type = SDL_CONTROLLERBUTTONDOWN;
  pad.cbutton.which = 3;
  pad.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_LEFT;
  // Centres the stick first; the last case left it deflected, and that would add to the d-pad.
  Stick(3, 0, 0);
  Feed({pad});
  ExpectAxes(-1, 0, "d-pad");
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  removed.cdevice.which = 3;
  Stick(3, 1, 0);
  Feed({removed});
  ExpectAxes(0, 0, "unplugged");
}

TEST_F(JoystickAxesTest, FloatingJoystickFollowsTheDragWithinItsRadius) {
  ph::JoystickSettings s;
  s.floatingRadius = 80;
  // A fraction of the radius: 0.05 of 80 is 4 units.
  s.floatingDeadZone = 0.05f;
  axes.SetSettings(s);
  EXPECT_FALSE(axes.FloatingJoystick().visible);

  Feed({MouseMove(400, 300), MouseButton(400, 300, true)});
  // A reference, not a copy: the later checks through it see the state after each further event.
  const ph::FloatingJoystickView& view = axes.FloatingJoystick();
  EXPECT_TRUE(view.visible);
  EXPECT_EQ(view.centre, glm::vec2(400, 300));
  EXPECT_EQ(view.knob, glm::vec2(400, 300));
  EXPECT_FLOAT_EQ(view.radius, 80);
  ExpectAxes(0, 0, "just pressed");

  struct Case {
    float x, y;  // pointer
    float h, v;
    glm::vec2 knob;
  };
  // Deflection is the distance over the radius, so 40 of 80 gives 0.5. Unlike the stick's, this
  // dead zone only cuts off small drags and does not rescale the rest; rescaling would give 36 /
  // 76, about 0.47. The last case lies 424 units away, so its direction is kept and the knob sits
  // 80 * 0.7071 = 56.57 from the centre on each axis.
  const std::vector<Case> cases = {
      {403, 300, 0, 0, {403, 300}},  // inside the tap dead zone (4 of 80)
      {440, 300, 0.5f, 0, {440, 300}},
      {400, 240, 0, 0.75f, {400, 240}},  // up the screen is forward
      {400, 380, 0, -1, {400, 380}},
      {600, 300, 1, 0, {480, 300}},  // beyond the radius: clamped, knob on the rim
      {700, 0, 0.7071f, 0.7071f, {456.5685f, 243.4315f}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    Feed({MouseMove(cases[i].x, cases[i].y)});
    ExpectAxes(cases[i].h, cases[i].v, ("case " + std::to_string(i)).c_str());
    EXPECT_NEAR(view.knob.x, cases[i].knob.x, 1e-3f) << i;
    EXPECT_NEAR(view.knob.y, cases[i].knob.y, 1e-3f) << i;
    EXPECT_EQ(view.centre, glm::vec2(400, 300)) << "the base stays where it was pressed";
  }

  Feed({MouseButton(700, 0, false)});
  EXPECT_FALSE(view.visible);
  ExpectAxes(0, 0, "released");
  Feed({MouseMove(900, 300)});
  ExpectAxes(0, 0, "moving without a press");

  // A new press puts the base at the new spot; other buttons do not steer.
  Feed({MouseButton(100, 100, true, SDL_BUTTON_RIGHT), MouseMove(150, 100)});
  EXPECT_FALSE(view.visible);
  Feed({MouseButton(150, 100, true), MouseMove(110, 100)});
  EXPECT_EQ(view.centre, glm::vec2(150, 100));
  ExpectAxes(-0.5f, 0);
}

TEST_F(JoystickAxesTest, APressOnTheUiNeverSteers) {
  // The bottom strip is a button bar.
  axes.SetPointerOverUi([](glm::vec2 p) { return p.y > 600; });
  Feed({MouseButton(200, 650, true)});
  EXPECT_FALSE(axes.FloatingJoystick().visible);
  // Dragging off the button does not turn the press into steering.
  Feed({MouseMove(200, 300), MouseMove(300, 300)});
  EXPECT_FALSE(axes.FloatingJoystick().visible);
  ExpectAxes(0, 0, "press began on the UI");
  // The press belongs to the UI until it is released; only then can the mouse start to steer.
  Feed({MouseButton(300, 300, false)});

  Feed({MouseButton(200, 300, true), MouseMove(240, 300)});
  EXPECT_TRUE(axes.FloatingJoystick().visible);
  ExpectAxes(0.5f, 0, "a press outside the UI steers");
  Feed({MouseButton(240, 300, false)});

  // On a touch screen one finger may hold a button while another steers.
  Feed({Finger(SDL_FINGERDOWN, 1, 0.2f, 0.9f), Finger(SDL_FINGERMOTION, 1, 0.2f, 0.5f)});
  EXPECT_FALSE(axes.FloatingJoystick().visible);
  Feed({Finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f), Finger(SDL_FINGERMOTION, 2, 0.5f, 0.45f),
        Finger(SDL_FINGERMOTION, 1, 0.9f, 0.5f)});
  EXPECT_TRUE(axes.FloatingJoystick().visible);
  ExpectAxes(0, 36.0f / 80, "the second finger steers; the first one's drag does not");
}

TEST_F(JoystickAxesTest, OneFingerSteersAndTouchesAreScaledToTheWindow) {
  axes.SetWindowSize({1000, 500});
  Feed({Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f)});
  EXPECT_EQ(axes.FloatingJoystick().centre, glm::vec2(500, 250));
  Feed({Finger(SDL_FINGERMOTION, 7, 0.54f, 0.5f)});
  ExpectAxes(0.5f, 0, "40 units right");

  // A second finger, the mouse, and the mouse events SDL makes up from touches are ignored.
  Feed({Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f), Finger(SDL_FINGERMOTION, 8, 0.9f, 0.9f),
        MouseButton(10, 10, true, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
        MouseMove(900, 10, SDL_TOUCH_MOUSEID), MouseMove(900, 10),
        Finger(SDL_FINGERUP, 8, 0.9f, 0.9f)});
  // Only finger 7 may move or end the steering. Finger 8 was lifted as well, which must not
  // release the joystick.
  ExpectAxes(0.5f, 0, "still the first finger");
  EXPECT_EQ(axes.FloatingJoystick().centre, glm::vec2(500, 250));

  Feed({Finger(SDL_FINGERUP, 7, 0.54f, 0.5f)});
  EXPECT_FALSE(axes.FloatingJoystick().visible);

  // After a resize the same normalised touch lands elsewhere.
  Feed({WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 2000, 1000),
        Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f), Finger(SDL_FINGERMOTION, 9, 0.5f, 0.46f)});
  EXPECT_EQ(axes.FloatingJoystick().centre, glm::vec2(1000, 500));
  // The radius stays in units and does not grow with the window: 0.04 of the new height of 1000 is
  // 40, again half of 80.
  ExpectAxes(0, 0.5f, "40 units up");
}

TEST_F(JoystickAxesTest, SourcesAddAndTheSumIsClampedToTheUnitDisc) {
  Feed({KeyEvent(SDL_SCANCODE_D, true)});
  Stick(1, 0, -1);
  // The sum (1, 1) is 1.41 long and is scaled back to length 1, which keeps the direction; capping
  // each axis would have left (1, 1).
  ExpectAxes(0.7071f, 0.7071f, "key right + stick forward");
  Stick(1, 1, 0);
  ExpectAxes(1, 0, "both right: not beyond full");
  Stick(1, 0, 0);
  Feed({MouseButton(400, 300, true), MouseMove(360, 300)});
  // 1 from the key plus -40 / 80 from the drag.
  ExpectAxes(0.5f, 0, "key right + floating half left");
  Feed({KeyEvent(SDL_SCANCODE_D, false)});
  ExpectAxes(-0.5f, 0);
  const glm::vec2 a = axes.Axes();
  EXPECT_EQ(a, glm::vec2(axes.GetAxis("Horizontal"), axes.GetAxis("Vertical")));
  // An unknown axis name reads as zero.
  EXPECT_EQ(axes.GetAxis("Jump"), 0.0f);
}

TEST_F(JoystickAxesTest, OverrideReplacesEverySourceUntilCleared) {
  Feed({KeyEvent(SDL_SCANCODE_A, true)});
  axes.SetOverride(0.25f, -1);
  EXPECT_TRUE(axes.HasOverride());
  ExpectAxes(0.25f, -1, "override wins over the held key");
  Feed({KeyEvent(SDL_SCANCODE_W, true), MouseButton(10, 10, true), MouseMove(90, 10)});
  ExpectAxes(0.25f, -1, "and over later input");
  axes.SetOverride(3, -7);
  // An override is limited per axis, not to the unit disc: (1, -1) is 1.41 long and passes
  // unchanged.
  ExpectAxes(1, -1, "clamped to the axis range");
  axes.SetOverride(0, 0);
  // Zero is a value like any other here, so whether an override is set cannot be judged by its
  // numbers.
  ExpectAxes(0, 0, "a zero override still holds the figure still");
  // Keys are brought to length 1 before the sources are added: A and W give (-0.7071, 0.7071), and
  // the drag of 80 units adds 1 to the horizontal. The sum is about 0.77 long and needs no
  // clamping.
  axes.ClearOverride();
  EXPECT_FALSE(axes.HasOverride());
  // The live sources were tracked all along: A+W keys plus the floating stick fully right.
  ExpectAxes(1 - 0.7071f, 0.7071f);
}

// A press let go where it went down is a tap, taken once; a drag is not. The game's steering
// adds to the devices' and an override replaces it too.
TEST_F(JoystickAxesTest, TapsAndTheGamesSteering) {
  Feed({MouseButton(400, 300, true), MouseMove(405, 303), MouseButton(405, 303, false)});
  // The tap is reported where the press began, not at the release about 6 units away.
  EXPECT_EQ(axes.TakeTap(), glm::vec2(400, 300));
  EXPECT_EQ(axes.TakeTap(), std::nullopt);
  // The release is only one unit from the press, so the farthest point on the way has to be
  // remembered to tell this drag from a tap.
  Feed({MouseButton(400, 300, true), MouseMove(430, 300), MouseMove(401, 300),
        MouseButton(401, 300, false)});
  EXPECT_EQ(axes.TakeTap(), std::nullopt) << "it went 30 units away on the way";

  axes.SetSteering({0, 2});
  ExpectAxes(0, 1, "clamped to full deflection");
  // What the devices give can be read without the game's share.
  EXPECT_EQ(axes.DeviceAxes(), glm::vec2(0, 0));
  Feed({KeyEvent(SDL_SCANCODE_D, true)});
  // The steering is cut to (0, 1) before the key is added. Adding the raw (0, 2) would give
  // (0.447, 0.894) after the clamp.
  ExpectAxes(0.7071f, 0.7071f);
  axes.SetOverride(-1, 0);
  ExpectAxes(-1, 0);
  axes.ClearOverride();
  axes.ClearSteering();
  // With override and steering both gone, the key still held since before the override is what
  // remains.
  ExpectAxes(1, 0);
}

// gamecontrollerdb.txt: its mappings are SDL's before any controller opens; a missing file is
// no fault.
TEST(JoystickControllersTest, AMappingsFileAddsItsMappings) {
  const auto file = std::filesystem::temp_directory_path() /
                    ("parkhand-gcdb-" + std::to_string(::getpid()) + ".txt");
  const char* guid = "03000000aaaa0000bbbb000000000000";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before it is read. SDL skips mappings in a file that name another platform, so the test
  // expects to run on Linux.
  std::ofstream(file) << "# a comment\n"
                      << guid
                      << ",Parkhand Test Pad,a:b0,b:b1,start:b7,leftx:a0,lefty:a1,"
                         "platform:Linux,\n";
  {
    ph::JoystickAxes axes;
    ASSERT_TRUE(axes.OpenControllers(file));
    // The string is allocated by SDL and must be given back with SDL_free; null means that no
    // mapping matches the GUID.
    char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid));
    ASSERT_NE(mapping, nullptr);
    EXPECT_NE(std::string(mapping).find("Parkhand Test Pad"), std::string::npos);
    SDL_free(mapping);
  }
  // The first object has already been destroyed at the end of its block, so the two never have
  // controllers open together.
  ph::JoystickAxes other;
  EXPECT_TRUE(other.OpenControllers(file.string() + ".missing"));
  std::filesystem::remove(file);
}

}  // namespace
