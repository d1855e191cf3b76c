/*
 * Runs the pool inside a live engine: tests build a Pool from a template whose root carries a
 * Bullet, take copies with Get, and give them up with Return or Remove. Results are read from the
 * pool's lists of all, active and inactive copies, and from the calls the Bullet recorded. A copy
 * that is removed or destroyed leaves the pool's reach at once, but its node goes only when the
 * engine steps, so tests that check for a dead node call Step first.
 */
#include "framework/pools/pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/pools/poolable_element.h"
#include "platform/core/engine.h"

namespace basalt {
namespace {

// A component of the pooled object that hears the pool's calls and the engine's lifecycle.
class Bullet : public ph::Component, public IPoolControl {
 public:
  // Pool callbacks and engine hooks write to the same list, so it shows their order as well as
  // their number: "enable" comes before "activated", and "disable" before "deactivated".
  std::vector<std::string> calls;
  void CallOnActivated() override { calls.push_back("activated"); }
  void CallOnDeactivated() override { calls.push_back("deactivated"); }

 protected:
  void OnEnable() override { calls.push_back("enable"); }
  void OnDisable() override { calls.push_back("disable"); }
};

class PoolTest : public ::testing::Test {
 protected:
  ph::Engine engine;
  ph::Template bullet{"Bullet", [](ph::Node& root) { root.AddComponent<Bullet>(); }};

