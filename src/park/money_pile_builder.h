#pragma once
// The look of a money pile: a heap of bills laid layer on layer (bottom layer first, so the
// heap grows upwards as money comes in), a border on the ground around it, the trigger the
// player steps into, and the template of the bill that flies in with each payment.

#include "park/money_keeper.h"
#include "platform/core/engine.h"

namespace ph {
class Node;
}

namespace park {

struct MoneyPileLayout {
  // Bills per layer along x and z, and the number of layers.
  int columns = 2;
  int rows = 3;
  int layers = 4;
  int moneyCountForMaxVisualFill = MoneyKeeper::kDefaultMoneyCountForMaxVisualFill;
};

// A green bill with its Cash, named "CashBill".
ph::Template CashBillTemplate();

// Builds bills, border and trigger as children of `pileNode` (whose name keys the stored
// amount) and adds the MoneyKeeper to it, wired up.
MoneyKeeper& BuildMoneyPile(ph::Node& pileNode, const MoneyPileLayout& layout = {});

}  // namespace park
