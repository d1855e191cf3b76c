/*
 * Gives the UI tests a headless engine with one canvas on it, and a rectangle check that reports
 * each wrong value under a label.
 */
#pragma once
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/render/render_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace ph::ui {

// A headless engine whose screen has the given size, and a HUD canvas on it.
struct UiFixture {
  explicit UiFixture(glm::ivec2 screen = {1280, 720}, glm::vec2 reference = {1920, 1080},
                     float match = 0.5f) {
    // Set before the canvas is created, so it never starts out on a screen of another size.
    engine.System<RenderSystem>().SetHeadlessScreenSize(screen);
    canvas = &Canvas::Create(engine, "HUD", reference, match);
  }
  // Changes only the screen; the canvas has to pick up the new size by itself.
  void Resize(glm::ivec2 screen) { engine.System<RenderSystem>().SetHeadlessScreenSize(screen); }
  Node& Root() { return canvas->GetNode(); }

  Engine engine;
  Canvas* canvas = nullptr;
};

inline void ExpectRect(const Rect& r, float x, float y, float w, float h, const char* what) {
  constexpr float kTol = 0.01f;
  EXPECT_NEAR(r.x, x, kTol) << what;
  EXPECT_NEAR(r.y, y, kTol) << what;
  EXPECT_NEAR(r.width, w, kTol) << what;
  EXPECT_NEAR(r.height, h, kTol) << what;
}

}  // namespace ph::ui
