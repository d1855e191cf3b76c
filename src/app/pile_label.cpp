#include "app/pile_label.h"

#include "park/int_extensions.h"
#include "park/level_manager.h"
#include "park/money_keeper.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/above_target_display.h"
#include "ui/ui_manager.h"

namespace app {

namespace {
constexpr float kWidth = 160;
}  // namespace

void PileLabel::Start() {
  auto* pile = GetNode().GetComponent<park::MoneyKeeper>();
  park::LevelManager* hub = park::LevelManager::Instance();
  auto* labels = hub ? dynamic_cast<ui::UIManager*>(hub->UI()) : nullptr;
  ui::AboveTargetDisplay* label = labels ? labels->SpawnUpgradeText() : nullptr;
  if (!pile || !label) return;
  auto* text = label->GetNode().GetComponentInChildren<ph::ui::Text>(true);
  // The station template keeps to the screen; a pile out of view needs no amount pinned to a
  // corner, so this label fades out with its pile.
  label->SetDoNotGoBeyondTheScreen(false);
  // Crowded round by counts (a view of the whole park), it fades out rather than stand a
  // label's width or more from its pile.
  label->SetStepsBackWhenCrowded(true);
  // The template is as wide as "UPGRADE"; an amount ("350", "1.2K") needs half of that. The
  // labels keep apart by their rectangles, so the wide one pushed its neighbours (and was
  // pushed) far from the pile in a crowded, zoomed-out view.
  if (ph::ui::RectTransform* rect = label->Rect()) rect->SetSizeDelta({kWidth, rect->Size().y});
  label->Initialize(ph::Ref<ph::Node>(GetNode()), true);
  label->Show();
  if (!text) return;
  pile->SetMoneyCountDisplay(ph::Ref<ph::ui::Text>(*text));
  text->SetText(park::IntExtensions::ToStringWithAbbreviations(pile->Money()));
}

}  // namespace app
