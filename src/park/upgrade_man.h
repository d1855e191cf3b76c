#pragma once
// UpgradeMan: the upgrade station beside a building, a waving attendant. While the player
// stands in it the upgrade panel is open with the building's two upgrades; outside, a label
// floats above him and he waves whenever one of them is affordable. Stations stay quiet until
// the tutorial is complete.

#include <glm/vec3.hpp>

#include "park/interactable_zone.h"
#include "park/interface_ref.h"
#include "platform/core/event.h"
#include "platform/core/object.h"

namespace ph {
class Animator;
}

namespace park {

class IStationLabel;
class UpgradeInfo;

class UpgradeMan : public InteractableZone {
 public:
  static constexpr float kQueueFocusZoom = 0.85f;
  static constexpr float kQueueFocusDuration = 0.5f;

  // The building's two upgrades; it owns them and calls this when it is created.
  void Setup(UpgradeInfo& firstUpg, UpgradeInfo& secondUpg);
  bool HasUpgrades() const { return _firstUpg && _secondUpg; }
  UpgradeInfo* FirstUpgrade() const { return _firstUpg; }
  UpgradeInfo* SecondUpgrade() const { return _secondUpg; }

  // Closes the scene's upgrade panel (a building does after a queue upgrade). The player
  // stays in the station; the panel opens again only when he leaves and comes back.
  void ClosePanel();
  // What a building shows after its queue grew: the camera glides to `queueAt` and the
  // building's station (if it has one) closes the panel, so the player sees the longer queue.
  static void ShowQueueUpgrade(const glm::vec3& queueAt, UpgradeMan* station);

  // The tutorial is over: the station shows its label and waves at once if an upgrade is
  // affordable. Without this it stayed quiet until the wallet next changed, while
  // the tutorial's last step was showing the player this very station.
  void OnTutorialComplete();

  bool IsWaving() const;
  bool IsLabelShown() const;
  IStationLabel* Label() const { return _upgradeText.Get(); }
  ph::Animator* GetAnimator() const { return _animator.Get(); }

  void StartInteract(IPlayer& player) override;
  void StopInteract(IPlayer& player) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void UpdateState();
  void ShowIdle(bool affordableAndOpen);

  UpgradeInfo* _firstUpg = nullptr;
  UpgradeInfo* _secondUpg = nullptr;
  // Made by the UI before the first frame and destroyed with the station's node.
  InterfaceRef<IStationLabel> _upgradeText;
  ph::Ref<ph::Animator> _animator;
  bool _updateStateEnabled = true;
  ph::Subscription _moneyChanged;
};

}  // namespace park
