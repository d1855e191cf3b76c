/*
 * Lets visitors out of the queues on a timer, adding a fare to a pile for each, and ties a
 * floating label to a pile's amount. The two components share no state: both simply work on a
 * MoneyKeeper.
 */
#include "app/slice_flow.h"

#include "park/customer.h"
#include "park/int_extensions.h"
#include "park/level_manager.h"
#include "platform/ui/text.h"
#include "ui/above_target_display.h"
#include "ui/ui_manager.h"
#include "park/customer_queue.h"
#include "park/money_keeper.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace app {

void QueueSink::Start() { StartRoutine(DrainRoutine()); }

ph::Routine QueueSink::DrainRoutine() {
  while (true) {
    // The wait comes first, so nobody leaves before one interval has passed. Each round then takes
    // at most one visitor from each queue.
    co_await ph::WaitSeconds(_interval);
    for (auto& q : _queues) {
      if (!q) continue;
      ph::Ref<park::Customer> visitor = q->TryGetCustomer();
      if (!visitor) continue;
      if (_pile) _pile->AddMoney(kFare, visitor->GetNode().Position());
      // Visitors handed over from the stack are still limp: they walk out on their feet.
      visitor->ChangeStateToActiveAI();
      visitor->MoveToExit({});
    }
  }
}

void PileLabel::Start() {
  auto* pile = GetNode().GetComponent<park::MoneyKeeper>();
  park::LevelManager* hub = park::LevelManager::Instance();
  // Without a level manager, or with a UI of another type, there is no label and Start gives up
  // quietly.
  auto* labels = hub ? dynamic_cast<ui::UIManager*>(hub->UI()) : nullptr;
  ui::AboveTargetDisplay* label = labels ? labels->SpawnUpgradeText() : nullptr;
  if (!pile || !label) return;
  auto* text = label->GetNode().GetComponentInChildren<ph::ui::Text>(true);
  label->Initialize(ph::Ref<ph::Node>(GetNode()), true);
  label->Show();
  if (!text) return;
  pile->SetMoneyCountDisplay(ph::Ref<ph::ui::Text>(*text));
  // Shows the amount already on the pile.
  text->SetText(park::IntExtensions::ToStringWithAbbreviations(pile->Money()));
}

}  // namespace app
