#pragma once
// The game window: SDL2 with an OpenGL 3.3 core context. Works on X11 (also under Xvfb) and
// with SDL_VIDEODRIVER=offscreen, which renders through EGL without any display server.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

union SDL_Event;
struct SDL_Window;

namespace ph {

struct WindowSettings {
  std::string title = "Parkhand";
  int width = 1280;
  int height = 720;
  bool resizable = true;
  bool fullscreen = false;
  bool vsync = true;
  // Multisampling of the default framebuffer: samples per pixel, 0 for off, or kMsaaAuto:
  // 4 on graphics hardware, off on a software rasteriser (there it costs a quarter to
  // two thirds of the frame). Falls back to 0 if refused.
  static constexpr int kMsaaAuto = -1;
  int msaaSamples = kMsaaAuto;
  // Hidden windows still render and read back (tests, benchmarks).
  bool hidden = false;
  // Draw nothing while the window is in the background (see InBackground; the game's own
  // window). Off by default: windows of tests and benchmarks share one display and take the
  // focus from each other.
  bool pauseInBackground = false;
};

// True for GL_RENDERER strings of rasterisers that run on the CPU (Mesa's llvmpipe ...).
bool IsSoftwareRasterizer(const std::string& glRenderer);

class Window {
 public:
  using EventListener = std::function<void(const SDL_Event&)>;

  // Opens the window and makes its context current; null (with the reason logged) on failure.
  static std::unique_ptr<Window> Open(const WindowSettings& settings = {});
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Drains SDL's queue: handles close, resize, F11, showing, hiding and focus itself, keeps
  // the events of this poll
  // in Events() and hands each one to the listeners, in the order they were added.
  void PollEvents();
  const std::vector<SDL_Event>& Events() const { return _events; }
  // Returns an id for RemoveEventListener.
  int AddEventListener(EventListener listener);
  void RemoveEventListener(int id);

  void SwapBuffers();
  void MakeCurrent();

  // Pixels of the framebuffer, which differ from window units on high-density displays.
  glm::ivec2 DrawableSize() const;
  glm::ivec2 WindowSize() const;
  // SDL reports pointers in window units from the top-left; the camera and the canvas work
  // in framebuffer pixels from the bottom-left.
  glm::vec2 ToScreenPoint(const glm::vec2& windowPoint) const;
  bool CloseRequested() const { return _closeRequested; }
  // Hidden, minimised or without the input focus, as the window's events last said: nobody
  // is watching it (a window opened hidden for tests and benchmarks does not count).
  bool InBackground() const { return _hidden || _minimized || !_focused; }
  bool PausesInBackground() const { return _pauseInBackground; }
  void SetCloseRequested(bool requested) { _closeRequested = requested; }
  bool IsFullscreen() const;
  void SetFullscreen(bool fullscreen);
  void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }
  bool SetVsync(bool on);
  void SetTitle(const std::string& title);

  // What the driver gave, e.g. "4.5 (Core Profile) Mesa 22.3.6", and its renderer name.
  const std::string& GlVersion() const { return _glVersion; }
  const std::string& GlRenderer() const { return _glRenderer; }
  // The SDL video driver in use ("x11", "offscreen" ...).
  std::string VideoDriver() const;
  int MsaaSamples() const { return _msaaSamples; }

  SDL_Window* Native() const { return _window; }

 private:
  Window() = default;
  // Creates the window (hidden) and its context with `samples`; false (with SDL's error
  // pending) if either is refused.
  bool Create(const WindowSettings& settings, int samples);
  void Destroy();
  void HandleWindowEvent(uint8_t event);

  SDL_Window* _window = nullptr;
  void* _context = nullptr;
  bool _closeRequested = false;
  bool _hidden = false;
  bool _minimized = false;
  bool _focused = true;
  bool _pauseInBackground = false;
  int _msaaSamples = 0;
  std::string _glVersion;
  std::string _glRenderer;
  std::vector<SDL_Event> _events;
  struct Listener {
    int id;
    EventListener fn;
  };
  std::vector<Listener> _listeners;
  int _nextListenerId = 1;
};

}  // namespace ph
