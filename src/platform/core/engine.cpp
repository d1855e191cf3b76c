/*
 * Drives the game one frame at a time: Step advances the clock, runs hooks, component phases and
 * routines in a fixed order, and leaves queued destruction and scene changes to the end. Attaching
 * a component enters it in the phase lists and the start queue; its live and started flags then
 * decide whether its entries run. Callbacks may add or remove objects while a list is being
 * walked, so the walks go by index or over a list moved aside, and removal leaves a null or a flag
 * to be erased later. Build batches hold Awake back until a whole tree exists.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <atomic>

#include "platform/core/log.h"

namespace ph {

namespace {
thread_local Engine* g_current = nullptr;
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Engine::Engine() {
  // Engines on one thread nest: the destructor puts this pointer back, so they must be destroyed
  // in reverse order of construction.
  _previousCurrent = g_current;
  g_current = this;
  _activeScene = std::make_unique<Scene>(*this, "Empty");
  _persistentScene = std::make_unique<Scene>(*this, "Persistent");
}

Engine::~Engine() {
  // Routines first: their frames may hold Refs and call into components when unwound.
  for (auto& r : _routines) r->stopped = true;
  // With every state already marked stopped, a StopRoutine call made while a frame unwinds returns
  // at once. Scenes go next, while the systems their components may use still exist.
  _routines.clear();
  _activeScene.reset();
  _persistentScene.reset();
  // Newest first, each forgotten before it goes, so one that asks for another while it is
  // destroyed never reaches a destroyed one.
  while (!_systems.empty()) {
    std::unique_ptr<EngineSystem> last = std::move(_systems.back());
    _systems.pop_back();
    // A destructor that asks System for a type already gone gets a new one, which is appended to
    // _systems and destroyed by a later turn of this loop.
    std::replace(_systemById.begin(), _systemById.end(), last.get(),
                 static_cast<EngineSystem*>(nullptr));
    last.reset();
  }
  g_current = _previousCurrent;
}

size_t Engine::NextSystemId() {
  // Atomic because the current engine is per thread, while these numbers are shared by the engines
  // of all threads.
  static std::atomic<size_t> next{0};
  return next++;
}

Engine& Engine::Current() {
  // The assert vanishes in builds with NDEBUG, so code that may run without an engine has to use
  // TryCurrent and test for null.
  assert(g_current && "no engine");
  return *g_current;
}

Engine* Engine::TryCurrent() {
  return g_current;
}

// --- Frame loop -------------------------------------------------------------------------

void Engine::Step(double dt) {
  if (dt < 0) dt = 0;
  Clock& c = _clock;
  ++c.frameCount;
  c.unscaledDeltaTime = static_cast<float>(dt);
  c.unscaledTime += dt;
  // Sums in double: float frame times would drift by a frame over a long run.
  _scaledDelta = std::min(dt * c.timeScale, static_cast<double>(c.maximumDeltaTime));
  // The cap applies after scaling and only to scaled time. With a time scale of 1, a frame of 0.25
  // s moves time by 0.1 and unscaledTime by 0.25.
  c.deltaTime = static_cast<float>(_scaledDelta);
  c.time += _scaledDelta;

  RunHooks(FramePhase::Input);
  RunFixedSteps();
  RunStarts();
  RunUpdates(Component::kUpdatePhase);
  RunRoutines();
  RunHooks(FramePhase::Tweens);
  RunUpdates(Component::kLateUpdatePhase);
  RunHooks(FramePhase::Render);
  FlushDestroyed();
  ProcessSceneChanges();
  RunHooks(FramePhase::EndOfFrame);
  CompactComponents();
}

Engine::HookId Engine::AddHook(FramePhase phase, std::function<void()> hook) {
  const HookId id = _nextHookId++;
  _hooks.push_back({id, phase, std::move(hook)});
  return id;
}

Engine::HookId Engine::AddEarlyHook(FramePhase phase, std::function<void()> hook) {
  const HookId id = AddHook(phase, std::move(hook));
  _hooks.back().early = true;
  return id;
}

void Engine::RemoveHook(HookId id) {
  // Only emptied here, since RunHooks may be walking the vector; it erases the emptied entries
  // after its loops.
  for (auto& h : _hooks)
    if (h.id == id) h.fn = nullptr;
}

void Engine::RunHooks(FramePhase phase) {
  // Two passes, early hooks first, each in the order of adding. The size is read anew each turn,
  // so an ordinary hook added by a hook of the same phase still runs in this call.
  for (const bool early : {true, false}) {
    for (size_t i = 0; i < _hooks.size(); ++i) {
      if (_hooks[i].phase != phase || _hooks[i].early != early || !_hooks[i].fn) continue;
      auto fn = _hooks[i].fn;  // the hook may add hooks and move the vector
      fn();
    }
  }
  std::erase_if(_hooks, [](const Hook& h) { return !h.fn; });
}

void Engine::RunFixedSteps() {
  Clock& c = _clock;
  c.fixedAccumulator += _scaledDelta;
  // Whatever is short of a full step stays for the next frame: 0.05 s gives two steps of 0.02 and
  // leaves 0.01. The epsilon lets a step run when rounding has left the sum a hair too small.
  while (c.fixedAccumulator + kTimeEpsilon >= c.fixedDeltaTime) {
    c.fixedAccumulator -= c.fixedDeltaTime;
    c.fixedTime += c.fixedDeltaTime;
    c.inFixedStep = true;
    RunUpdates(Component::kFixedUpdatePhase);
    RunHooks(FramePhase::Physics);
    c.inFixedStep = false;
  }
}

void Engine::RunStarts() {
  if (_startQueue.empty()) return;
  // Moved aside so that components attached by a Start land in the emptied _startQueue and wait
  // for the next frame.
  _startPass = std::move(_startQueue);
  _startQueue.clear();
  _inStartPass = true;
  for (_startCursor = 0; _startCursor < _startPass.size(); ++_startCursor) {
    Component* c = _startPass[_startCursor].component.Get();
    if (!c || c->_started || c->_destroyRequested) continue;
    if (!c->_live) {
      // Start waits until the component is first enabled on an active node.
      c->_startWaitsForEnable = true;
      continue;
    }
    // Set before the call, and the run bytes refreshed with it, so the component gets its first
    // Update later in this same frame.
    c->_started = true;
    RefreshRuns(*c);
    c->Start();
  }
  // Components created during Start start next frame.
  _inStartPass = false;
  _startPass.clear();
}

void Engine::QueueStart(Component& c) {
  c._startWaitsForEnable = false;
  const auto byOrder = [](uint64_t order, const StartEntry& e) { return order < e.order; };
  // Later in creation order than the one starting now: it starts in this pass, as it would
  // had it waited in the queue; otherwise next frame, still in creation order.
  if (_inStartPass && c._attachOrder > _startPass[_startCursor].order) {
    auto at = std::upper_bound(_startPass.begin() + static_cast<long>(_startCursor) + 1,
                               _startPass.end(), c._attachOrder, byOrder);
    _startPass.insert(at, StartEntry{c._attachOrder, Ref<Component>(c)});
  } else {
    auto at = std::upper_bound(_startQueue.begin(), _startQueue.end(), c._attachOrder, byOrder);
    _startQueue.insert(at, StartEntry{c._attachOrder, Ref<Component>(c)});
  }
}

void Engine::RunUpdates(Component::Phase phase) {
  auto& list = _phaseLists[phase];
  const auto& runs = _phaseRuns[phase];
  const uint8_t bit = static_cast<uint8_t>(1u << phase);
  // Components attached during the pass are appended past n and first considered in the next pass.
  // The run byte is read just before each call, so one disabled by an earlier component is
  // skipped.
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    if (!runs[i]) continue;
    Component* c = list[i];
    switch (phase) {
      case Component::kFixedUpdatePhase:
        c->FixedUpdate();
        break;
      case Component::kUpdatePhase:
        c->Update();
        break;
      default:
        c->LateUpdate();
        break;
    }
    // Still there (not destroyed by a flush inside the call) and found to have no such phase.
    if (list[i] == c && !(c->_phases & bit)) {
      list[i] = nullptr;
      _phaseRuns[phase][i] = 0;
      c->_phaseIndex[phase] = SIZE_MAX;
      _componentsHaveGaps = true;
    }
  }
}

// --- Routines ---------------------------------------------------------------------------

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
  if (!routine.handle()) return {};
  auto state = std::make_shared<RoutineState>();
  state->root = std::move(routine);
  state->root.handle().promise().state = state.get();
  state->leaf = state->root.handle();
  // Forget routines that have ended, so a component that starts one per check stays small.
  std::erase_if(owner._routines, [](const auto& w) { return w.expired(); });
  // Listed before the first step runs, so a StopAllRoutines called from inside that step reaches
  // this routine too.
  owner._routines.push_back(state);
  // Runs at once up to its first wait, as the caller expects its first step to have happened.
  state->running = true;
  state->leaf.resume();
  state->running = false;
  if (state->finished || state->stopped) {
    state->root = Routine();
    return RoutineHandle(state);  // already not running; the handle says so
  }
  _routines.push_back(state);
  return RoutineHandle(state);
}

void Engine::StopRoutine(RoutineState& s) {
  if (s.stopped || s.finished) return;
  s.stopped = true;
  // A routine that stops itself is unwound once its current step has suspended.
  if (!s.running) s.root = Routine();
}

size_t Engine::RunningRoutineCount() const {
  return std::count_if(_routines.begin(), _routines.end(),
                       [](const auto& s) { return !s->stopped && !s->finished; });
}

bool Engine::IsRoutineDue(const RoutineState& s) const {
  const RoutineWait& w = s.wait;
  // A wait never ends in the frame that issued it, even one of zero seconds: issued in frame 10,
  // it is due in frame 11 at the earliest.
  if (_clock.frameCount <= w.issuedFrame) return false;
  switch (w.kind) {
    case RoutineWait::Kind::None:
    case RoutineWait::Kind::NextFrame:
      return true;
    case RoutineWait::Kind::Seconds:
      return _clock.time + kTimeEpsilon >= w.until;
    case RoutineWait::Kind::Realtime:
      return _clock.unscaledTime + kTimeEpsilon >= w.until;
    case RoutineWait::Kind::Until:
      // An empty predicate is never due, so such a routine waits until it is stopped.
      return w.predicate && w.predicate();
  }
  return false;
}

void Engine::RunRoutines() {
  // Routines started by these steps have already run their own first step in StartRoutine, so they
  // are left for the next frame.
  const size_t n = _routines.size();
  for (size_t i = 0; i < n; ++i) {
    // The vector may grow while routines run, but states stay where they are until the erase.
    RoutineState* s = _routines[i].get();
    if (s->stopped || s->finished || !IsRoutineDue(*s)) continue;
    s->running = true;
    s->leaf.resume();
    s->running = false;
    if (s->finished || s->stopped) {
      s->stopped = s->stopped || s->finished;
      s->root = Routine();
    }
  }
  std::erase_if(_routines, [](const auto& s) { return s->stopped || s->finished; });
}

// --- Scenes -----------------------------------------------------------------------------

void Engine::RegisterScene(std::string name, SceneBuilder builder, int loadFrames) {
  // At least one frame, because ProcessSceneChanges divides by this count for the progress.
  // Registering a name again replaces its builder.
  _sceneRegistry[std::move(name)] = {std::move(builder), std::max(1, loadFrames)};
}

bool Engine::HasScene(std::string_view name) const {
  return _sceneRegistry.find(name) != _sceneRegistry.end();
}

bool Engine::LoadScene(std::string_view name) {
  if (!HasScene(name)) {
    log::Error("Scene '" + std::string(name) + "' couldn't be loaded: it is not registered.");
    return false;
  }
  _pendingScene = std::string(name);
  return true;
}

std::shared_ptr<SceneLoadOperation> Engine::LoadSceneAsync(std::string_view name) {
  auto it = _sceneRegistry.find(name);
  if (it == _sceneRegistry.end()) {
    log::Error("Scene '" + std::string(name) + "' couldn't be loaded: it is not registered.");
    return nullptr;
  }
  auto op = std::make_shared<SceneLoadOperation>();
  op->sceneName = std::string(name);
  op->framesTotal = op->framesLeft = it->second.second;
  _asyncLoads.push_back(op);
  return op;
}

void Engine::ProcessSceneChanges() {
  if (!_pendingScene.empty()) {
    // Cleared before the switch, so a LoadScene called while the new scene wakes is kept for the
    // next frame instead of being wiped.
    std::string name = std::move(_pendingScene);
    _pendingScene.clear();
    SwitchScene(name);
  }
  // Background loads run one after another, as a loader thread would.
  if (!_asyncLoads.empty()) {
    // Only the front load advances, and one that may not activate yet holds up those behind it.
    // With three frames, progress reads 0.3, 0.6 and 0.9, and the switch comes on the fourth.
    auto op = _asyncLoads.front();
    if (op->framesLeft > 0) {
      --op->framesLeft;
      op->progress = 0.9f * static_cast<float>(op->framesTotal - op->framesLeft) /
                     static_cast<float>(op->framesTotal);
    } else if (op->allowSceneActivation) {
      _asyncLoads.erase(_asyncLoads.begin());
      SwitchScene(op->sceneName);
      op->progress = 1.0f;
      op->isDone = true;
    }
  }
}

void Engine::SwitchScene(const std::string& name) {
  // Tear down the old scene completely before the new one is built, so names are unique.
  for (auto& root : _activeScene->Roots()) Destroy(*root);
  FlushDestroyed();
  _activeScene = std::make_unique<Scene>(*this, name);
  auto& builder = _sceneRegistry.at(name).first;
  // Wakes the scene when it goes out of scope, after the builder has finished. A root already
  // added by an Instantiate in the builder is visited twice, but _awoken keeps its Awake to one
  // run.
  BuildBatch batch(*this);
  if (builder) builder(*_activeScene);
  for (auto& root : _activeScene->Roots()) batch.Add(*root);
}

void Engine::DontDestroyOnLoad(Node& node) {
  // The whole tree moves, whichever of its nodes is passed in, because scenes own roots only.
  Node* root = &node;
  while (root->Parent()) root = root->Parent();
  if (root->GetScene() == _persistentScene.get()) return;
  auto owned = root->GetScene()->TakeRoot(*root);
  if (owned) _persistentScene->AdoptRoot(std::move(owned));
}

// --- Objects ----------------------------------------------------------------------------

Node& Engine::CreateNode(std::string name, Node* parent) {
  return parent ? parent->CreateChild(std::move(name)) : _activeScene->CreateNode(std::move(name));
}

void Engine::RegisterTemplate(Template t) {
  // Copied first, since the key is still needed when t is moved into the map.
  std::string name = t.name;
  _templates[std::move(name)] = std::move(t);
}

const Template* Engine::FindTemplate(std::string_view name) const {
  auto it = _templates.find(name);
  return it == _templates.end() ? nullptr : &it->second;
}

Node& Engine::Instantiate(const Template& t, const glm::vec3& position, const glm::quat& rotation,
                          Node* parent) {
  BuildBatch batch(*this);
  Node& root = CreateNode(t.name, parent);
  // Placed before build runs, so the builder and every Awake see the root at its given pose.
  // Inside an outer batch Awake comes later still, after this method has returned.
  root.SetPosition(position);
  root.SetRotation(rotation);
  if (t.build) t.build(root);
  batch.Add(root);
  return root;
}

Engine::BuildBatch::BuildBatch(Engine& e) : _engine(e) {
  ++_engine._buildDepth;
}

Engine::BuildBatch::~BuildBatch() {
  // Only the outermost batch wakes anything. The roots are moved out first, so an Awake that
  // instantiates opens a fresh batch of its own, which completes before that Instantiate returns.
  if (--_engine._buildDepth > 0) return;
  auto roots = std::move(_engine._batchRoots);
  _engine._batchRoots.clear();
  for (auto& r : roots)
    if (Node* n = r.Get()) _engine.AwakeTree(*n);
}

Engine::BuildPause::BuildPause(Engine& e)
    : _engine(e), _depth(e._buildDepth), _roots(std::move(e._batchRoots)) {
  _engine._batchRoots.clear();
  // At depth zero, OnComponentAttached wakes a component on an active node at once, and a batch
  // opened inside the pause counts as outermost.
  _engine._buildDepth = 0;
}

Engine::BuildPause::~BuildPause() {
  _engine._buildDepth = _depth;
  _engine._batchRoots = std::move(_roots);
}

void Engine::AwakeTree(Node& node) {
  if (!node.ActiveInHierarchy()) return;
  // By index with the size read each turn, because an Awake may attach more components or
  // children. A node's own components wake before those of its children.
  for (size_t i = 0; i < node._components.size(); ++i) {
    Component& c = *node._components[i];
    if (!c._awoken) c.RunAwakeAndEnable();
  }
  for (size_t i = 0; i < node._children.size(); ++i) AwakeTree(*node._children[i]);
}

void Engine::OnComponentAttached(Component& c) {
  RegisterComponent(c);
  c._attachOrder = ++_attachCount;
  // Appending keeps the queue sorted, as _attachOrder only grows; the searches in QueueStart
  // depend on that.
  _startQueue.push_back(StartEntry{c._attachOrder, Ref<Component>(c)});
  if (_componentAttached.Count() > 0) _componentAttached.Raise(c);
  // While a batch is open this is left to AwakeTree.
  if (_buildDepth == 0 && c._node->ActiveInHierarchy()) c.RunAwakeAndEnable();
}

void Engine::RegisterComponent(Component& c) {
  for (int p = 0; p < Component::kPhaseCount; ++p) {
    c._phaseIndex[p] = _phaseLists[p].size();
    _phaseLists[p].push_back(&c);
    _phaseRuns[p].push_back(c._live && c._started);
  }
}

void Engine::RefreshRuns(Component& c) {
  for (int p = 0; p < Component::kPhaseCount; ++p) {
    const size_t i = c._phaseIndex[p];
    // A phase the class was found not to override has index SIZE_MAX, fails the range test and so
    // stays switched off.
    if (i < _phaseLists[p].size() && _phaseLists[p][i] == &c)
      _phaseRuns[p][i] = c._live && c._started;
  }
}

void Engine::UnregisterComponent(Component& c) {
  for (int p = 0; p < Component::kPhaseCount; ++p) {
    auto& list = _phaseLists[p];
    const size_t i = c._phaseIndex[p];
    if (i < list.size() && list[i] == &c) {
      // A null keeps the other entries in place, so a RunUpdates loop further up the call stack
      // neither skips nor repeats one. CompactComponents closes the gap at the end of the frame.
      list[i] = nullptr;
      _phaseRuns[p][i] = 0;
      _componentsHaveGaps = true;
    }
    c._phaseIndex[p] = SIZE_MAX;
  }
}

void Engine::Destroy(Node& node) {
  if (node._destroyRequested) return;
  node._destroyRequested = true;
  _destroyNodes.push_back(Ref<Node>(node));
}

void Engine::Destroy(Component& c) {
  if (c._destroyRequested) return;
  _destroyComponents.push_back(Ref<Component>(c));
}

void Engine::FlushDestroyed() {
  // OnDestroy may destroy more: loop until nothing is pending.
  while (!_destroyNodes.empty() || !_destroyComponents.empty()) {
    // Moved aside because OnDestroy may queue more while the loop runs. The null test skips an
    // object that went with an earlier one, such as a child queued together with its parent.
    auto comps = std::move(_destroyComponents);
    _destroyComponents.clear();
    for (auto& r : comps)
      if (Component* c = r.Get()) DestroyComponentNow(*c);
    auto nodes = std::move(_destroyNodes);
    _destroyNodes.clear();
    for (auto& r : nodes)
      if (Node* n = r.Get()) DestroyNodeNow(*n);
  }
}

void Engine::TeardownComponent(Component& c) {
  // Must come before RefreshEnabledState, which calls OnDisable because this flag makes
  // ShouldBeLive false. After TeardownNode has disabled the component already, that call finds no
  // change and does nothing.
  c._destroyRequested = true;
  c.RefreshEnabledState();  // OnDisable if it was live
  c.StopAllRoutines();
  if (c._awoken) c.OnDestroy();
  UnregisterComponent(c);
}

void Engine::TeardownNode(Node& node) {
  node._destroyRequested = true;
  // Disable top-down, then destroy bottom-up: children go before what they hang on.
  for (size_t i = 0; i < node._components.size(); ++i) {
    Component& c = *node._components[i];
    c._destroyRequested = true;
    c.RefreshEnabledState();
    c.StopAllRoutines();
  }
  for (size_t i = 0; i < node._children.size(); ++i) TeardownNode(*node._children[i]);
  // Components go in reverse order of their list, so a later one can still use an earlier one in
  // its OnDestroy.
  for (size_t i = node._components.size(); i-- > 0;) TeardownComponent(*node._components[i]);
}

void Engine::DestroyNodeNow(Node& node) {
  TeardownNode(node);
  if (Node* parent = node._parent) {
    auto& siblings = parent->_children;
    // Erasing the owning entry deletes the node, so the reference must not be used after this.
    std::erase_if(siblings, [&](auto& c) { return c.get() == &node; });
  } else if (node._scene) {
    node._scene->TakeRoot(node);  // the returned owner deletes it here
  }
}

void Engine::DestroyComponentNow(Component& c) {
  TeardownComponent(c);
  auto& list = c._node->_components;
  std::erase_if(list, [&](auto& p) { return p.get() == &c; });
}

void Engine::CompactComponents() {
  if (!_componentsHaveGaps) return;
  for (int p = 0; p < Component::kPhaseCount; ++p) {
    auto& list = _phaseLists[p];
    // Keeps the order of the remaining entries, which is creation order. Their positions shift, so
    // each _phaseIndex and run byte is written again below.
    std::erase(list, nullptr);
    auto& runs = _phaseRuns[p];
    runs.resize(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
      list[i]->_phaseIndex[p] = i;
      runs[i] = list[i]->_live && list[i]->_started;
    }
  }
  _componentsHaveGaps = false;
}

}  // namespace ph
