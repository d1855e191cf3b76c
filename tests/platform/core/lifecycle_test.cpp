/*
 * Steps an engine frame by frame and checks the order in which it calls its components. Probe
 * components append "tag.Phase" strings to one global list, which the tests compare with the
 * expected sequence and clear whenever earlier calls no longer matter. Together the tests pin down
 * a frame: fixed steps, starts, updates, late updates, and finally the destroys and scene changes
 * requested along the way.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace {

// Shared by all component classes here, so its order shows how calls to different components
// interleave.
std::vector<std::string> g_calls;

class Probe : public ph::Component {
 public:
  explicit Probe(std::string tag) : _tag(std::move(tag)) {}
  std::string _tag;
  ph::Node* sibling = nullptr;

 protected:
  void Awake() override { g_calls.push_back(_tag + ".Awake"); }
  void OnEnable() override { g_calls.push_back(_tag + ".OnEnable"); }
  void Start() override { g_calls.push_back(_tag + ".Start"); }
  void Update() override { g_calls.push_back(_tag + ".Update"); }
  void LateUpdate() override { g_calls.push_back(_tag + ".LateUpdate"); }
  void FixedUpdate() override { g_calls.push_back(_tag + ".FixedUpdate"); }
  void OnDisable() override { g_calls.push_back(_tag + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(_tag + ".OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  // The engine is new for each test but the list is global, so entries from the test before must
  // go.
  void SetUp() override { g_calls.clear(); }
  ph::Engine engine;
};

TEST_F(LifecycleTest, AwakeAtAddStartBeforeFirstUpdateAndFixedStepsFirst) {
  ph::Node& n = engine.CreateNode("n");
  n.AddComponent<Probe>("a");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  g_calls.clear();
  engine.Step(0.02);  // exactly one fixed step; FixedUpdate waits for Start
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
  g_calls.clear();
  // The fixed step that passed before Start is not made up later: this frame gives one
  // FixedUpdate, not two.
  engine.Step(0.02);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveNodeDefersAwakeUntilActivated) {
  ph::Node& n = engine.CreateNode("n");
  // Has to come before AddComponent, since adding to an active node calls Awake at once.
  n.SetActive(false);
  n.AddComponent<Probe>("a");
  engine.Step(1.0 / 60);
  EXPECT_TRUE(g_calls.empty());
  n.SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  g_calls.clear();
  engine.Step(1.0 / 60);
  EXPECT_EQ(g_calls.front(), "a.Start");
}

TEST_F(LifecycleTest, DeactivatingParentDisablesChildrenAndReactivatingEnablesWithoutAwake) {
  ph::Node& parent = engine.CreateNode("p");
  ph::Node& child = parent.CreateChild("c");
  parent.AddComponent<Probe>("p");
  child.AddComponent<Probe>("c");
  g_calls.clear();
  parent.SetActive(false);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
  EXPECT_FALSE(child.ActiveInHierarchy());
  // The child's own flag stays set while its parent is off, which is why reactivating the parent
  // alone brings the child back.
  EXPECT_TRUE(child.ActiveSelf());
  g_calls.clear();
  engine.Step(1.0 / 60);
  EXPECT_TRUE(g_calls.empty()) << "inactive components neither start nor update";
  parent.SetActive(true);
  // Awake is not repeated; only OnEnable runs again.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.OnEnable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentStartsOnlyOnceEnabled) {
  ph::Node& n = engine.CreateNode("n");
  auto& p = n.AddComponent<Probe>("a");
  // Awake and OnEnable have already run by now, so the clear below drops them along with
  // OnDisable.
  p.SetEnabled(false);
  g_calls.clear();
  engine.Step(1.0 / 60);
  EXPECT_TRUE(g_calls.empty()) << "no Start while disabled";
  g_calls.clear();
  p.SetEnabled(true);
  engine.Step(1.0 / 60);
  // Two frames of 1/60 s add up to more than one fixed step of 0.02 s, yet no FixedUpdate is
  // expected, because the component had not started when fixed steps ran.
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrameAndRefGoesNull) {
  ph::Node& n = engine.CreateNode("n");
  auto& child = n.CreateChild("c");
  auto& p = n.AddComponent<Probe>("a");
  child.AddComponent<Probe>("c");
  // The refs turn null once their targets are destroyed. The plain references n and p must not be
  // used after that step.
  ph::Ref<ph::Node> ref(n);
  ph::Ref<Probe> pref(p);
  // Gets Start out of the way, so that the list below holds only the frame of the destroy.
  engine.Step(0.001);
  g_calls.clear();
  engine.Destroy(n);
  EXPECT_TRUE(ref);
  EXPECT_TRUE(pref);
  engine.Step(0.001);  // no fixed step in this frame
  EXPECT_FALSE(ref);
  EXPECT_FALSE(pref);
  // Still updated in the frame of the request; then disabled top-down, destroyed bottom-up.
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"a.Update", "c.Update", "a.LateUpdate", "c.LateUpdate",
                                      "a.OnDisable", "c.OnDisable", "c.OnDestroy", "a.OnDestroy"}));
  EXPECT_TRUE(engine.ActiveScene().Roots().empty());
}

TEST_F(LifecycleTest, DestroyComponentLeavesNode) {
  ph::Node& n = engine.CreateNode("n");
  auto& p = n.AddComponent<Probe>("a");
  // Passing the component rather than its node removes just that component.
  engine.Destroy(p);
  engine.Step(1.0 / 60);
  EXPECT_EQ(n.GetComponent<Probe>(), nullptr);
  EXPECT_EQ(g_calls.back(), "a.OnDestroy");
  EXPECT_TRUE(n.IsAlive());
}

class Spawner : public ph::Component {
 public:
  int updates = 0;

 protected:
  void Update() override {
    // The post-increment makes this true in the first update only, so a single child is created.
    if (updates++ == 0) GetNode().CreateChild("late").AddComponent<Probe>("late");
  }
};

// The new component awakens in the middle of the update phase but gets neither Start nor Update
// until the next frame.
TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
  engine.CreateNode("n").AddComponent<Spawner>();
  engine.Step(1.0 / 60);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
  g_calls.clear();
  engine.Step(1.0 / 60);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"late.Start", "late.Update", "late.LateUpdate"}));
}

// Starts switching other components on: one made before it and one made after it.
class Enabler : public ph::Component {
 public:
  std::vector<ph::Component*> toEnable;

 protected:
  void Start() override {
    g_calls.push_back("enabler.Start");
    // OnEnable runs inside SetEnabled, so the list shows it right after "enabler.Start". The
    // pointers are not owned and must still be valid at this point.
    for (ph::Component* c : toEnable) c->SetEnabled(true);
  }
};

// Components that waited for their first enable start in creation order with the rest: in
// the same start phase when they come after the one that enabled them, else the next frame.
TEST_F(LifecycleTest, StartsKeepCreationOrderForComponentsThatWaitedToBeEnabled) {
  // Creation order is before, enabler, after, early, and the expected starts below follow from it.
  ph::Node& n = engine.CreateNode("n");
  auto& before = n.AddComponent<Probe>("before");
  before.SetEnabled(false);
  auto& enabler = n.AddComponent<Enabler>();
  enabler.SetEnabled(false);
  auto& after = n.AddComponent<Probe>("after");
  after.SetEnabled(false);
  auto& early = n.AddComponent<Probe>("early");
  early.SetEnabled(false);
  engine.Step(1.0 / 60);
  engine.Step(1.0 / 60);  // all wait
  // "early" goes live before the frame and is later in creation order than "enabler".
  enabler.toEnable = {&after, &before};
  // Enabled ahead of "after", yet expected to start behind it: creation order counts, not the
  // order of enabling.
  early.SetEnabled(true);
  enabler.SetEnabled(true);
  g_calls.clear();
  engine.Step(1.0 / 60);
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"enabler.Start", "after.OnEnable", "before.OnEnable",
                                      "after.Start", "early.Start", "after.Update", "early.Update",
                                      "after.LateUpdate", "early.LateUpdate"}))
      << "\"before\" was passed over in this start phase";
  g_calls.clear();
  engine.Step(1.0 / 60);
  // Searches the list as it is at the time of the call and gives end() when the entry is absent.
  const auto at = [](const char* call) { return std::find(g_calls.begin(), g_calls.end(), call); };
  // Without this check, a missing Start would show up below only as a confusing comparison of
  // positions.
  ASSERT_NE(at("before.Start"), g_calls.end());
  EXPECT_LT(at("before.Start"), at("before.Update"));
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "after.Start"), 0);
}

class OnlyUpdates : public ph::Component {
 protected:
  void Update() override { g_calls.push_back("u.Update"); }
};
class OnlyLateUpdates : public ph::Component {
 protected:
  void LateUpdate() override { g_calls.push_back("l.LateUpdate"); }
};

// The engine stops calling the phases a class does not override, and only those.
TEST_F(LifecycleTest, EachClassKeepsThePhasesItOverrides) {
  // The late updater is created first on purpose: its call must still come after every Update,
  // since phases go before creation order.
  ph::Node& n = engine.CreateNode("n");
  n.AddComponent<OnlyLateUpdates>();
  n.AddComponent<OnlyUpdates>();
  n.AddComponent<Probe>("p");
  // The frames before the measured one get the starts done. Each is 0.02 s long, so the measured
  // frame holds exactly one fixed step.
  for (int frame = 0; frame < 3; ++frame) engine.Step(0.02);
  g_calls.clear();
  engine.Step(0.02);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.FixedUpdate", "u.Update", "p.Update",
                                               "l.LateUpdate", "p.LateUpdate"}));
}

class NeedsSibling : public ph::Component {
 public:
  bool foundAtAwake = false;

 protected:
  // Looks while Awake is running and keeps the answer, since a later search would succeed whatever
  // the order had been.
  void Awake() override { foundAtAwake = GetNode().GetComponentInChildren<Probe>() != nullptr; }
};

TEST_F(LifecycleTest, InstantiateAwakensAfterTheWholeTreeExists) {
  // The builder adds the searching component before the child exists. If Awake ran at
  // AddComponent, as it does on an active node, the search would find nothing.
  ph::Template t{"thing", [](ph::Node& root) {
                   root.AddComponent<NeedsSibling>();
                   root.CreateChild("part").AddComponent<Probe>("part");
                 }};
  ph::Node& made = engine.Instantiate(t, {1, 2, 3});
  EXPECT_EQ(made.Name(), "thing");
  EXPECT_EQ(made.Position(), glm::vec3(1, 2, 3));
  EXPECT_TRUE(made.GetComponent<NeedsSibling>()->foundAtAwake);
  EXPECT_EQ(made.FindChild("part")->GetComponent<Probe>()->_tag, "part");
}

TEST_F(LifecycleTest, OnDestroyThatDestroysMoreIsHandledInTheSameFrame) {
  struct Chain : ph::Component {
    ph::Node* other = nullptr;
    // Asks for another destroy while the engine is already working through the end of the frame.
    void OnDestroy() override {
      if (other) GetEngine().Destroy(*other);
    }
  };
  ph::Node& a = engine.CreateNode("a");
  ph::Node& b = engine.CreateNode("b");
  a.AddComponent<Chain>().other = &b;
  ph::Ref<ph::Node> rb(b);
  engine.Destroy(a);
  // One step has to finish both: destroying "a" requests "b", and the ref to "b" must be null when
  // the step returns.
  engine.Step(1.0 / 60);
  EXPECT_FALSE(rb);
}

TEST_F(LifecycleTest, PersistentNodesSurviveSceneChange) {
  int built = 0;
  // The builder runs when the change takes effect, and the counter proves that it ran just once.
  engine.RegisterScene("Game", [&](ph::Scene& s) {
    ++built;
    s.CreateNode("hub").AddComponent<Probe>("hub");
  });
  ph::Node& service = engine.CreateNode("service");
  engine.DontDestroyOnLoad(service);
  ph::Ref<ph::Node> keep(service);
  // Lives in the starting scene without being marked persistent, so it must go when the scene
  // changes.
  ph::Ref<ph::Node> lose(engine.CreateNode("old"));
  ASSERT_TRUE(engine.LoadScene("Game"));
  EXPECT_EQ(engine.ActiveSceneName(), "Empty") << "the change waits for the end of the frame";
  engine.Step(1.0 / 60);
  EXPECT_EQ(engine.ActiveSceneName(), "Game");
  EXPECT_EQ(built, 1);
  EXPECT_TRUE(keep);
  EXPECT_FALSE(lose);
  EXPECT_NE(engine.ActiveScene().Find("hub"), nullptr);
  // An unregistered name is refused at the call.
  EXPECT_FALSE(engine.LoadScene("Nowhere"));
}

TEST_F(LifecycleTest, BackgroundLoadHoldsAtNinetyPercentUntilActivationAllowed) {
  // The last argument spreads the load over four frames, each worth a quarter of the first 90
  // percent: 0.225 after the first and 0.9 after the fourth.
  engine.RegisterScene(
      "Game", [](ph::Scene& s) { s.CreateNode("hub"); }, 4);
  auto op = engine.LoadSceneAsync("Game");
  ASSERT_TRUE(op);
  // Set before any step, so that the load cannot activate the scene as soon as it has finished.
  op->allowSceneActivation = false;
  std::vector<float> progress;
  // Four frames complete the load and two more show that it holds at 0.9.
  for (int i = 0; i < 6; ++i) {
    engine.Step(1.0 / 60);
    progress.push_back(op->progress);
  }
  EXPECT_FLOAT_EQ(progress[0], 0.9f * 1 / 4);
  EXPECT_FLOAT_EQ(progress[3], 0.9f);
  EXPECT_FLOAT_EQ(progress[5], 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(engine.ActiveSceneName(), "Empty");
  op->allowSceneActivation = true;
  // A single frame after permission is enough to activate the scene and complete the operation.
  engine.Step(1.0 / 60);
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_EQ(engine.ActiveSceneName(), "Game");
  EXPECT_EQ(engine.LoadSceneAsync("Nowhere"), nullptr);
}

}  // namespace
