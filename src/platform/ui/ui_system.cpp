/*
 * Walks the node tree of each canvas for three purposes: applying layouts, painting graphics
 * through a UiPainter, and finding the topmost graphic under a point. Painting and raycasting both
 * run the layout pass first, so drawing and hit tests use the same fresh rectangles. Group alpha
 * and ray blocking travel down the recursion as by-value arguments, so siblings do not affect each
 * other. The canvas list holds raw pointers, so a canvas has to be removed before it is destroyed.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/render/render_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_controller.h"
#include "platform/ui/selectable.h"
#include "platform/ui/shadow_effect.h"

namespace ph::ui {

namespace {

// Multiplying on the right shifts in local space before `m` applies, so the distance scales and
// turns with the element. If `m` doubles sizes, (3, -5) moves the shadow by (6, -10) pixels.
glm::mat3 Shifted(const glm::mat3& m, const glm::vec2& d) {
  glm::mat3 t(1.0f);
  t[2] = glm::vec3(d, 1.0f);
  return m * t;
}

// Sits between the graphics and the real painter, so quads are counted whichever painter is in
// use. It keeps a reference, so `inner` must outlive it.
class CountingPainter : public UiPainter {
 public:
  explicit CountingPainter(UiPainter& inner) : _inner(inner) {}
  void Quad(const std::array<glm::vec2, 4>& c, const glm::vec4& color, const Texture* t,
            const Rect& uv) override {
    ++count;
    _inner.Quad(c, color, t, uv);
  }
  int count = 0;

 private:
  UiPainter& _inner;
};

void PaintNode(const Node& node, float alpha, UiPainter& painter) {
  if (!node.ActiveInHierarchy()) return;
  for (const CanvasGroup* g : node.GetComponents<CanvasGroup>()) {
    if (!g->Enabled()) continue;
    // An inherited 0.5 and an own 0.5 give 0.25; a group that ignores its parents starts again
    // from its own 0.5.
    alpha = g->IgnoreParentGroups() ? g->Alpha() : alpha * g->Alpha();
  }
  if (alpha > 0) {
    const RectTransform* rt = node.GetComponent<RectTransform>();
    for (const Graphic* g : node.GetComponents<Graphic>()) {
      if (!g->Enabled() || !rt) continue;
      const glm::mat3 m = rt->LocalToScreen();
      for (const ShadowEffect* s : node.GetComponents<ShadowEffect>()) {
        if (!s->Enabled()) continue;
        glm::vec4 c = s->EffectColor();
        // With an effect alpha of 0.5, a graphic alpha of 0.5, and tint and group alpha at 1, the
        // shadow gets 0.25, or 0.5 when it does not follow the graphic.
        c.a *= alpha * (s->UseGraphicAlpha() ? g->Color().a * g->StateTint().a : 1.0f);
        if (c.a > 0) g->Paint(painter, Shifted(m, s->EffectDistance()), c);
      }
      glm::vec4 c = g->Color() * g->StateTint();
      c.a *= alpha;
      if (c.a > 0) g->Paint(painter, m, c);
    }
  }
  // Children still draw under a transparent parent only if a group of theirs ignores it.
  for (const auto& child : node.Children()) PaintNode(*child, alpha, painter);
}

bool Hits(const Graphic& g, const glm::vec2& screenPoint) {
  const RectTransform* rt = g.GetRect();
  if (!rt || !rt->ContainsScreenPoint(screenPoint)) return false;
  // A filled image catches the pointer only where it is drawn (a half-full ring).
  if (const auto* img = dynamic_cast<const Image*>(&g);
      img && img->GetFillMethod() != FillMethod::None) {
    const glm::vec2 p = rt->ScreenToLocalPoint(screenPoint);
    for (const Rect& r : img->VisibleParts())
      if (p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height) return true;
    return false;
  }
  return true;
}

// Depth-first, last child first: the first hit is the topmost.
Graphic* RaycastNode(const Node& node, const glm::vec2& p, bool blocks) {
  if (!node.ActiveInHierarchy()) return nullptr;
  for (const CanvasGroup* g : node.GetComponents<CanvasGroup>()) {
    if (!g->Enabled()) continue;
    blocks = g->IgnoreParentGroups() ? g->BlocksRaycasts() : blocks && g->BlocksRaycasts();
  }
  const auto& kids = node.Children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it)
    if (Graphic* hit = RaycastNode(**it, p, blocks)) return hit;
  // Checked only after the children, because a group further down that ignores its parents can
  // turn blocking back on.
  if (!blocks) return nullptr;
  const auto graphics = node.GetComponents<Graphic>();
  // Later graphics of a node are painted over earlier ones, so they are tested first.
  for (auto it = graphics.rbegin(); it != graphics.rend(); ++it)
    if ((*it)->Enabled() && (*it)->RaycastTarget() && Hits(**it, p)) return *it;
  return nullptr;
}

void LayoutNode(const Node& node) {
  if (!node.ActiveInHierarchy()) return;
  for (LayoutController* l : node.GetComponents<LayoutController>())
    if (l->Enabled()) l->ApplyLayout();
  for (const auto& child : node.Children()) LayoutNode(*child);
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : _engine(engine) {
  // Made first, so it outlives this system (systems go newest first).
  RenderSystem& rs = engine.System<RenderSystem>();
  _overlay = rs.AddOverlay([this](glm::ivec2) {
    RenderSystem* r = _engine.FindSystem<RenderSystem>();
    if (!r || !r->Canvas()) return;
    CanvasPainter painter(*r->Canvas());
    Paint(painter);
  });
}

UiSystem::~UiSystem() {
  // The overlay callback captures `this`, so it must be unregistered before this object goes.
  if (auto* rs = _engine.FindSystem<RenderSystem>()) rs->RemoveOverlay(_overlay);
}

void UiSystem::Add(Canvas& canvas) {
  // A canvas listed twice would be painted twice.
  if (std::find(_canvases.begin(), _canvases.end(), &canvas) == _canvases.end())
    _canvases.push_back(&canvas);
}

void UiSystem::Remove(Canvas& canvas) {
  std::erase(_canvases, &canvas);
}

std::vector<Canvas*> UiSystem::Canvases() const {
  std::vector<Canvas*> out = _canvases;
  // The sort is stable, so canvases with equal sort order keep the order in which they were added.
  // Sorting a copy leaves that order intact.
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    return a->SortOrder() < b->SortOrder();
  });
  return out;
}

void UiSystem::UpdateLayout() {
  for (Canvas* c : Canvases()) LayoutNode(c->GetNode());
}

void UiSystem::Paint(UiPainter& painter) {
  UpdateLayout();
  CountingPainter counting(painter);
  for (Canvas* c : Canvases()) PaintNode(c->GetNode(), 1.0f, counting);
  _lastQuads = counting.count;
}

Graphic* UiSystem::Raycast(const glm::vec2& screenPoint) {
  UpdateLayout();
  const auto canvases = Canvases();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
    if (Graphic* g = RaycastNode((*it)->GetNode(), screenPoint, true)) return g;
  return nullptr;
}

Selectable* UiSystem::FindSelectable(const glm::vec2& screenPoint) {
  Graphic* hit = Raycast(screenPoint);
  if (!hit) return nullptr;
  for (const Node* n = &hit->GetNode(); n; n = n->Parent()) {
    for (Selectable* s : n->GetComponents<Selectable>()) {
      if (!s->IsActiveAndEnabled()) continue;
      // The first enabled Selectable ends the search even when it is not interactable, so a press
      // on a greyed-out button does not fall through to one further up the tree.
      return s->IsInteractable() ? s : nullptr;
    }
  }
  return nullptr;
}

}  // namespace ph::ui
