/*
 * Opens an SDL window with an OpenGL 3.3 core context, keeps track of its state and passes its
 * events on. Open works in a fixed order: video subsystem, window and context, GL functions, a
 * possible second window without multisampling, and only then showing it. PollEvents first drains
 * SDL's queue, updating the state flags, and then calls the listeners, so they see the state after
 * the whole batch.
 */
#include "platform/render/window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <glad/gl.h>
#include <link.h>

#include <algorithm>
#include <cstring>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/render/gl_loader.h"

namespace ph {

namespace {

// SDL reads these when the window and context are created, so they must be set before both. The
// reset keeps values from an earlier try out of this one.
void SetContextAttributes(int samples) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}

// SDL unloads the GL driver with the last window. Keeping it in memory instead spares a
// reload when the next window opens (tests open many), and it keeps the driver's own code
// known to leak checkers, whose reports on unloaded code cannot be told apart from ours.
void PinGlDriver() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const char* name = info->dlpi_name;
        // Returning 0 tells dl_iterate_phdr to go on to the next library.
        if (!name) return 0;
        for (const char* part : {"_dri.so", "libgallium", "libEGL", "libGLX"})
          if (std::strstr(name, part)) dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

// glGetString gives null on an error, which becomes an empty string here.
std::string GlString(GLenum name) {
  const auto* s = reinterpret_cast<const char*>(glGetString(name));
  return s ? s : "";
}

}  // namespace

// Looks for a part of the name, since drivers add details around it: "llvmpipe (LLVM, 256 bits)"
// counts as software.
bool IsSoftwareRasterizer(const std::string& glRenderer) {
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "SwiftShader", "Software Rasterizer"})
    if (glRenderer.find(name) != std::string::npos) return true;
  return false;
}

// On failure both _window and _context are null again, so Open can call this a second time with
// fewer samples.
bool Window::Create(const WindowSettings& settings, int samples) {
  // Shown once the context is settled, so a second try never flashes a window.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SetContextAttributes(samples);
  _window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             settings.width, settings.height, flags);
  if (!_window) return false;
  _context = SDL_GL_CreateContext(_window);
  if (!_context) {
    SDL_DestroyWindow(_window);
    _window = nullptr;
    return false;
  }
  _msaaSamples = samples;
  SDL_GL_MakeCurrent(_window, _context);
  return true;
}

// The context goes before the window it was made for. Clearing both pointers lets the destructor
// call this again after Open already has.
void Window::Destroy() {
  if (_context) SDL_GL_DeleteContext(_context);
  if (_window) SDL_DestroyWindow(_window);
  _context = nullptr;
  _window = nullptr;
}

std::unique_ptr<Window> Window::Open(const WindowSettings& settings) {
  // Failing here returns before a Window exists, so no destructor shuts down a subsystem that did
  // not start.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log::Error(fmt::format("Window: SDL video could not start: {}", SDL_GetError()));
    return nullptr;
  }
  std::unique_ptr<Window> w(new Window());
  const bool autoSamples = settings.msaaSamples == WindowSettings::kMsaaAuto;
  // Automatic asks for 4 samples at first; any other negative setting counts as 0.
  const int wanted = autoSamples ? 4 : std::max(settings.msaaSamples, 0);
  // A display that refuses multisampling still gets a window, just without it.
  if (!w->Create(settings, wanted) && (wanted == 0 || !w->Create(settings, 0))) {
    log::Error(fmt::format("Window: no OpenGL 3.3 core context: {}", SDL_GetError()));
    return nullptr;  // the destructor releases the video subsystem
  }
  PinGlDriver();
  // This has to come before GlString and the other gl calls below, which go through the loaded
  // pointers.
  if (!gl::LoadFunctions()) return nullptr;
  // Only the automatic choice is lowered on a software rasteriser; a count set by the caller is
  // kept. The renderer's name can be read only with a context, so the first window has to exist
  // before this can be decided.
  if (autoSamples && w->_msaaSamples > 0 && IsSoftwareRasterizer(GlString(GL_RENDERER))) {
    // The default framebuffer's samples are fixed with the window: open it once more.
    w->Destroy();
    // The second window has a new context, so the functions are loaded again for it.
    if (!w->Create(settings, 0) || !gl::LoadFunctions()) {
      log::Error(fmt::format("Window: no OpenGL 3.3 core context: {}", SDL_GetError()));
      return nullptr;
    }
  }
  if (!settings.hidden) SDL_ShowWindow(w->_window);
  w->_pauseInBackground = settings.pauseInBackground;
  w->SetVsync(settings.vsync);
  w->_glVersion = GlString(GL_VERSION);
  w->_glRenderer = GlString(GL_RENDERER);
  if (w->_msaaSamples > 0) glEnable(GL_MULTISAMPLE);
  log::Info(fmt::format("Window: {}x{} on {}, OpenGL {} ({}), {}x multisampling", settings.width,
                        settings.height, w->VideoDriver(), w->_glVersion, w->_glRenderer,
                        w->_msaaSamples));
  return w;
}

