#pragma once
// Engine: the frame loop, the scenes, templates, deferred destruction and the systems
// (tweens, physics, rendering ...) that hook into fixed points of the frame.
//
// One frame (Step), in this order:
//   clocks -> Input hooks -> fixed steps of 0.02 s (FixedUpdate, Physics hooks) ->
//   Start of new components -> Update -> routines -> Tweens hooks -> LateUpdate ->
//   Render hooks -> deferred destruction -> scene changes -> EndOfFrame hooks

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/node.h"
#include "platform/core/scene.h"

namespace ph {

// A named builder of a fresh node tree ("prefab").
struct Template {
  std::string name;
  std::function<void(Node& root)> build;
};

// A background scene load. Progress runs to 0.9 while loading and holds there until
// activation is allowed; the scene then takes over at the end of a frame and it is done.
struct SceneLoadOperation {
  std::string sceneName;
  float progress = 0;
  bool isDone = false;
  bool allowSceneActivation = true;
  int framesLeft = 0;
  int framesTotal = 0;
};

// Something that lives as long as the engine and is reached by type (tween manager, physics).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
};

enum class FramePhase { Input, Physics, Tweens, Render, EndOfFrame };

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of this thread: the one most recently constructed and still alive.
  static Engine& Current();
  static Engine* TryCurrent();

  Clock& GetClock() { return _clock; }
  const Clock& GetClock() const { return _clock; }

  // --- Frame loop ---------------------------------------------------------------------
  void Step(double unscaledDeltaSeconds);
  using HookId = uint64_t;
  HookId AddHook(FramePhase phase, std::function<void()> hook);
  // Runs before the phase's ordinary hooks, whenever it was added: the physics puts the drawn
  // poses in place before anything draws them.
  HookId AddEarlyHook(FramePhase phase, std::function<void()> hook);
  void RemoveHook(HookId id);

  // --- Scenes -------------------------------------------------------------------------
  using SceneBuilder = std::function<void(Scene&)>;
  // loadFrames: how many frames a background load takes before it can activate.
  void RegisterScene(std::string name, SceneBuilder builder, int loadFrames = 3);
  bool HasScene(std::string_view name) const;
  Scene& ActiveScene() { return *_activeScene; }
  const std::string& ActiveSceneName() const { return _activeScene->Name(); }
  // Replaces the active scene at the end of this frame. False for an unknown scene. A second
  // call in the same frame replaces the first, whose scene is then never built.
  bool LoadScene(std::string_view name);
  // A LoadScene of this frame is still to be carried out.
  bool IsSceneChangePending() const { return !_pendingScene.empty(); }
  // Null for an unknown scene.
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);
  Scene& PersistentScene() { return *_persistentScene; }
  // Moves a root node into the persistent scene, which survives scene changes.
  void DontDestroyOnLoad(Node& node);

  // --- Objects ------------------------------------------------------------------------
  // A new root node of the active scene, or a child of `parent`.
  Node& CreateNode(std::string name, Node* parent = nullptr);
  void RegisterTemplate(Template t);
  const Template* FindTemplate(std::string_view name) const;
  Node& Instantiate(const Template& t, const glm::vec3& position = glm::vec3(0),
                    const glm::quat& rotation = glm::quat(1, 0, 0, 0), Node* parent = nullptr);
  // Destruction happens at the end of the frame; until then the object works as before.
  void Destroy(Node& node);
  void Destroy(Component& component);
  // Destroys everything pending now (end of frame does this too).
  void FlushDestroyed();

  // Runs lifecycle callbacks only after the whole tree is built (used by Instantiate and
  // scene building; nested batches merge into the outermost).
  class BuildBatch {
   public:
    explicit BuildBatch(Engine& e);
    ~BuildBatch();
    void Add(Node& root) { _engine._batchRoots.push_back(Ref<Node>(root)); }

   private:
    Engine& _engine;
  };

  // Suspends the batches being built, so what is made in its scope is set up at once (a
  // service handed out while a scene or template is built must be ready when it is used).
  class BuildPause {
   public:
    explicit BuildPause(Engine& e);
    ~BuildPause();

   private:
    Engine& _engine;
    int _depth;
    std::vector<Ref<Node>> _roots;
  };

  template <class T>
  T* FindComponent(bool includeInactive = false) const {
    if (T* t = _activeScene->FindComponent<T>(includeInactive)) return t;
    return _persistentScene->FindComponent<T>(includeInactive);
  }
  // Raised for each component attached to a node, before its Awake: a list of found
  // components stays complete until one of their kind is attached (or one of them goes).
  Event<Component&>& ComponentAttached() { return _componentAttached; }
  template <class T>
  std::vector<T*> FindComponents(bool includeInactive = false) const {
    auto out = _activeScene->FindComponents<T>(includeInactive);
    auto more = _persistentScene->FindComponents<T>(includeInactive);
    out.insert(out.end(), more.begin(), more.end());
    return out;
  }

  // --- Systems ------------------------------------------------------------------------
  // Created on first use as T(Engine&); destroyed with the engine, newest first. Looked up
  // by a number per type (services, the store and the random source are reached this way on
  // every use, so the look-up is an index, not a search).
  template <class T>
  T& System() {
    const size_t id = SystemId<T>();
    if (id < _systemById.size() && _systemById[id]) return static_cast<T&>(*_systemById[id]);
    auto owned = std::make_unique<T>(*this);
    T& ref = *owned;
    // T's constructor may have made other systems, so the table is sized only now.
    if (_systemById.size() <= id) _systemById.resize(id + 1, nullptr);
    _systemById[id] = owned.get();
    _systems.push_back(std::move(owned));
    return ref;
  }
  template <class T>
  T* FindSystem() const {
    const size_t id = SystemId<T>();
    return id < _systemById.size() ? static_cast<T*>(_systemById[id]) : nullptr;
  }

  // --- Routines (used by Component) -----------------------------------------------------
  RoutineHandle StartRoutine(Component& owner, Routine routine);
  void StopRoutine(RoutineState& state);
  size_t RunningRoutineCount() const;

 private:
  friend class Node;
  friend class Component;

  void RegisterComponent(Component& c);
  // After c's live or started state changed.
  void RefreshRuns(Component& c);
  void UnregisterComponent(Component& c);
  void OnComponentAttached(Component& c);
  // A component whose Start waited for it to go live is live now.
  void QueueStart(Component& c);
  void RunHooks(FramePhase phase);
  void RunFixedSteps();
  void RunStarts();
  void RunUpdates(Component::Phase phase);
  void RunRoutines();
  void ProcessSceneChanges();
  void SwitchScene(const std::string& name);
  void TeardownNode(Node& node);
  void TeardownComponent(Component& c);
  void DestroyNodeNow(Node& node);
  void DestroyComponentNow(Component& c);
  void AwakeTree(Node& node);
  void CompactComponents();
  bool IsRoutineDue(const RoutineState& s) const;

  Clock _clock;
  double _scaledDelta = 0;
  std::unique_ptr<Scene> _activeScene;
  std::unique_ptr<Scene> _persistentScene;
  std::map<std::string, std::pair<SceneBuilder, int>, std::less<>> _sceneRegistry;
  std::map<std::string, Template, std::less<>> _templates;
  std::string _pendingScene;
  std::vector<std::shared_ptr<SceneLoadOperation>> _asyncLoads;

  // Per phase, the components that may override it, in creation order; null when gone or
  // found not to override it.
  std::vector<Component*> _phaseLists[Component::kPhaseCount];
  // Beside each list, whether its entry runs (live and started). Most entries of a park are
  // switched off (hidden parts, pooled and spare objects): reading these bytes in a row
  // instead of each component is what keeps a frame from touching all of them.
  std::vector<uint8_t> _phaseRuns[Component::kPhaseCount];
  bool _componentsHaveGaps = false;
  uint64_t _attachCount = 0;
  Event<Component&> _componentAttached;
  // Components to start, in creation order. Those not live at their start phase leave the
  // queue and come back, at their place in that order, when they go live.
  struct StartEntry {
    uint64_t order;
    Ref<Component> component;
  };
  std::vector<StartEntry> _startQueue;
  std::vector<StartEntry> _startPass;  // the queue being started this frame
  size_t _startCursor = 0;
  bool _inStartPass = false;
  std::vector<Ref<Node>> _destroyNodes;
  std::vector<Ref<Component>> _destroyComponents;
  std::vector<std::shared_ptr<RoutineState>> _routines;

  int _buildDepth = 0;
  std::vector<Ref<Node>> _batchRoots;

  struct Hook {
    HookId id;
    FramePhase phase;
    std::function<void()> fn;
    bool early = false;
  };
  std::vector<Hook> _hooks;
  HookId _nextHookId = 1;

  // One number per system type, the same in every engine.
  static size_t NextSystemId();
  template <class T>
  static size_t SystemId() {
    static const size_t id = NextSystemId();
    return id;
  }
  std::vector<std::unique_ptr<EngineSystem>> _systems;
  std::vector<EngineSystem*> _systemById;
  Engine* _previousCurrent = nullptr;
};

}  // namespace ph
