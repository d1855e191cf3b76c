#pragma once
// UiSystem: the canvases of the running scenes, drawn as a RenderSystem overlay after the 3D
// scene, and the pointer's hit tests against them.
//
// Drawing order: canvases by sort order, then each tree depth-first in hierarchy order, a
// node's graphics before its children, so later siblings and children lie on top. A node's
// shadow effects are drawn just beneath its graphic.
//
// Hit tests walk the same order backwards: the topmost graphic that is a raycast target,
// enabled, on an active node, not below a group that lets rays through, and whose rectangle
// (or the visible part of a filled image) holds the point.

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/engine.h"
#include "platform/ui/ui_painter.h"

namespace ph::ui {

class Canvas;
class Graphic;
class Selectable;

class UiSystem : public EngineSystem {
 public:
  explicit UiSystem(Engine& engine);
  ~UiSystem() override;

  void Add(Canvas& canvas);
  void Remove(Canvas& canvas);
  // In drawing order.
  std::vector<Canvas*> Canvases() const;

  // Runs every layout group of every canvas, parents before children.
  void UpdateLayout();
  // Draws every canvas (layout first).
  void Paint(UiPainter& painter);

  // Screen points are pixels from the bottom-left.
  Graphic* Raycast(const glm::vec2& screenPoint);
  bool IsPointerOverUi(const glm::vec2& screenPoint) { return Raycast(screenPoint) != nullptr; }
  // The button or toggle a press there would reach: the nearest one at or above the topmost
  // hit graphic. Null when nothing is hit, when the hit has none above it, or when that one
  // is not interactable (the press is swallowed all the same).
  Selectable* FindSelectable(const glm::vec2& screenPoint);

  // Quads drawn in the last Paint.
  int LastQuadCount() const { return _lastQuads; }

 private:
  Engine& _engine;
  int _overlay = 0;
  std::vector<Canvas*> _canvases;
  int _lastQuads = 0;
};

}  // namespace ph::ui
