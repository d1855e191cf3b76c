#pragma once
// LevelManager: the hub of the game scene. It holds what every park object needs (the player,
// the camera controller, the UI hub, the exit route, the wallet) and is reached through
// Instance(), the hub of the running engine. A second hub in the same scene destroys its own
// node and does not register.

#include <memory>
#include <vector>

#include "park/money_observer.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace ph {
class Node;
}

namespace park {

class IPlayer;
class ICameraController;
class IUIManager;

class LevelManager : public ph::Component {
 public:
  static constexpr int kAddMoneyAmount = 10000;

  LevelManager();
  ~LevelManager() override;

  // The hub of the current scene, or null while there is none.
  static LevelManager* Instance();

  park::MoneyObserver& MoneyObserver() const { return *_moneyObserver; }
  IPlayer* Player() const { return _player.Get(); }
  ICameraController* CameraController() const { return _cameraController.Get(); }
  IUIManager* UI() const { return _ui.Get(); }
  // The route a leaving visitor walks out of the park, in order (gone points read null).
  const std::vector<ph::Ref<ph::Node>>& ExitPoints() const { return _exitPoints; }

  // A cheat the scene may bind to a control: 10000 into the wallet.
  void AddMoney();

  // Scene wiring (the level builder or a test).
  void SetPlayer(ph::Ref<IPlayer> player) { _player = player; }
  void SetCameraController(ph::Ref<ICameraController> c) { _cameraController = c; }
  void SetUI(ph::Ref<IUIManager> ui) { _ui = ui; }
  void SetExitPoints(std::vector<ph::Ref<ph::Node>> points) { _exitPoints = std::move(points); }
  void SetTutorialSpawnPoint(ph::Ref<ph::Node> point) { _tutorialSpawnPoint = point; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  std::unique_ptr<park::MoneyObserver> _moneyObserver;
  ph::Ref<IPlayer> _player;
  ph::Ref<ICameraController> _cameraController;
  ph::Ref<IUIManager> _ui;
  std::vector<ph::Ref<ph::Node>> _exitPoints;
  ph::Ref<ph::Node> _tutorialSpawnPoint;
  bool _registered = false;
};

}  // namespace park
