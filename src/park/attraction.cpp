/*
 * Runs a ride as a loop: seat visitors from the queue, run the active cycle, let the riders off
 * and board again. Boarding starts only from the Inactive state, whether prompted by the queue's
 * event, Start, OnEnable or the end of a cycle. Unloading runs beside the next boarding, and
 * _isRemovingCustomers holds the new cycle back until it is done. The active cycle lasts until
 * FinishActiveCycle is called, and fares are paid as riders land.
 */
#include "park/attraction.h"

#include <algorithm>

#include "framework/audio/sfx_manager.h"
#include "framework/vibro/vibro_manager.h"
#include "park/customer.h"
#include "park/customer_moving.h"
#include "park/customer_queue.h"
#include "park/i_camera_controller.h"
#include "park/i_shadow.h"
#include "park/level_manager.h"
#include "park/money_keeper.h"
#include "park/ragdoll_controller.h"
#include "park/upgrade_man.h"
#include "platform/core/log.h"
#include "platform/core/node.h"
#include "platform/core/random.h"
#include "platform/render/particle_system.h"
#include "platform/tween/tweens.h"

namespace park {

namespace {

void Focus(const glm::vec3& at, float zoom, float duration) {
  LevelManager* hub = LevelManager::Instance();
  if (ICameraController* camera = hub ? hub->CameraController() : nullptr)
    camera->FocusToTarget(ICameraController::FocusInfo(at, zoom, duration));
}

}  // namespace

// The keys come from the node's name, so two rides of the same name share them and a rename
// changes them.
std::string Attraction::DurationLevelKey() const {
  return GetNode().Name() + std::string(kDurationLevelSuffix);
}

std::string Attraction::QueueLevelKey() const {
  return GetNode().Name() + std::string(kQueueLevelSuffix);
}

int Attraction::DurationLevel() const {
  // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
  // With a maximum of 5, a level of 7 reads as 5.
  return std::clamp(_durationUpgrade.Level(), 0, std::max(0, _maxDurationUpgrade));
}

int Attraction::QueueLevel() const {
  return std::max(0, _queueUpgrade.Level());
}

void Attraction::Awake() {
  // Level 0 is the starting level, so 3 queue levels give 2 upgrades; a ride without a queue gets
  // 0.
  const int queueLevels = _queue ? static_cast<int>(_queue->Levels().size()) : 1;
  _queueUpgrade.Setup(QueueLevelKey(), std::max(0, queueLevels - 1), [this] { OnQueueUpgrade(); });
  // A shorter ride needs nothing done: the next cycle reads the new level.
  _durationUpgrade.Setup(DurationLevelKey(), _maxDurationUpgrade, nullptr);
  if (UpgradeMan* station = _upgradeMan.Get()) station->Setup(_queueUpgrade, _durationUpgrade);
}

// Each level adds to the divisor, so every further upgrade saves less time. With a base of 10 and
// a multiplier of 0.5, level 0 gives 10, level 1 about 6.7 and level 2 gives 5.
float Attraction::ActiveCycleDuration() const {
  return _baseActiveCycleDuration /
         (_durationMultiplierPerUpgrade * static_cast<float>(DurationLevel()) + 1.0f);
}

void Attraction::SetQueue(ph::Ref<CustomerQueue> queue) {
  _queue = queue;
  // Dropped first, so a replaced queue can no longer start boarding, even when the new one is
  // null.
  _addCustomer.Unsubscribe();
  if (_queue) _addCustomer = _queue->OnAddCustomer().Subscribe([this] { TryStartBoarding(); });
}

void Attraction::Start() {
  if (CustomerQueue* queue = _queue.Get()) queue->SetLvl(QueueLevel());
  // Visitors already waiting (a queue filled before the ride's first frame) board at once.
  TryStartBoarding();
}

void Attraction::OnEnable() {
  // A ride switched on by its zone's purchase finds its queue already filling.
  if (HasStarted()) TryStartBoarding();
}

void Attraction::OnQueueUpgrade() {
  CustomerQueue* queue = _queue.Get();
  if (!queue) return;
  queue->SetLvl(QueueLevel());
  UpgradeMan::ShowQueueUpgrade(queue->GetNode().Position(), _upgradeMan.Get());
}

void Attraction::TryStartBoarding() {
  if (_currentState != State::Inactive || !_queue || _queue->IsEmpty()) return;
  if (!IsActiveAndEnabled()) return;
  // Set before the routine starts, so another visitor's event finds the state taken and starts no
  // second Boarding.
  _currentState = State::AddingCustomers;
  StartRoutine(Boarding());
}

ph::Routine Attraction::Boarding() {
  _currentState = State::AddingCustomers;
  while (_customers.size() < _places.size()) {
    if (!_queue) break;
    if (_queue->IsEmpty()) {
      // The player may still be handing visitors over: wait for him to finish.
      co_await ph::WaitUntil(
          [this] { return !_queue || !_queue->IsEmpty() || !_queue->IsInteracting(); });
      // A queue that stays empty ends boarding early, and the ride goes with the places filled so
      // far.
      if (!_queue || _queue->IsEmpty()) break;
    }
    ph::Ref<Customer> customer = _queue->TryGetCustomer();
    ph::Node* place = _places[_customers.size()].Get();
    if (!customer || !place) break;
    Seat(*customer, *place);
    co_await ph::WaitSeconds(kBoardInterval);
  }
  if (_isRemovingCustomers) co_await ph::WaitUntil([this] { return !_isRemovingCustomers; });
  _onReady.Raise();
  co_await ph::WaitSeconds(kReadyLead);
  StartActiveCycle();
}

void Attraction::Seat(Customer& customer, ph::Node& place) {
  customer.ChangeStateToActiveRagdoll();
  // Only arms and head swing: the legs are bent over the seat and held there.
  if (RagdollController* ragdoll = customer.RagdollController()) {
    ragdoll->DisableLegs();
    ragdoll->SetLegsSeatPos();
  }
  // Parented first, since the local jump and turn to zero below are measured from the place.
  customer.GetNode().SetParent(&place, true);
  if (CustomerMoving* moving = customer.Moving()) {
    moving->LocalJumpTo(glm::vec3(0.0f));
    moving->LocaleRotateTo(glm::vec3(0.0f));
  }
  if (IShadow* shadow = customer.Shadow()) shadow->Hide();
  _customers.emplace_back(customer);
}

void Attraction::StartActiveCycle() {
  _currentState = State::Active;
  for (auto& rider : _customers)
    if (Customer* c = rider.Get()) c->PlayAttractionParticleWithChance();
  _onActive.Raise();
}

void Attraction::FinishActiveCycle() {
  // Unloading gets a list of its own, so boarding can fill _customers again at once.
  std::vector<ph::Ref<Customer>> riders = std::move(_customers);
  _customers.clear();
  StartRoutine(Unloading(std::move(riders)));
  // TryStartBoarding refuses any state but Inactive. With visitors waiting it sets AddingCustomers
  // at once, so handlers of the event below may already see that state.
  _currentState = State::Inactive;
  TryStartBoarding();
  _onInactive.Raise();
}

ph::Routine Attraction::Unloading(std::vector<ph::Ref<Customer>> riders) {
  _isRemovingCustomers = true;
  for (auto& rider : riders) {
    if (Customer* c = rider.Get()) LetOff(*c);
    // Also waits after a rider that is gone and after the last one: 3 riders keep the flag up for
    // 3 intervals.
    co_await ph::WaitSeconds(kBoardInterval);
  }
  _isRemovingCustomers = false;
}

void Attraction::LetOff(Customer& rider) {
  ph::Node& node = rider.GetNode();
  node.SetParent(nullptr, true);
  CustomerMoving* moving = rider.Moving();
  // Such a rider is only detached: without the jump there is no fare and no walk to the exit.
  if (!moving) return;
  glm::vec3 landing = GetNode().Position();
  if (ph::Node* exit = _exitPoint.Get()) {
    moving->RotateTo(exit->EulerAngles());
    landing = exit->Position();
  }
  // Spreads the landings by up to 1 unit each way: an exit at x 10, z 5 gives x 9 to 11 and z 4 to
  // 6.
  const float rx = ph::Random::Range(-1.0f, 1.0f);
  const float rz = ph::Random::Range(-1.0f, 1.0f);
  landing += glm::vec3(rx, 0.0f, rz);
  // The jump ends later, when the rider or the ride may be gone, so the callback holds refs and
  // checks them.
  ph::Ref<Customer> ref(rider);
  ph::Ref<Attraction> self(*this);
  moving->JumpTo(landing).OnComplete([ref, self] {
    Customer* c = ref.Get();
    if (!c) return;
    c->PlayHappyParticleWithChance();
    if (IShadow* shadow = c->Shadow()) shadow->Show();
    c->ChangeStateToActiveAI();
    c->MoveToExit(self ? self->_extraExitPathPoints : std::vector<ph::Ref<ph::Node>>{});
    if (self && self->_moneyKeeper)
      self->_moneyKeeper->AddMoney(kRiderFare, c->GetNode().Position());
    else
      ph::log::Warning("Attraction: a rider landed with no money pile to pay into.");
  });
}

void Attraction::StartBuildingAnim() {
  Focus(GetNode().Position(), 2.0f, 1.5f);
  // A restart replaces the running build, so two routines do not hide and show the same parts.
  StopRoutine(_buildRoutine);
  _buildRoutine = StartRoutine(Building());
}

ph::Routine Attraction::Building() {
  // Everything is hidden before the first part appears; the parts then grow in list order, one per
  // kBuildPieceDuration, and a missing part takes no time.
  for (auto& part : _attractionParts)
    if (ph::Node* p = part.Get()) p->SetActive(false);
  for (auto& part : _attractionParts) {
    ph::Node* p = part.Get();
    if (!p) continue;
    p->SetActive(true);
    ph::ScaleTo(*p, 1.0f, kBuildPieceDuration).From(glm::vec3(0.0f));
    if (ph::ParticleSystem* particle = _buildParticle.Get()) {
      particle->GetNode().SetPosition(p->Position());
      particle->Play();
    }
    basalt::SfxManager::Instance().Play(basalt::SfxType::BuildAttraction);
    basalt::VibroManager::Instance().Call(basalt::VibroType::ImpactLight);
    co_await ph::WaitSeconds(kBuildPieceDuration);
  }
}

}  // namespace park
