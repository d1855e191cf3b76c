#pragma once
// Canvas: the root of a UI tree drawn over the 3D scene. Its rectangle is the whole screen in
// canvas units; with ScaleWithScreenSize the units are the reference resolution's pixels, so
// a HUD laid out for 1920 x 1080 keeps its proportions in a 1280 x 720 window (scale 2/3) or
// a resized one. MatchWidthOrHeight blends, in log space, between following the width (0)
// and the height (1): at 0.5 a window twice as wide but as high grows the UI by about 1.41.
//
//   ph::ui::Canvas& hud = ph::ui::Canvas::Create(engine, "HUD");
//   auto& money = ph::ui::CreateElement(hud.GetNode(), "Money");
//   money.Place({0, 1}, {0, 1}, {40, -40}, {360, 96});  // top-left corner, 40 units in

#include <string>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace ph::ui {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

inline constexpr glm::vec2 kDefaultReferenceResolution{1920.0f, 1080.0f};

class Canvas : public Component {
 public:
  Canvas() = default;
  explicit Canvas(const glm::vec2& referenceResolution, float matchWidthOrHeight = 0.5f)
      : _reference(referenceResolution), _match(matchWidthOrHeight) {}

  // A root node with a RectTransform and a Canvas.
  static Canvas& Create(Engine& engine, std::string name,
                        const glm::vec2& referenceResolution = kDefaultReferenceResolution,
                        float matchWidthOrHeight = 0.5f);

  ScaleMode GetScaleMode() const { return _mode; }
  void SetScaleMode(ScaleMode mode) { _mode = mode; }
  const glm::vec2& ReferenceResolution() const { return _reference; }
  void SetReferenceResolution(const glm::vec2& r) { _reference = r; }
  float MatchWidthOrHeight() const { return _match; }
  void SetMatchWidthOrHeight(float m) { _match = m; }
  // Used by ConstantPixelSize.
  void SetConstantScaleFactor(float s) { _constantScale = s; }
  // The player's own size for the UI on top of either mode (1: as laid out).
  float UserScale() const { return _userScale; }
  void SetUserScale(float s) { _userScale = s; }
  // Canvases draw in ascending order; equal orders in the order they were enabled.
  int SortOrder() const { return _sortOrder; }
  void SetSortOrder(int order) { _sortOrder = order; }

  // Screen pixels per canvas unit.
  float ScaleFactor() const;
  // The screen in pixels (ph::Screen) and in canvas units.
  glm::vec2 ScreenSize() const;
  glm::vec2 Size() const { return ScreenSize() / ScaleFactor(); }
  glm::vec2 ScreenToCanvasPoint(const glm::vec2& p) const { return p / ScaleFactor(); }
  glm::vec2 CanvasToScreenPoint(const glm::vec2& p) const { return p * ScaleFactor(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  ScaleMode _mode = ScaleMode::ScaleWithScreenSize;
  glm::vec2 _reference = kDefaultReferenceResolution;
  float _match = 0.5f;
  float _constantScale = 1.0f;
  float _userScale = 1.0f;
  int _sortOrder = 0;
};

}  // namespace ph::ui
