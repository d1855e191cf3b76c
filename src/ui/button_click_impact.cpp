/*
 * Subscribes once in Awake to the click event of the button beside it and keeps the subscription
 * in the component.
 */
#include "ui/button_click_impact.h"

#include "framework/vibro/vibro_manager.h"
#include "platform/core/node.h"
#include "platform/ui/button.h"

namespace ui {

void ButtonClickImpact::Awake() {
  ph::ui::Button* button = GetNode().GetComponent<ph::ui::Button>();
  if (!button) return;
  _click = button->OnClick().Subscribe(
      [] { basalt::VibroManager::Instance().Call(basalt::VibroType::ImpactLight); });
}

}  // namespace ui
