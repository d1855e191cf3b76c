#pragma once
// RenderSystem: the window and the renderer inside the engine's frame. Once opened, it polls
// the window's events in the frame's input phase and, in the render phase, draws every active
// FigureRenderer (small figures whole), MeshRenderer, SpriteRenderer and ParticleSystem of the
// active and persistent scenes with the main camera, then the overlays (the UI), then presents.
//
// A window opened with pauseInBackground is not drawn while it is in the background (hidden,
// minimised, without the focus): the frame still runs, the render phase skips. The loop that
// steps the engine caps its rate then.
//
// Without Open (headless runs, tests) the components still work and register here; nothing
// is drawn and the screen reports the headless size.
//
// Input layer: Window::Events() holds this frame's events once the input phase has run this
// system's hook (added by Open); reading them from a hook added after Open, or through
// Window::AddEventListener, sees them in the same frame.

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/engine.h"
#include "platform/render/camera_math.h"
#include "platform/render/canvas_renderer.h"
#include "platform/render/image.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"

namespace ph {

inline constexpr glm::ivec2 kHeadlessScreenSize{1280, 720};

class FigureRenderer;
class MeshRenderer;
class SpriteRenderer;
class ParticleSystem;
class Camera;

class RenderSystem : public EngineSystem {
 public:
  explicit RenderSystem(Engine& engine);
  ~RenderSystem() override;

  // Opens the window and the renderer and hooks them into the frame. False (logged) when no
  // window or GL 3.3 context can be had; the game can then carry on headless.
  bool Open(const WindowSettings& settings = {});
  void Close();
  bool IsOpen() const { return _renderer != nullptr; }
  Window* GetWindow() const { return _window.get(); }
  Renderer* GetRenderer() const { return _renderer.get(); }
  // The screen-space canvas overlays draw with (null while not open).
  CanvasRenderer* Canvas() const { return _canvas.get(); }

  // Applied at every frame, so it can be set before Open.
  LightSettings& Light() { return _light; }

  // The drawable size while open, else the headless size (kHeadlessScreenSize unless set).
  glm::ivec2 ScreenSize() const;
  void SetHeadlessScreenSize(glm::ivec2 size) { _headlessSize = size; }
  // The part of the screen free of notches and rounded corners: all of it on a desktop.
  Rect SafeArea() const;

  // The first enabled camera marked main, or null.
  Camera* MainCamera() const;

  // Draws the scene into the back buffer without presenting; false if not open.
  bool RenderFrame();
  void Present();
  // Draws the current state once more and writes it as PNG; nothing is presented.
  bool SaveScreenshot(const std::filesystem::path& file);
  // The same, as pixels (empty when not open).
  Image CaptureFrame();

  // True while open, pausing in the background and in the background: frames draw nothing.
  bool InBackground() const {
    return _window && _window->PausesInBackground() && _window->InBackground();
  }

  const FrameStats& Stats() const { return _stats; }
  // CPU time of the last RenderFrame: gathering, sorting, uploads and GL calls.
  double LastRenderMilliseconds() const { return _lastRenderMs; }
  // Wall time of this frame's render phase, drawing and presenting (0 when nothing was
  // drawn); with vsync on it includes the wait for the display.
  double RenderPhaseMilliseconds() const { return _renderPhaseMs; }
  // Frames the render phase drew and presented, in all.
  uint64_t FramesPresented() const { return _framesPresented; }

  // Overlays are drawn after the 3D scene in ascending order, with the framebuffer's pixel
  // size; what they queue on Canvas() is drawn after the last one. The returned id removes
  // one.
  using Overlay = std::function<void(glm::ivec2 pixelSize)>;
  int AddOverlay(Overlay overlay, int order = 0);
  void RemoveOverlay(int id);

  // Components register themselves while they are enabled on an active node.
  void Add(MeshRenderer& r);
  void Remove(MeshRenderer& r);
  void Add(FigureRenderer& f);
  void Remove(FigureRenderer& f);
  void Add(SpriteRenderer& s);
  void Remove(SpriteRenderer& s);
  void Add(ParticleSystem& p);
  void Remove(ParticleSystem& p);
  void Add(Camera& c);
  void Remove(Camera& c);
  size_t MeshRendererCount() const { return _meshRenderers.size(); }

 private:
  void RenderPhase();

  Engine& _engine;
  std::unique_ptr<Window> _window;
  std::unique_ptr<Renderer> _renderer;
  std::unique_ptr<CanvasRenderer> _canvas;
  LightSettings _light;
  glm::ivec2 _headlessSize = kHeadlessScreenSize;
  Engine::HookId _inputHook = 0;
  Engine::HookId _renderHook = 0;
  FrameStats _stats;
  double _lastRenderMs = 0;
  double _renderPhaseMs = 0;
  uint64_t _framesPresented = 0;

  std::vector<FigureRenderer*> _figures;
  std::vector<MeshRenderer*> _meshRenderers;
  std::vector<SpriteRenderer*> _sprites;
  std::vector<ParticleSystem*> _particleSystems;
  std::vector<Camera*> _cameras;
  std::vector<ParticleInstance> _particleScratch;

  struct OverlayEntry {
    int id;
    int order;
    Overlay fn;
  };
  std::vector<OverlayEntry> _overlays;
  int _nextOverlayId = 1;
};

// Static view of the current engine's screen, for game and UI code (like Time).
struct Screen {
  static glm::ivec2 Size();
  static int Width() { return Size().x; }
  static int Height() { return Size().y; }
  static Rect SafeArea();
};

}  // namespace ph
