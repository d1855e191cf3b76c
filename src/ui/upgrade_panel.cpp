/*
 * Slides the upgrade panel between its authored position and one below the screen, and decides
 * when its buttons take presses. Open and Close both go through SlideTo, whose completion either
 * enables the canvas group or switches the node off. The showing flag changes at the start of a
 * slide, while interactability returns only at the end of the opening one.
 */
#include "ui/upgrade_panel.h"

#include "framework/audio/sfx_manager.h"
#include "framework/vibro/vibro_manager.h"
#include "platform/core/node.h"
#include "platform/tween/tweens.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "ui/button_upgrade.h"

namespace ui {

void UpgradePanel::Awake() {
  _rectTransform = ph::Ref<ph::ui::RectTransform>(GetNode().GetComponent<ph::ui::RectTransform>());
  _canvasGroup = ph::Ref<ph::ui::CanvasGroup>(GetNode().GetComponent<ph::ui::CanvasGroup>());
  if (_rectTransform) {
    // The authored position becomes the open one, so the panel has to be placed before this runs.
    // Closing keeps its x and changes only y.
    const glm::vec2 p = _rectTransform->AnchoredPosition();
    _defaultPos = glm::vec3(p, 0.0f);
    _closePos = glm::vec3(p.x, kClosedY, 0.0f);
    _rectTransform->SetAnchoredPosition(glm::vec2(_closePos));
  }
  if (_canvasGroup) _canvasGroup->SetInteractable(false);
}

void UpgradePanel::Open(park::UpgradeInfo& first, park::UpgradeInfo& second) {
  // A finished Close left the node inactive.
  GetNode().SetActive(true);
  if (_firstButton) _firstButton->Setup(first);
  if (_secondButton) _secondButton->Setup(second);
  _showing = true;
  basalt::VibroManager::Instance().Call(basalt::VibroType::ImpactMedium);
  basalt::SfxManager::Instance().Play(basalt::SfxType::OpenUpgradePanel);
  SlideTo(_defaultPos, true);
}

void UpgradePanel::Close() {
  // Done before the slide, so that a press on the departing panel buys nothing.
  if (_canvasGroup) _canvasGroup->SetInteractable(false);
  _showing = false;
  SlideTo(_closePos, false);
}

void UpgradePanel::SlideTo(const glm::vec3& pos, bool opening) {
  // One slide at a time: closing halfway through an opening drops the completion that would enable
  // the buttons again, and reopening drops the one that would switch the node off.
  ph::TweenExtensions::KillIfActiveOrPlaying(_moveTweener);
  ph::Ref<ph::ui::RectTransform> rect = _rectTransform;
  if (!rect) return;
  ph::Ref<UpgradePanel> self(this);
  // Starts from wherever the panel stands, so a reversed slide does not jump.
  _moveTweener = ph::AnchorPosTo([rect] { return rect ? rect->AnchoredPosition() : glm::vec2(0); },
                                 [rect](glm::vec2 p) {
                                   if (rect) rect->SetAnchoredPosition(p);
                                 },
                                 glm::vec2(pos), kSlideDuration, ph::Ref<ph::Object>(GetNode()))
                     .SetEase(ph::Ease::OutBack)
                     .OnComplete([self, opening] {
                       if (!self) return;
                       if (opening) {
                         if (self->_canvasGroup) self->_canvasGroup->SetInteractable(true);
                       } else {
                         self->GetNode().SetActive(false);
                       }
                     });
}

bool UpgradePanel::IsInteractable() const {
  // The group's flag alone is not enough: the panel or a parent may be inactive.
  return GetNode().ActiveInHierarchy() && _canvasGroup && _canvasGroup->Interactable();
}

void UpgradePanel::PressButton(int index) {
  if (!IsInteractable()) return;
  // An index other than 0 or 1 picks no button and the press is dropped.
  ButtonUpgrade* button = index == 0   ? _firstButton.Get()
                          : index == 1 ? _secondButton.Get()
                                       : nullptr;
  if (button) button->TryUpgrade();
}

}  // namespace ui