  // A reference to a destroyed node tests false and becomes "<gone>", so a dead entry left in a
  // pool list shows up as a readable mismatch instead of being dereferenced.
  static std::vector<std::string> Names(const std::vector<ph::Ref<ph::Node>>& list) {
    std::vector<std::string> names;
    for (const auto& r : list) names.push_back(r ? r->Name() : "<gone>");
    return names;
  }
};

TEST_F(PoolTest, InitialCopiesAreInactiveChildrenNamedInOrderAndOnDemandCopiesActive) {
  Pool& pool = Pool::Create(bullet, 3, "Pool_Bullets");
  EXPECT_EQ(pool.GetNode().Name(), "Pool_Bullets");
  EXPECT_EQ(Names(pool.AllItems()),
            (std::vector<std::string>{"Pooled_Bullet_0", "Pooled_Bullet_1", "Pooled_Bullet_2"}));
  EXPECT_EQ(pool.InactiveItems().size(), 3u);
  for (const auto& copy : pool.AllItems()) {
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(copy->Parent(), &pool.GetNode());
    ASSERT_NE(copy->GetComponent<PoolableElement>(), nullptr);
    EXPECT_EQ(copy->GetComponent<PoolableElement>()->GetPool(), &pool);
  }

  // The last free copy goes first.
  std::vector<ph::Node*> taken;
  // Three copies are free and four are asked for. The first three come off the back of the free
  // list as 2, 1, 0; the fourth call finds it empty, so the pool makes number 3.
  for (int i = 0; i < 4; ++i) taken.push_back(&pool.Get());
  EXPECT_EQ(taken[0]->Name(), "Pooled_Bullet_2");
  EXPECT_EQ(taken[1]->Name(), "Pooled_Bullet_1");
  EXPECT_EQ(taken[2]->Name(), "Pooled_Bullet_0");
  EXPECT_EQ(taken[3]->Name(), "Pooled_Bullet_3");
  for (ph::Node* n : taken) EXPECT_TRUE(n->ActiveInHierarchy());
  EXPECT_EQ(pool.AllItems().size(), 4u);
  EXPECT_EQ(pool.ActiveItems().size(), 4u);
  EXPECT_TRUE(pool.InactiveItems().empty());

  // A copy made on demand is never switched off on its way out.
  EXPECT_EQ(taken[3]->GetComponent<Bullet>()->calls,
            (std::vector<std::string>{"enable", "activated"}));
  // An initial copy is enabled when it is built and then switched off to wait, which explains the
  // extra "enable", "disable" pair in front of what Get adds.
  EXPECT_EQ(taken[0]->GetComponent<Bullet>()->calls,
            (std::vector<std::string>{"enable", "disable", "enable", "activated"}));
}

// A negative count is taken like zero: the pool is still created, only without copies, so -2
// neither fails nor wraps to a huge number.
TEST_F(PoolTest, ZeroOrNegativeInitialCountMakesNoCopies) {
  EXPECT_TRUE(Pool::Create(bullet, 0, "Pool").AllItems().empty());
  EXPECT_TRUE(Pool::Create(bullet, -2, "Pool").AllItems().empty());
}

TEST_F(PoolTest, ReturnTwiceRefusesTheSecondAndGetHandsBackTheLastReturned) {
  Pool& pool = Pool::Create(bullet, 2, "Pool");
  ph::Node& a = pool.Get();
  ph::Node& b = pool.Get();
  Bullet& bulletA = *a.GetComponent<Bullet>();
  // Drops the entries left by creation and Get, so the list below holds only what Return causes.
  bulletA.calls.clear();

  EXPECT_TRUE(pool.Return(a));
  EXPECT_FALSE(a.ActiveSelf());
  EXPECT_EQ(bulletA.calls, (std::vector<std::string>{"disable", "deactivated"}));
  // The refused Return must leave no trace: still two recorded calls and one free entry. If the
  // node were listed as free twice, two later Gets could hand the same node to two users.
  EXPECT_FALSE(pool.Return(a));
  EXPECT_EQ(bulletA.calls.size(), 2u);
  EXPECT_EQ(pool.InactiveItems().size(), 1u);

  // Since b comes back after a, it lies at the end of the free list and goes out first. Both Gets
  // are served from returned copies, so the total stays at two.
  EXPECT_TRUE(pool.Return(b));
  EXPECT_EQ(&pool.Get(), &b);
  EXPECT_EQ(&pool.Get(), &a);
  EXPECT_EQ(pool.AllItems().size(), 2u);
}

TEST_F(PoolTest, ObjectsOfAnotherPoolOrNoPoolAreRefused) {
  Pool& pool = Pool::Create(bullet, 1, "Pool");
  Pool& other = Pool::Create(bullet, 1, "Other");
  ph::Node& stranger = engine.CreateNode("Stranger");
  // Taken out of the other pool and in use, so a wrong Return or Remove here would show as a lost
  // active state or a changed count there.
  ph::Node& theirs = other.Get();
  EXPECT_FALSE(pool.Return(theirs));
  EXPECT_FALSE(pool.Remove(theirs));
  EXPECT_FALSE(pool.Return(stranger));
  EXPECT_FALSE(pool.Remove(stranger));
  EXPECT_TRUE(theirs.ActiveSelf());
  EXPECT_EQ(other.ActiveItems().size(), 1u);
}

TEST_F(PoolTest, RemoveOfCopyInUseDeactivatesRaisesEventThenDestroys) {
  Pool& pool = Pool::Create(bullet, 1, "Pool");
  ph::Node& copy = pool.Get();
  PoolableElement& element = *copy.GetComponent<PoolableElement>();
  std::vector<std::string> seen;
  // Notes the node's state at the moment the event is raised; "inactive" proves the copy was
  // switched off before its subscribers ran.
  auto sub = element.SubscribeOnDeactivated(
      [&] { seen.push_back(copy.ActiveSelf() ? "active" : "inactive"); });
  // A plain reference cannot tell whether its node still exists; this one turns false once the
  // node is destroyed.
  ph::Ref<ph::Node> ref(copy);

  EXPECT_TRUE(pool.Remove(copy));
  EXPECT_EQ(seen, (std::vector<std::string>{"inactive"}));
  EXPECT_TRUE(pool.AllItems().empty());
  EXPECT_TRUE(pool.ActiveItems().empty());
  EXPECT_TRUE(pool.InactiveItems().empty());
  // The node can still be used until the next Step, but the pool no longer knows it, so the second
  // Remove is refused.
  EXPECT_FALSE(pool.Remove(copy));
  engine.Step(1.0 / 60);
  EXPECT_FALSE(ref);
}

TEST_F(PoolTest, PoolableElementGivesItselfBackAndRaisesActivatedOnGet) {
  Pool& pool = Pool::Create(bullet, 1, "Pool");
  // Fetched from the list while the copy is still free, so that the handler is in place before the
  // first Get.
  PoolableElement& element = *pool.AllItems()[0]->GetComponent<PoolableElement>();
  int activated = 0;
  auto sub = element.SubscribeOnActivated([&] { ++activated; });

  ph::Node& copy = pool.Get();
  EXPECT_EQ(activated, 1);
  EXPECT_TRUE(element.Return());
  EXPECT_FALSE(element.Return());
  EXPECT_FALSE(copy.ActiveSelf());

  // The only copy is free again, so the typed Get returns the Bullet on that same node and the
  // counter goes from 1 to 2.
  EXPECT_EQ(pool.Get<Bullet>(), copy.GetComponent<Bullet>());
  EXPECT_EQ(activated, 2);
  ph::Ref<ph::Node> ref(copy);
  EXPECT_TRUE(element.Remove());
  engine.Step(1.0 / 60);
  EXPECT_FALSE(ref);
}

TEST_F(PoolTest, FreeCopyDestroyedFromOutsideIsNotHandedOut) {
  Pool& pool = Pool::Create(bullet, 2, "Pool");
  // The back of the free list is what the next Get would hand out, so this destroys the very copy
  // the pool is about to pick.
  ph::Node* last = pool.InactiveItems().back().Get();
  engine.Destroy(*last);
  // Still pending destruction in this frame: already not handed out.
  ph::Node& fresh = pool.Get();
  EXPECT_NE(&fresh, last);
  EXPECT_TRUE(fresh.ActiveSelf());
  engine.Step(1.0 / 60);

  // The Get above made a new copy even though Pooled_Bullet_0 was free: the new one stands second
  // in the list, and the free one is still there for the next call.
  EXPECT_EQ(Names(pool.AllItems()), (std::vector<std::string>{"Pooled_Bullet_0", fresh.Name()}));
  EXPECT_EQ(pool.Get().Name(), "Pooled_Bullet_0");
}

TEST_F(PoolTest, ACopyMadeAfterOneWasDestroyedFromOutsideTakesANameNoLivingCopyHas) {
  Pool& pool = Pool::Create(bullet, 3, "Pool");
  // A braced list is evaluated from left to right, so the names are 2 and then 1, which leaves
  // Pooled_Bullet_0 as the one free copy to destroy.
  std::vector<std::string> names{pool.Get().Name(), pool.Get().Name()};
  engine.Destroy(*pool.InactiveItems().back());
  engine.Step(1.0 / 60);
  // Two copies are alive, so a number taken from the count alone would give Pooled_Bullet_2 a
  // second time. The name has to move on to 3.
  names.push_back(pool.Get().Name());
  EXPECT_EQ(names,
            (std::vector<std::string>{"Pooled_Bullet_2", "Pooled_Bullet_1", "Pooled_Bullet_3"}));
  EXPECT_EQ(Names(pool.AllItems()),
            (std::vector<std::string>{"Pooled_Bullet_1", "Pooled_Bullet_2", "Pooled_Bullet_3"}));
}

TEST_F(PoolTest, ReturnAllAndRemoveAllWorkOnEveryCopy) {
  Pool& pool = Pool::Create(bullet, 2, "Pool");
  pool.Get();
  pool.Get();
  // One more than the initial two, so ReturnAll must also cover a copy made on demand.
  pool.Get();
  pool.ReturnAll();
  EXPECT_TRUE(pool.ActiveItems().empty());
  EXPECT_EQ(pool.InactiveItems().size(), 3u);
  for (const auto& copy : pool.AllItems()) EXPECT_FALSE(copy->ActiveSelf());

  // One copy is now in use and two are free, so RemoveAll meets both kinds.
  pool.Get();
  pool.RemoveAll();
  EXPECT_TRUE(pool.AllItems().empty());
  EXPECT_TRUE(pool.InactiveItems().empty());
  // The pool's lists are empty right after RemoveAll, while the child count is checked only after
  // the frame in which the nodes are destroyed.
  engine.Step(1.0 / 60);
  EXPECT_EQ(pool.GetNode().ChildCount(), 0u);
  // The pool keeps working after being emptied; names count the copies that exist.
  EXPECT_EQ(pool.Get().Name(), "Pooled_Bullet_0");
}

}  // namespace
}  // namespace basalt
