#pragma once
// SDL events as a window hands them out, for tests that play a player's input by hand.

#include <SDL.h>

namespace app_test {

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

}  // namespace app_test