Window::~Window() {
  Destroy();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::PollEvents() {
  _events.clear();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        _closeRequested = true;
        break;
      case SDL_WINDOWEVENT:
        // Events of other windows leave this one's flags alone but still reach _events and the
        // listeners.
        if (e.window.windowID == SDL_GetWindowID(_window)) HandleWindowEvent(e.window.event);
        break;
      case SDL_KEYDOWN:
        // Without the repeat check, holding F11 down would switch back and forth.
        if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) ToggleFullscreen();
        break;
      default:
        break;
    }
    _events.push_back(e);
  }
  if (_events.empty() || _listeners.empty()) return;
  // A listener may add or remove listeners while it runs.
  const auto snapshot = _listeners;
  // Every listener gets one event before any gets the next. The copy keeps the loop valid while
  // _listeners changes, and the lookup by id skips a listener removed earlier in the same round.
  // One added during the round is not in the copy, so it starts with the next PollEvents.
  for (const SDL_Event& ev : _events)
    for (const Listener& l : snapshot)
      if (std::any_of(_listeners.begin(), _listeners.end(),
                      [&](const Listener& x) { return x.id == l.id; }))
        l.fn(ev);
}

void Window::HandleWindowEvent(uint8_t event) {
  switch (event) {
    case SDL_WINDOWEVENT_CLOSE:
      _closeRequested = true;
      break;
    case SDL_WINDOWEVENT_SHOWN:
      _hidden = false;
      break;
    case SDL_WINDOWEVENT_HIDDEN:
      _hidden = true;
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      _minimized = true;
      break;
    // A minimised window can come back maximised as well as restored, so either event clears the
    // flag.
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      _minimized = false;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      _focused = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      _focused = false;
      break;
    default:
      break;
  }
}

// Ids count up and are not handed out again after a removal, so an old id cannot remove a newer
// listener.
int Window::AddEventListener(EventListener listener) {
  const int id = _nextListenerId++;
  _listeners.push_back({id, std::move(listener)});
  return id;
}

void Window::RemoveEventListener(int id) {
  std::erase_if(_listeners, [id](const Listener& l) { return l.id == id; });
}

void Window::SwapBuffers() {
  SDL_GL_SwapWindow(_window);
}

void Window::MakeCurrent() {
  SDL_GL_MakeCurrent(_window, _context);
}

glm::ivec2 Window::DrawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(_window, &w, &h);
  return {w, h};
}

glm::ivec2 Window::WindowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(_window, &w, &h);
  return {w, h};
}

// Goes from window units with y down to drawable pixels with y up. In an 800x600 window with a
// 1600x1200 drawable, (100, 50) becomes (200, 1100). The lower bound of 1 avoids dividing by zero
// when the window has no size.
glm::vec2 Window::ToScreenPoint(const glm::vec2& p) const {
  const glm::vec2 win = glm::max(glm::vec2(WindowSize()), glm::vec2(1));
  const glm::vec2 scale = glm::vec2(DrawableSize()) / win;
  return {p.x * scale.x, (win.y - p.y) * scale.y};
}

bool Window::IsFullscreen() const {
  // SDL_WINDOW_FULLSCREEN_DESKTOP includes the SDL_WINDOW_FULLSCREEN bit, so this test covers the
  // desktop mode used here.
  return (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Window::SetFullscreen(bool fullscreen) {
  if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    log::Warning(fmt::format("Window: fullscreen switch refused: {}", SDL_GetError()));
}

bool Window::SetVsync(bool on) {
  // The interval applies to the current context; false means the driver refused it.
  return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
}

void Window::SetTitle(const std::string& title) {
  SDL_SetWindowTitle(_window, title.c_str());
}

std::string Window::VideoDriver() const {
  // SDL returns null when no video driver is running.
  const char* d = SDL_GetCurrentVideoDriver();
  return d ? d : "";
}

}  // namespace ph
