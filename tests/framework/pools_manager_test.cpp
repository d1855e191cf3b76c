/*
 * Checks how PoolsManager turns a list of templates into one pool per type, where the type is the
 * text an ITypedElement on the template reports and not the template's name. Adding the component
 * to a node builds the pools at once; after that, copies are taken by type and given back by node.
 * Bad input is logged as an error instead of stopping the build, so the fixture keeps a log
 * capture next to the engine.
 */
#include "framework/pools/pools_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace basalt {
namespace {

// Reports whatever type it was built with, and counts its awakenings so that a test can tell
// whether a copy was woken more than once.
class Typed : public ph::Component, public ITypedElement {
 public:
  explicit Typed(std::string type) : _type(std::move(type)) {}
  std::string TypeAsString() const override { return _type; }
  int awakes = 0;

 protected:
  void Awake() override { ++awakes; }

 private:
  std::string _type;
};

ph::Template TypedTemplate(std::string name, std::string type) {
  // The type is captured by value because the builder runs later, when this function's parameters
  // are gone.
  return {std::move(name), [type](ph::Node& root) { root.AddComponent<Typed>(type); }};
}

class PoolsManagerTest : public ::testing::Test {
 protected:
  ph::Engine engine;
  ph::LogCapture log;
  ph::Template spark = TypedTemplate("Spark", "Effect");
  ph::Template stream = TypedTemplate("Stream", "Audio");
  // Has no builder, so nothing puts an ITypedElement on its root and the manager finds no type.
  ph::Template plain{"Plain", nullptr};
};

TEST_F(PoolsManagerTest, BuildsOnePoolPerTemplateKeyedByType) {
  auto& manager = engine.CreateNode("Pools").AddComponent<PoolsManager>(
      std::vector<const ph::Template*>{&spark, &stream});
  EXPECT_EQ(manager.AvailableTypes(), (std::vector<std::string>{"Effect", "Audio"}));
  EXPECT_EQ(manager.GetTemplate("Audio"), &manager.FindPool("Audio")->Template());
  EXPECT_EQ(manager.GetTemplate("Audio")->name, "Stream");
  EXPECT_EQ(manager.FindPool("Effect")->GetNode().Name(), "Pool");
  // No count was passed to the manager, so each pool starts with its default of four copies. The
  // last one, number 3, is the first that Get hands out.
  EXPECT_EQ(manager.FindPool("Effect")->AllItems().size(), 4u);

  Typed* effect = manager.Get<Typed>("Effect");
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->GetNode().Name(), "Pooled_Spark_3");
  EXPECT_TRUE(manager.Return(effect->GetNode()));
  EXPECT_FALSE(manager.Return(effect->GetNode()));
  // A copy that already lies free can still be removed, which takes the pool from four copies to
  // three.
  EXPECT_TRUE(manager.Remove(effect->GetNode()));
  EXPECT_EQ(manager.FindPool("Effect")->AllItems().size(), 3u);

  EXPECT_EQ(manager.Get("Nothing"), nullptr);
  EXPECT_EQ(manager.GetTemplate("Nothing"), nullptr);
  ph::Node& untyped = engine.CreateNode("Untyped");
  EXPECT_FALSE(manager.Return(untyped));
  EXPECT_FALSE(manager.Remove(untyped));
  // Unknown types and untyped nodes are ordinary misses, answered with null or false, so none of
  // the calls above may log an error.
  for (const auto& line : log.Lines()) EXPECT_NE(line.level, ph::LogLevel::Error) << line.text;
}

TEST_F(PoolsManagerTest, ReturnAllAndRemoveAllReachEveryPool) {
  // Each pool starts with one copy, so the second Get of "Audio" makes another, and ReturnAll has
  // to bring back both.
  auto& manager = engine.CreateNode("Pools").AddComponent<PoolsManager>(
      std::vector<const ph::Template*>{&spark, &stream}, 1);
  manager.Get("Effect");
  manager.Get("Audio");
  manager.Get("Audio");
  manager.ReturnAll();
  EXPECT_TRUE(manager.FindPool("Effect")->ActiveItems().empty());
  EXPECT_TRUE(manager.FindPool("Audio")->ActiveItems().empty());
  EXPECT_EQ(manager.FindPool("Audio")->InactiveItems().size(), 2u);
  manager.RemoveAll();
  EXPECT_TRUE(manager.FindPool("Effect")->AllItems().empty());
  EXPECT_TRUE(manager.FindPool("Audio")->AllItems().empty());
}

TEST_F(PoolsManagerTest, ObjectWithChildrenRefusesToBuildPools) {
  ph::Node& node = engine.CreateNode("Pools");
  // The child must exist before the component is added, because the manager checks for children
  // while it is being added.
  node.CreateChild("Leftover");
  auto& manager = node.AddComponent<PoolsManager>(std::vector<const ph::Template*>{&spark});
  EXPECT_TRUE(
      log.Contains(ph::LogLevel::Error, "Remove all children from this game object: Pools"));
  EXPECT_FALSE(manager.Enabled());
  EXPECT_TRUE(manager.AvailableTypes().empty());
  // The refusal comes before any pool node is made, so the scene holds none.
  EXPECT_EQ(engine.ActiveScene().Find("Pool"), nullptr);
}

TEST_F(PoolsManagerTest, BadTemplatesAreLoggedAndTheRestStillPooled) {
  ph::Template sameTypeAgain = TypedTemplate("Spark2", "Effect");
  ph::Template namedLikeAType = TypedTemplate("Effect", "Other");
  // The first template claims "Effect" and the next four are each dropped with an error. The good
  // one stands last to show that a bad entry does not end the loop.
  auto& manager =
      engine.CreateNode("Pools").AddComponent<PoolsManager>(std::vector<const ph::Template*>{
          &spark, nullptr, &plain, &sameTypeAgain, &namedLikeAType, &stream});
  EXPECT_EQ(manager.AvailableTypes(), (std::vector<std::string>{"Effect", "Audio"}));
  EXPECT_EQ(manager.GetTemplate("Effect")->name, "Spark");
  EXPECT_TRUE(log.Contains(ph::LogLevel::Error, "Duplicate template for pooling: None"));
  EXPECT_TRUE(log.Contains(ph::LogLevel::Error, "No type found on template: Plain"));
  // A type that is already taken gives the same message as a missing type, so the template name at
  // its end tells the two apart.
  EXPECT_TRUE(log.Contains(ph::LogLevel::Error, "No type found on template: Spark2"));
  // A template whose name is already a pool key counts as a duplicate.
  EXPECT_TRUE(log.Contains(ph::LogLevel::Error, "Duplicate template for pooling: Effect"));
}

TEST_F(PoolsManagerTest, TypeOfAnEmptyPoolIsReadWithoutWakingACopy) {
  // With a count of zero there is no pooled copy to ask for its type, yet the pool still needs its
  // key.
  auto& manager = engine.CreateNode("Pools").AddComponent<PoolsManager>(
      std::vector<const ph::Template*>{&spark}, 0);
  EXPECT_EQ(manager.AvailableTypes(), (std::vector<std::string>{"Effect"}));
  EXPECT_TRUE(manager.FindPool("Effect")->AllItems().empty());
  engine.Step(1.0 / 60);
  // After a frame no Typed is found in the engine, so whatever served to read the type has not
  // stayed behind. The first real copy then wakes exactly once.
  EXPECT_TRUE(engine.FindComponents<Typed>(true).empty());
  EXPECT_EQ(manager.Get<Typed>("Effect")->awakes, 1);
}

}  // namespace
}  // namespace basalt
