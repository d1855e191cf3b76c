#include "park/customer_queue.h"

#include <algorithm>
#include <string>
#include <type_traits>

#include "framework/audio/sfx_manager.h"
#include "framework/vibro/vibro_manager.h"
#include "park/crowd.h"
#include "park/customer.h"
#include "park/customer_moving.h"
#include "park/i_counter_view.h"
#include "park/i_player.h"
#include "park/i_ui_manager.h"
#include "park/inventory.h"
#include "park/level_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/node.h"
#include "platform/tween/tweens.h"

namespace park {

namespace {
constexpr float kBorderPopDuration = 0.3f;
}  // namespace

CustomerQueue::CustomerQueue() = default;
CustomerQueue::~CustomerQueue() = default;

int CustomerQueue::MaxPointsCount() const {
  int count = 0;
  for (int lvl = 0; lvl <= _currentLvl && lvl < static_cast<int>(_levels.size()); ++lvl)
    count += static_cast<int>(_levels[static_cast<size_t>(lvl)].Points.size());
  return count;
}

ph::Node* CustomerQueue::SlotAt(int index) const {
  if (index < 0) return nullptr;
  for (int lvl = 0; lvl <= _currentLvl && lvl < static_cast<int>(_levels.size()); ++lvl) {
    const auto& points = _levels[static_cast<size_t>(lvl)].Points;
    if (index < static_cast<int>(points.size())) return points[static_cast<size_t>(index)].Get();
    index -= static_cast<int>(points.size());
  }
  return nullptr;
}

bool CustomerQueue::TryAddCustomer(Customer& customer, bool useAiMoving) {
  if (CustomersCount() >= MaxPointsCount()) return false;
  ph::Node* slot = SlotAt(CustomersCount());
  const glm::vec3 slotPos = slot ? slot->Position() : customer.GetNode().Position();
  const glm::vec3 slotAngles = slot ? slot->EulerAngles() : customer.GetNode().EulerAngles();
  if (!slot)
    ph::log::Warning("CustomerQueue '" + GetNode().Name() + "': a slot of level " +
                     std::to_string(_currentLvl) + " is missing; the visitor stays where it is.");

  _customersInQueue.emplace_back(customer);
  _jumpsIn.emplace_back();
  CustomerMoving& moving = *customer.Moving();
  if (useAiMoving) {
    std::vector<glm::vec3> path;
    path.reserve(_extraEntryPath.size() + 1);
    for (auto& point : _extraEntryPath)
      if (ph::Node* n = point.Get()) path.push_back(n->Position());
    path.push_back(slotPos);
    ph::Tween walk = moving.GoTo(path);
    ph::Ref<CustomerMoving> mover(moving);
    auto turn = [mover, slotAngles] {
      if (CustomerMoving* m = mover.Get()) m->RotateTo(slotAngles);
    };
    if (walk.IsActive()) {
      // One more step after the walk's own completion (which stops the walk animation).
      walk.AppendOnComplete(turn);
    } else {
      turn();
    }
  } else {
    moving.RotateTo(slotAngles);
    ph::Ref<Customer> who(customer);
    _jumpsIn.back() = moving.JumpTo(slotPos).OnComplete([who, slotPos] {
      Customer* c = who.Get();
      if (!c) return;
      c->ChangeStateToActiveAI();
      // Already there: a walk of no length that settles the mover's state.
      c->Moving()->GoTo(slotPos);
    });
  }

  UpdateCounterText();
  _onAddCustomer.Raise();
  _onCustomersCountChanged.Raise();
  return true;
}

ph::Ref<Customer> CustomerQueue::TryGetCustomer() {
  if (CustomersCount() <= 0) return {};
  ph::Ref<Customer> customer = _customersInQueue.back();
  ph::Tween jumpIn = _jumpsIn.back();
  _customersInQueue.pop_back();
  _jumpsIn.pop_back();
  // Taken before its jump in landed: the landing would have woken it, so wake it here (the
  // taker gets an animated visitor, whatever it does with it next).
  if (jumpIn.IsActive()) {
    jumpIn.Kill(false);
    if (Customer* c = customer.Get()) c->ChangeStateToActiveAI();
  }
  UpdateCounterText();
  _onRemoveCustomer.Raise();
  _onCustomersCountChanged.Raise();
  return customer;
}

void CustomerQueue::SetLvl(int lvl) {
  _currentLvl = std::clamp(lvl, 0, std::max(MaxLvl(), 0));
  UpdateBorder();
  UpdateCounterText();
  _onCustomersCountChanged.Raise();
}

void CustomerQueue::UpdateBorder() {
  for (auto& level : _levels)
    if (ph::Node* border = level.Border.Get()) border->SetActive(false);
  if (_currentLvl >= 0 && _currentLvl < static_cast<int>(_levels.size())) {
    if (ph::Node* border = _levels[static_cast<size_t>(_currentLvl)].Border.Get()) {
      border->SetActive(true);
      _borderPop.Kill(false);
      _borderPop = ph::ScaleTo(*border, glm::vec3(1.0f), kBorderPopDuration)
                       .From(glm::vec3(1.0f, 0.0f, 1.0f))
                       .SetEase(ph::Ease::OutBack);
    }
  }
  // The zone grows along its local z with each level, as the slots do.
  if (ph::Node* pivot = _triggerPivot.Get())
    pivot->SetLocalScale(glm::vec3(1.0f, 1.0f, static_cast<float>(_currentLvl + 1)));
}

void CustomerQueue::UpdateCounterText() {
  if (ICounterView* view = _counterView.Get()) view->UpdateText(CustomersCount(), MaxPointsCount());
}

void CustomerQueue::Start() {
  if (_levels.empty())
    ph::log::Error("CustomerQueue '" + GetNode().Name() + "' has no levels; it holds nobody.");
  LevelManager* hub = LevelManager::Instance();
  IUIManager* ui = hub ? hub->UI() : nullptr;
  if (ui && _counterPoint) {
    if (ICounterView* view = ui->SpawnCounterView()) {
      view->Initialize(_counterPoint, true);
      // Without an icon of its own the queue keeps the template's.
      if (_counterViewSprite) view->UpdateIcon(_counterViewSprite);
      view->Show();
      _counterView = InterfaceRef<ICounterView>(view);
    }
  }
  UpdateBorder();
  UpdateCounterText();
}

void CustomerQueue::OnEnable() {
  if (ICounterView* view = _counterView.Get()) view->SetActive(true);
}

void CustomerQueue::OnDisable() {
  if (ICounterView* view = _counterView.Get()) view->SetActive(false);
  // The routines die with the node; the zone is no longer being used.
  _isInteracting = false;
}

void CustomerQueue::StartInteract(IPlayer& player) {
  if (_interactType == InteractType::NonInteractable) return;
  _isInteracting = true;
  StopInteractRoutine();
  ph::Ref<IPlayer> who(player);
  switch (_interactType) {
    case InteractType::FromCrowdTaking:
      _interactRoutine = StartRoutine(FromCrowdTakingInteracting(who));
      break;
    case InteractType::FromInventoryTaking:
      _interactRoutine = StartRoutine(FromInventoryTakingInteract(who));
      break;
    case InteractType::ToCrowdGiving:
      _interactRoutine = StartRoutine(ToCrowdGivingInteract(who));
      break;
    case InteractType::ToInventoryGiving:
      _interactRoutine = StartRoutine(ToInventoyGivingInteract(who));
      break;
    case InteractType::NonInteractable:
      break;
  }
}

void CustomerQueue::StopInteract(IPlayer&) {
  StopInteractRoutine();
  _isInteracting = false;
}

void CustomerQueue::StopInteractRoutine() {
  if (_interactRoutine.IsRunning()) StopRoutine(_interactRoutine);
  _interactRoutine = {};
}

// The four interaction types are one routine: between the queue and the player's crowd or
// carried stack (Group), taking from him or giving to him.
ph::Routine CustomerQueue::FromCrowdTakingInteracting(ph::Ref<IPlayer> player) {
  return TransferInteract(player, &IPlayer::Crowd, false);
}

ph::Routine CustomerQueue::FromInventoryTakingInteract(ph::Ref<IPlayer> player) {
  return TransferInteract(player, &IPlayer::Inventory, false);
}

ph::Routine CustomerQueue::ToCrowdGivingInteract(ph::Ref<IPlayer> player) {
  return TransferInteract(player, &IPlayer::Crowd, true);
}

ph::Routine CustomerQueue::ToInventoyGivingInteract(ph::Ref<IPlayer> player) {
  return TransferInteract(player, &IPlayer::Inventory, true);
}

// A first wait, then per pass: the queue's side makes him wait (full when taking, empty when
// giving), the player's side ends the hand-over (nothing to give, no room), else one visitor
// moves and the next pass follows a wait later. An ended hand-over is not interacting, but
// while he stays in the zone it starts afresh once he has something to give or room again
// (he may pick visitors up in a zone that overlaps this one): he need not step out and in.
template <class Group>
ph::Routine CustomerQueue::TransferInteract(ph::Ref<IPlayer> player,
                                            Group* (IPlayer::*groupOf)() const, bool giving) {
  auto blocked = [this, giving] { return giving ? IsEmpty() : IsFull(); };
  auto groupNow = [player, groupOf]() -> Group* {
    return player ? (player.Get()->*groupOf)() : nullptr;
  };
  auto ended = [giving](Group* group) { return giving ? group->IsFull() : group->IsEmpty(); };
  co_await ph::WaitSeconds(kTransferInterval);
  while (true) {
    if (blocked()) co_await ph::WaitWhile(blocked);
    Group* group = groupNow();
    if (!group || ended(group)) {
      _isInteracting = false;
      // The player gone: there is no one left to stop it.
      if (!group) co_return;
      co_await ph::WaitUntil([groupNow, ended] {
        Group* g = groupNow();
        return !g || !ended(g);
      });
      if (!groupNow()) co_return;
      _isInteracting = true;
      co_await ph::WaitSeconds(kTransferInterval);
      continue;
    }
    ph::Ref<Customer> customer = giving ? TryGetCustomer() : group->TryGetCustomer();
    basalt::VibroManager::Instance().Call(basalt::VibroType::ImpactLight);
    basalt::SfxManager::Instance().Play(giving ? basalt::SfxType::TakeCustomer
                                               : basalt::SfxType::GiveCustomer);
    if (Customer* c = customer.Get()) {
      if (giving) {
        group->TryAddCustomer(*c);
      } else {
        // Out of the crowd they walk in; off the stack they jump in.
        TryAddCustomer(*c, std::is_same_v<Group, Crowd>);
      }
    }
    co_await ph::WaitSeconds(kTransferInterval);
  }
}

}  // namespace park
