/*
 * Builds the speed or pause text in each LateUpdate, with pause taking precedence over the speed,
 * and sets it only when it differs from the text shown.
 */
#include "ui/game_speed_view.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_speed.h"
#include "platform/ui/text.h"
#include "ui/pause_menu_builder.h"

namespace ui {

void GameSpeedView::LateUpdate() {
  auto* text = _text.Get();
  if (!text) return;
  const auto& speed = GetEngine().System<ph::GameSpeed>();
  std::string shown =
      speed.IsPaused() ? "Paused" : std::string(">> ") + GameSpeedLabel(speed.Speed());
  if (text->GetText() != shown) text->SetText(std::move(shown));
}

}  // namespace ui
