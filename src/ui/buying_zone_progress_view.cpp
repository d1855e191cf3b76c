/*
 * Shows how far a buying zone is paid, and builds the widgets for it. SpawnBuyingZoneProgressView
 * makes the label and wires the view to the zone before Start runs; Start then pops it in and
 * subscribes to two of the zone's events. A cost change leads to Display, a purchase to HideView,
 * and both pops share one tween member. LateUpdate separately mirrors whether the zone is active.
 */
#include "ui/buying_zone_progress_view.h"

#include <algorithm>
#include <string>

#include "park/buying_zone.h"
#include "platform/core/node.h"
#include "platform/tween/tweens.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/shadow_effect.h"
#include "platform/ui/text.h"
#include "ui/above_target_display.h"
#include "ui/high_contrast_style.h"
#include "ui/ui_manager.h"

namespace ui {

float BuyingZoneProgressView::FillOf(int32_t currentCost, int32_t defaultCost) {
  // No price counts as fully paid, which also avoids dividing by zero. Otherwise 30 left of 120
  // gives 1 - 0.25 = 0.75, and a cost above the default is clamped to an empty bar.
  if (defaultCost == 0) return 1.0f;
  return 1.0f -
         std::clamp(static_cast<float>(currentCost) / static_cast<float>(defaultCost), 0.0f, 1.0f);
}

void BuyingZoneProgressView::Start() {
  park::BuyingZone* zone = _buyingZone.Get();
  if (!zone || zone->ZonePurchased()) {
    GetNode().SetActive(false);
    return;
  }
  _scaleTweener = ph::ScaleTo(GetNode(), 1.0f, kScaleDuration);
  _scaleTweener.From(glm::vec3(0.0f)).SetEase(ph::Ease::OutBack);
  // Drawn once by hand, so the price is right before the first cost change arrives.
  Display();
  _costChanged = zone->OnCostChanged().Subscribe([this] { Display(); });
  _purchased = zone->OnZonePurchased().Subscribe([this] { HideView(); });
}

void BuyingZoneProgressView::LateUpdate() {
  park::BuyingZone* zone = _buyingZone.Get();
  const bool shown = zone && zone->GetNode().ActiveInHierarchy();
  // The children are switched rather than this node, so this component stays active and can bring
  // them back. Comparing first skips calls that would change nothing.
  for (const auto& child : GetNode().Children())
    if (child->ActiveSelf() != shown) child->SetActive(shown);
}

void BuyingZoneProgressView::OnDestroy() {
  // The tween drives this node's scale, so it must not run on past it.
  ph::TweenExtensions::KillIfActiveOrPlaying(_scaleTweener);
}

void BuyingZoneProgressView::Display() {
  park::BuyingZone* zone = _buyingZone.Get();
  if (!zone) return;
  const int32_t cost = zone->CurrentCost();
  if (auto* text = _currentCostDisplay.Get()) text->SetText(std::to_string(cost));
  if (auto* fill = _fillImage.Get()) fill->SetFillAmount(FillOf(cost, zone->DefaultCost()));
}

void BuyingZoneProgressView::HideView() {
  // A purchase during the pop-in would otherwise leave two tweens driving the same scale.
  ph::TweenExtensions::KillIfActiveOrPlaying(_scaleTweener);
  // The callback captures a reference it can test, in case the node is gone when the tween ends.
  ph::Ref<ph::Node> self(GetNode());
  _scaleTweener = ph::ScaleTo(GetNode(), 0.0f, kScaleDuration);
  _scaleTweener.SetEase(ph::Ease::InBack).OnComplete([self] {
    if (self) self->SetActive(false);
  });
}

BuyingZoneProgressView* SpawnBuyingZoneProgressView(UIManager& ui, park::BuyingZone& zone) {
  ph::Node* container = ui.ViewsContainer();
  if (!container) return nullptr;
  ph::Node& root = ph::ui::CreateElement(*container, zone.GetNode().Name() + "_Progress")
                       .SetSizeDelta({210, 110})
                       .GetNode();
  // A dark plate with the price over a bar that fills from the left as it is paid.
  ph::ui::CreateElement(root, "Back")
      .Stretch()
      .GetNode()
      .AddComponent<ph::ui::Image>(glm::vec4(0.1f, 0.12f, 0.18f, 0.6f));
  auto& price =
      ph::ui::CreateElement(root, "Price").Place({0.5f, 1}, {0.5f, 1}, {0, -6}, {200, 64});
  auto& text = price.GetNode().AddComponent<ph::ui::Text>(std::to_string(zone.CurrentCost()), 48);
  text.SetBold(true);
  text.SetAlignment(ph::ui::TextAnchor::MiddleCenter);
  price.GetNode().AddComponent<ph::ui::ShadowEffect>(glm::vec4(0, 0, 0, 0.55f), glm::vec2(2, -3));
  auto& track =
      ph::ui::CreateElement(root, "Track").Place({0.5f, 0}, {0.5f, 0}, {0, 14}, {176, 22});
  track.GetNode().AddComponent<ph::ui::Image>(glm::vec4(0.02f, 0.03f, 0.05f, 0.8f));
  auto& bar = ph::ui::CreateElement(track.GetNode(), "Fill").Stretch(3);
  auto& fill = bar.GetNode().AddComponent<ph::ui::Image>(glm::vec4(0.36f, 0.86f, 0.42f, 1));
  fill.SetFillMethod(ph::ui::FillMethod::Horizontal);
  fill.SetFillOrigin(ph::ui::FillOrigin::Left);

  // A label must not catch the joystick's presses.
  for (auto* graphic : root.GetComponentsInChildren<ph::ui::Graphic>(true))
    graphic->SetRaycastTarget(false);

  root.AddComponent<HighContrastStyle>();
  auto& label = root.AddComponent<AboveTargetDisplay>();
  label.SetAnimationEnabled(false);  // the view pops itself
  label.SetOffset({0, 1.2f, 0});
  label.Initialize(ph::Ref<ph::Node>(zone.GetNode()), true);
  label.Show();

  // Start switches off a view that has no zone, so the zone must be set here, before the first
  // frame.
  auto& view = root.AddComponent<BuyingZoneProgressView>();
  view.SetBuyingZone(ph::Ref<park::BuyingZone>(zone));
  view.SetFillImage(ph::Ref<ph::ui::Image>(fill));
  view.SetCurrentCostDisplay(ph::Ref<ph::ui::Text>(text));
  return &view;
}

}  // namespace ui
