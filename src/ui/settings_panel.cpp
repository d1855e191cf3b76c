/*
 * Folds and unfolds the bar by tweening the horizontal scale of the layout's node. Show and Hide
 * record the new state before ScaleTo starts the movement, so IsOpen tells where the bar is
 * heading, not whether it has arrived.
 */
#include "ui/settings_panel.h"

#include "platform/core/node.h"
#include "platform/tween/tweens.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/horizontal_layout_group.h"

namespace ui {

void SettingsPanel::SetHorizontalLayout(ph::ui::HorizontalLayoutGroup& layout) {
  _horizontalLayout = ph::Ref<ph::ui::HorizontalLayoutGroup>(layout);
}

void SettingsPanel::SetCanvasGroup(ph::ui::CanvasGroup& group) {
  _canvasGroup = ph::Ref<ph::ui::CanvasGroup>(group);
}

void SettingsPanel::OnEnable() {
  // The first enable may come before the layout is set, hence the check.
  if (auto* layout = _horizontalLayout.Get()) layout->GetNode().SetLocalScale({0, 1, 1});
  _isOpen = false;
}

void SettingsPanel::OpenClosePanel() {
  if (_isOpen) {
    Hide();
  } else {
    Show();
  }
}

void SettingsPanel::Show() {
  _isOpen = true;
  ScaleTo(1.0f);
}

void SettingsPanel::Hide() {
  _isOpen = false;
  ScaleTo(0.0f);
}

void SettingsPanel::ScaleTo(float horizontalScale) {
  auto* layout = _horizontalLayout.Get();
  if (!layout) return;
  ph::Node& bar = layout->GetNode();
  // Only x is replaced, so the bar keeps its present y and z scale.
  glm::vec3 target = bar.LocalScale();
  target.x = horizontalScale;
  // The callbacks capture this copy and not the panel, so they never touch the panel's members.
  ph::Ref<ph::ui::CanvasGroup> group = _canvasGroup;
  _scaleTween = ph::ScaleTo(bar, target, _openDuration)
                    .SetEase(_ease)
                    .OnStart([group] {
                      if (auto* g = group.Get()) g->SetInteractable(false);
                    })
                    .OnComplete([group] {
                      if (auto* g = group.Get()) g->SetInteractable(true);
                    });
}

}  // namespace ui
