#pragma once
// BuyingZoneProgressView: the label over a buying zone. It shows the remaining price in plain
// digits (a price is read exactly, never as "1.2K") and a ring that fills as it is paid; it
// pops in at the start and pops out once the zone is bought. A zone bought already shows none.

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/tween/tween.h"

namespace ph::ui {
class Image;
class Text;
}  // namespace ph::ui

namespace park {
class BuyingZone;
}

namespace ui {

class UIManager;

class BuyingZoneProgressView : public ph::Component {
 public:
  static constexpr float kScaleDuration = 0.5f;

  // 1 - CurrentCost / DefaultCost, in [0, 1] (1 for a zone without a price).
  static float FillOf(int32_t currentCost, int32_t defaultCost);

  const ph::Tween& ScaleTweener() const { return _scaleTweener; }

  // Scene wiring, before the first frame.
  void SetBuyingZone(ph::Ref<park::BuyingZone> zone) { _buyingZone = zone; }
  void SetFillImage(ph::Ref<ph::ui::Image> image) { _fillImage = image; }
  void SetCurrentCostDisplay(ph::Ref<ph::ui::Text> text) { _currentCostDisplay = text; }

 protected:
  void Start() override;
  // A zone switched off (behind a gate) shows no view until it is switched on.
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void Display();
  void HideView();

  ph::Ref<park::BuyingZone> _buyingZone;
  ph::Ref<ph::ui::Image> _fillImage;
  ph::Ref<ph::ui::Text> _currentCostDisplay;
  ph::Tween _scaleTweener;
  ph::Subscription _costChanged;
  ph::Subscription _purchased;
};

// A progress view over `zone`, made under the UI hub's world labels.
BuyingZoneProgressView* SpawnBuyingZoneProgressView(UIManager& ui, park::BuyingZone& zone);

}  // namespace ui
