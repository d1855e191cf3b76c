#pragma once
// SDL events as a window hands them out, for tests that play a player's input by hand.

#include <SDL.h>

namespace sdl_test {

inline SDL_Event Key(Uint32 type, SDL_Scancode code) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  return e;
}

inline SDL_Event KeyDown(SDL_Scancode code) {
  return Key(SDL_KEYDOWN, code);
}

// A left-button press or release, or a move, at window point (x, y).
inline SDL_Event Mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

// A press or release of `button` at window point (x, y); `which` SDL_TOUCH_MOUSEID for one
// that SDL made of a touch.
inline SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT,
                             Uint32 which = 0) {
  SDL_Event e{};
  e.button = {.type = type, .which = which, .button = button, .x = x, .y = y};
  return e;
}

// A finger's down, motion or up at (x, y), each from 0 to 1 across the window.
inline SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.tfinger = {.type = type, .fingerId = id, .x = x, .y = y};
  return e;
}

}  // namespace sdl_test
