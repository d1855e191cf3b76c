/*
 * Owns the window and its renderers, and draws each frame from lists of bare pointers that
 * components join and leave themselves. Open hooks event polling and drawing into the engine's
 * frame phases; from then on RenderPhase calls RenderFrame, which submits the scene as the main
 * camera sees it and runs the overlays after it, and then Present to show the result. CaptureFrame
 * goes through the same RenderFrame but reads the pixels back instead of presenting them. Without
 * a window the lists still fill, while RenderFrame returns false and the screen size is the
 * headless one.
 */
#include "platform/render/render_system.h"

#include <algorithm>
#include <chrono>

#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/figure_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"

namespace ph {

namespace {

// Components add themselves once per OnEnable and leave in OnDisable, so no search here.
template <class T>
void Append(std::vector<T*>& list, T* item) {
  list.push_back(item);
}

// Order does not matter to drawing (opaque parts are batched, transparent ones sorted), so
// removal swaps with the last entry. Searching from the back finds fresh entries fast.
template <class T>
void RemoveSwap(std::vector<T*>& list, T* item) {
  // Removing b from a, b, c, d leaves a, d, c. An item that is not listed changes nothing.
  auto it = std::find(list.rbegin(), list.rend(), item);
  if (it == list.rend()) return;
  *it = list.back();
  list.pop_back();
}

}  // namespace

RenderSystem::RenderSystem(Engine& engine) : _engine(engine) {}

RenderSystem::~RenderSystem() {
  Close();
}

bool RenderSystem::Open(const WindowSettings& settings) {
  if (IsOpen()) return true;
  _window = Window::Open(settings);
  if (!_window) return false;
  _renderer = std::make_unique<Renderer>();
  _canvas = std::make_unique<CanvasRenderer>();
  // If either renderer fails, both go before the window they draw into, the same order as in
  // Close. The hooks are added only after this check, so a failed Open leaves none behind.
  if (!_renderer->IsValid() || !_canvas->IsValid()) {
    _canvas.reset();
    _renderer.reset();
    _window.reset();
    return false;
  }
  _inputHook = _engine.AddHook(FramePhase::Input, [this] { _window->PollEvents(); });
  _renderHook = _engine.AddHook(FramePhase::Render, [this] { RenderPhase(); });
  return true;
}

void RenderSystem::RenderPhase() {
  // Reset first, so a frame skipped in the background reports 0 and not the time of the last one
  // drawn. Unlike _lastRenderMs, this time includes Present, so any wait in the buffer swap shows
  // up here.
  _renderPhaseMs = 0;
  if (InBackground()) return;
  const auto start = std::chrono::steady_clock::now();
  RenderFrame();
  Present();
  ++_framesPresented;
  _renderPhaseMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void RenderSystem::Close() {
  // The hooks go first because they use the window through this object. An id of 0 means no hook,
  // and the ids are zeroed afterwards, so the destructor can call Close again after an explicit
  // one.
  if (_inputHook) _engine.RemoveHook(_inputHook);
  if (_renderHook) _engine.RemoveHook(_renderHook);
  _inputHook = _renderHook = 0;
  // The renderers' buffers belong to the window's context: free them while it exists.
  _canvas.reset();
  _renderer.reset();
  _window.reset();
}

glm::ivec2 RenderSystem::ScreenSize() const {
  // At least one pixel each way: a drawable of 0 by 0 counts as 1 by 1, which keeps a width to
  // height ratio finite.
  if (_window) return glm::max(_window->DrawableSize(), glm::ivec2(1));
  return _headlessSize;
}

Rect RenderSystem::SafeArea() const {
  const glm::ivec2 s = ScreenSize();
  return {0, 0, static_cast<float>(s.x), static_cast<float>(s.y)};
}

Camera* RenderSystem::MainCamera() const {
  for (Camera* c : _cameras)
    if (c->IsMain() && c->IsActiveAndEnabled()) return c;
  return nullptr;
}

bool RenderSystem::RenderFrame() {
  if (!IsOpen()) return false;
  const auto start = std::chrono::steady_clock::now();
  _window->MakeCurrent();
  const glm::ivec2 size = ScreenSize();
  Camera* cam = MainCamera();
  _renderer->Light() = _light;
  if (cam) {
    const Node& n = cam->GetNode();
    _renderer->BeginFrame(CameraView(n.Position(), n.Rotation(), cam->GetLens(), size),
                          cam->BackgroundColor());
  } else {
    // Nothing to see through: a plain clear, the overlays still draw.
    _renderer->BeginFrame(CameraView(glm::vec3(0), glm::quat(1, 0, 0, 0), Lens{}, size),
                          glm::vec4(0, 0, 0, 1));
  }
  if (cam) {
    // Figures first: one drawn whole tells its parts to draw nothing this frame.
    for (FigureRenderer* f : _figures) f->Submit(*_renderer);
    for (MeshRenderer* r : _meshRenderers)
      if (r->GetMesh() && !r->DrawnWithFigure())
        _renderer->Submit(*r->GetMesh(), r->SharedMaterials(), r->GetNode().LocalToWorld());
    for (SpriteRenderer* s : _sprites)
      _renderer->SubmitSprite(s->WorldMatrix(), s->Color(), s->Shape());
    // Clearing keeps the vector's capacity, so once it has grown to fit the busiest frame,
    // gathering the particles allocates no more.
    _particleScratch.clear();
    for (ParticleSystem* p : _particleSystems) p->Burst().AppendInstances(_particleScratch);
    _renderer->SubmitParticles(_particleScratch);
  }
  _renderer->EndFrame();
  _stats = _renderer->Stats();

  _canvas->Begin(size);
  if (!_overlays.empty()) {
    // An overlay may add or remove overlays.
    auto snapshot = _overlays;
    // Lower orders run first and so lie underneath; the stable sort leaves overlays of equal order
    // in the sequence they were added.
    std::stable_sort(
        snapshot.begin(), snapshot.end(),
        [](const OverlayEntry& a, const OverlayEntry& b) { return a.order < b.order; });
    // The id is looked up in the live list before each call, so an overlay removed by an earlier
    // one no longer runs, and one added meanwhile waits for the next frame. Calling the snapshot's
    // copy also lets an overlay remove itself without destroying the function being run.
    for (const OverlayEntry& o : snapshot)
      if (std::any_of(_overlays.begin(), _overlays.end(), [&](auto& x) { return x.id == o.id; }))
        o.fn(size);
  }
  _canvas->End();
  _lastRenderMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return true;
}

void RenderSystem::Present() {
  if (_window) _window->SwapBuffers();
}

Image RenderSystem::CaptureFrame() {
  // Draws a fresh frame, so the overlays run once more, but neither swaps buffers nor counts it as
  // presented. Without a window the image is empty.
  if (!RenderFrame()) return {};
  return _renderer->ReadPixels();
}

bool RenderSystem::SaveScreenshot(const std::filesystem::path& file) {
  if (!IsOpen()) {
    log::Error("Screenshot: there is no window to take it from");
    return false;
  }
  return WritePng(file, CaptureFrame());
}

int RenderSystem::AddOverlay(Overlay overlay, int order) {
  const int id = _nextOverlayId++;
  _overlays.push_back({id, order, std::move(overlay)});
  return id;
}

void RenderSystem::RemoveOverlay(int id) {
  std::erase_if(_overlays, [id](const OverlayEntry& o) { return o.id == id; });
}

void RenderSystem::Add(MeshRenderer& r) {
  Append(_meshRenderers, &r);
}
void RenderSystem::Remove(MeshRenderer& r) {
  RemoveSwap(_meshRenderers, &r);
}
void RenderSystem::Add(FigureRenderer& f) {
  Append(_figures, &f);
}
void RenderSystem::Remove(FigureRenderer& f) {
  RemoveSwap(_figures, &f);
}
void RenderSystem::Add(SpriteRenderer& s) {
  Append(_sprites, &s);
}
void RenderSystem::Remove(SpriteRenderer& s) {
  RemoveSwap(_sprites, &s);
}
void RenderSystem::Add(ParticleSystem& p) {
  Append(_particleSystems, &p);
}
void RenderSystem::Remove(ParticleSystem& p) {
  RemoveSwap(_particleSystems, &p);
}
// Cameras keep their order: the first main camera enabled is the one drawn with.
void RenderSystem::Add(Camera& c) {
  Append(_cameras, &c);
}
void RenderSystem::Remove(Camera& c) {
  // Erases in place where the other lists swap. With cameras A, B, C all main and enabled,
  // removing A must hand over to B; a swap would put C in front.
  std::erase(_cameras, &c);
}

glm::ivec2 Screen::Size() {
  // Can be asked at any time: with no current engine, or an engine without a render system, the
  // fixed headless size is the answer.
  Engine* e = Engine::TryCurrent();
  const RenderSystem* rs = e ? e->FindSystem<RenderSystem>() : nullptr;
  return rs ? rs->ScreenSize() : kHeadlessScreenSize;
}

Rect Screen::SafeArea() {
  Engine* e = Engine::TryCurrent();
  const RenderSystem* rs = e ? e->FindSystem<RenderSystem>() : nullptr;
  if (rs) return rs->SafeArea();
  return {0, 0, static_cast<float>(kHeadlessScreenSize.x),
          static_cast<float>(kHeadlessScreenSize.y)};
}

}  // namespace ph
