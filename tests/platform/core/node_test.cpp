/*
 * Checks the transforms, hierarchy, activation and component lookup of scene nodes, each test on
 * an engine of its own that creates the nodes. Hand-worked poses fix the axis conventions. Two
 * further tests compare world matrices bit for bit with products built from the local parts, one
 * on chosen poses and one on a long random mix of moves, reparenting and reads, where cached
 * results could go stale.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>
#include <vector>

#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace {

// The tolerance is absolute and applies to each component, so large coordinates get no extra
// slack.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(NodeTest, LeftHandedYUpConvention) {
  ph::Engine engine;
  ph::Node& n = engine.CreateNode("n");
  ExpectNear(n.Forward(), {0, 0, 1});
  n.SetEulerAngles({0, 90, 0});
  ExpectNear(n.Forward(), {1, 0, 0});  // turning right by 90 degrees looks along +x
  ExpectNear(n.Right(), {0, 0, -1});
  n.SetEulerAngles({90, 0, 0});
  ExpectNear(n.Forward(), {0, -1, 0});  // pitching down by 90 degrees looks at the ground
}

TEST(NodeTest, EulerRoundTripInZxyOrder) {
  for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(350, 180, 5), glm::vec3(0, 270, 0),
                      glm::vec3(45, 0, 300)}) {
    glm::quat q = ph::EulerToQuat(e);
    glm::quat back = ph::EulerToQuat(ph::QuatToEuler(q));
    // A quaternion and its negative are the same rotation, so the dot product may come back as 1
    // or -1; the absolute value accepts both.
    EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f) << e.x << " " << e.y << " " << e.z;
  }
  ExpectNear(ph::QuatToEuler(ph::EulerToQuat({10, 20, 30})), {10, 20, 30}, 1e-3f);
  // Angles come back in the positive turn: -90 is read as 270.
  ExpectNear(ph::QuatToEuler(ph::EulerToQuat({0, -90, 0})), {0, 270, 0}, 1e-3f);
}

TEST(NodeTest, WorldTransformsFollowParentsAndReparentingKeepsWorldPose) {
  ph::Engine engine;
  ph::Node& parent = engine.CreateNode("parent");
  ph::Node& child = parent.CreateChild("child");
  parent.SetPosition({10, 0, 0});
  parent.SetEulerAngles({0, 90, 0});
  parent.SetLocalScale(glm::vec3(2));
  child.SetLocalPosition({0, 0, 1});
  // The child's (0, 0, 1) is doubled by the parent's scale, turned from +z to +x by the 90 degree
  // yaw, then moved by 10: 10 + 2 = 12.
  ExpectNear(child.Position(), {12, 0, 0});
  ExpectNear(child.Forward(), {1, 0, 0});
  parent.SetPosition({0, 0, 0});  // cached world matrix must follow
  ExpectNear(child.Position(), {2, 0, 0});

  // Without a second argument the world pose is kept, so the parent's scale of 2 has to move into
  // the child's own local values.
  child.SetParent(nullptr);
  ExpectNear(child.Position(), {2, 0, 0});
  ExpectNear(child.LossyScale(), {2, 2, 2});
  EXPECT_EQ(engine.ActiveScene().Roots().size(), 2u);
  // With false the local values are kept instead: the local position stays (2, 0, 0) while the
  // world position changes.
  child.SetParent(&parent, false);
  ExpectNear(child.LocalPosition(), {2, 0, 0});
  ExpectNear(parent.InverseTransformPoint(parent.TransformPoint({1, 2, 3})), {1, 2, 3});
}

// Replays compare saves, so the world matrix must keep the very numbers of translate * rotate
// * scale under a parent, to the last bit, however it is worked out.
TEST(NodeTest, WorldMatrixIsExactlyTheProductOfItsParts) {
  ph::Engine engine;
  ph::Node& parent = engine.CreateNode("parent");
  ph::Node& child = parent.CreateChild("child");
  // The reference product: scale acts first, then rotation, then translation.
  const auto local = [](const ph::Node& n) {
    return glm::translate(glm::mat4(1.0f), n.LocalPosition()) * glm::mat4_cast(n.LocalRotation()) *
           glm::scale(glm::mat4(1.0f), n.LocalScale());
  };
  struct Pose {
    glm::vec3 position, degrees, scale;
  };
  for (auto [p, c] : {std::pair{Pose{{10, 0.3f, -7}, {0, 90, 0}, glm::vec3(2)},
                                Pose{{0, 0, 1}, {0, 0, 0}, glm::vec3(1)}},
                      std::pair{Pose{{-3.7f, 1.1f, 0.05f}, {13, 251, 77}, {1.3f, 0.7f, 1.3f}},
                                Pose{{0.12f, -0.91f, 0.033f}, {-41, 8.5f, 190}, {1, 0.7f, 1}}},
                      std::pair{Pose{{1e4f, -2e3f, 7.77f}, {359, 1, 181}, {-1, 1, 1}},
                                Pose{{-0.5f, 0.25f, 3}, {90, 90, 90}, {0.01f, 3, 1}}}}) {
    parent.SetLocalPosition(p.position);
    parent.SetLocalEulerAngles(p.degrees);
    parent.SetLocalScale(p.scale);
    child.SetLocalPosition(c.position);
    child.SetLocalEulerAngles(c.degrees);
    child.SetLocalScale(c.scale);
    const glm::mat4 parentWorld = local(parent);
    // The grouping matters. Float products are not associative, so multiplying the same six
    // factors in another grouping could differ in the last bits.
    const glm::mat4 childWorld = parentWorld * local(child);
    for (int col = 0; col < 4; ++col)
      for (int row = 0; row < 4; ++row) {
        // EXPECT_EQ is deliberate here; a tolerance would let through the small differences this
        // test exists to catch.
        EXPECT_EQ(parent.LocalToWorld()[col][row], parentWorld[col][row]) << col << row;
        EXPECT_EQ(child.LocalToWorld()[col][row], childWorld[col][row]) << col << row;
      }
  }
}

// World matrices are worked out when read and kept while nothing above has moved: whatever
// the order of moves, reads and reparenting, a read gives the matrix worked out afresh from
// the chain of local transforms, and the transform version changes exactly when something on
// that chain was touched since it was last read.
TEST(NodeTest, CachedWorldMatricesAndVersionsFollowAnyOrderOfMovesReadsAndReparenting) {
  ph::Engine engine;
  std::vector<ph::Node*> nodes{&engine.CreateNode("root0"), &engine.CreateNode("root1")};
  // Builds a forest of 12 nodes: i = 0 and 1 hang under nodes[0], 2 and 3 under nodes[1], 4 and 5
  // under nodes[2], up to 9 under nodes[4].
  for (int i = 0; i < 10; ++i)
    nodes.push_back(&nodes[static_cast<size_t>(i / 2)]->CreateChild("n"));
  std::map<const ph::Node*, int> touches;
  const auto fresh = [](const ph::Node& n) {
    glm::mat4 m(1.0f);
    std::vector<const ph::Node*> chain;
    // Inserting at the front puts the root first, so the product below runs from the root down to
    // the node.
    for (const ph::Node* a = &n; a; a = a->Parent()) chain.insert(chain.begin(), a);
    for (const ph::Node* a : chain)
      m = m * (glm::translate(glm::mat4(1.0f), a->LocalPosition()) *
               glm::mat4_cast(a->LocalRotation()) * glm::scale(glm::mat4(1.0f), a->LocalScale()));
    return m;
  };
  // Pairs each node on the way up with its touch count. A move of any ancestor changes the list,
  // and so does a different set of ancestors.
  const auto chainTouches = [&](const ph::Node& n) {
    std::vector<std::pair<const ph::Node*, int>> sig;
    for (const ph::Node* a = &n; a; a = a->Parent()) sig.emplace_back(a, touches[a]);
    return sig;
  };
  struct Seen {
    uint64_t version;
    std::vector<std::pair<const ph::Node*, int>> chain;
  };
  // Holds the state at the last read of each node, not at the last change; several touches between
  // two reads count as one difference.
  std::map<const ph::Node*, Seen> seen;

  std::mt19937 rng(11);
  const auto uniform = [&](float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(rng);
  };
  const auto pick = [&] {
    return nodes[std::uniform_int_distribution<size_t>(0, nodes.size() - 1)(rng)];
  };
  for (int step = 0; step < 3000; ++step) {
    ph::Node& n = *pick();
    // Of ten values, four move the node, one reparents it and five read it, so reads fall between
    // changes as well as after runs of them.
    const int op = std::uniform_int_distribution<int>(0, 9)(rng);
    if (op < 4) {
      const glm::vec3 v(uniform(-3, 3), uniform(-3, 3), uniform(-3, 3));
      if (op == 0) n.SetLocalPosition(v);
      if (op == 1) n.SetLocalEulerAngles(v * 60.0f);
      // Each factor lies between 0.25 and 1.75. A scale of zero would leave the matrix without the
      // inverse that the read branch compares.
      if (op == 2) n.SetLocalScale(glm::abs(v) * 0.5f + 0.25f);
      if (op == 3) n.SetPosition(v);
      ++touches[&n];
    } else if (op == 4) {
      ph::Node* parent = pick();
      // Hanging a node under itself or under one of its descendants would close a loop, and the
      // walks up to the root would never end; such a pick makes the node a root.
      if (parent == &n || parent->IsChildOf(n)) parent = nullptr;
      // Nothing would change, so no touch may be counted.
      if (parent == n.Parent()) continue;
      // Even steps keep the world pose, odd steps the local one.
      n.SetParent(parent, step % 2 == 0);
      ++touches[&n];
    } else {
      const glm::mat4 expected = fresh(n);
      ASSERT_EQ(n.LocalToWorld(), expected) << "step " << step;
      ASSERT_EQ(n.WorldToLocal(), glm::inverse(expected)) << "step " << step;
      const Seen now{n.TransformVersion(), chainTouches(n)};
      // Compares two yes-or-no answers, so it fails both when a change leaves the version alone
      // and when the version moves without a change. A first read has nothing to compare with.
      if (auto it = seen.find(&n); it != seen.end())
        ASSERT_EQ(now.version != it->second.version, now.chain != it->second.chain)
            << "step " << step;
      seen[&n] = now;
    }
  }
}

TEST(NodeTest, ReparentingUnderAnInactiveNodeDisables) {
  // Remembers which of the two callbacks came last.
  struct Flag : ph::Component {
    bool on = false;
    void OnEnable() override { on = true; }
    void OnDisable() override { on = false; }
  };
  ph::Engine engine;
  ph::Node& off = engine.CreateNode("off");
  off.SetActive(false);
  ph::Node& n = engine.CreateNode("n");
  auto& f = n.AddComponent<Flag>();
  EXPECT_TRUE(f.on);
  n.SetParent(&off);
  EXPECT_FALSE(f.on);
  n.SetParent(nullptr);
  EXPECT_TRUE(f.on);
}

TEST(NodeTest, FindsComponentsOnNodeAndChildrenSkippingInactiveUnlessAsked) {
  struct Marker : ph::Component {};
  ph::Engine engine;
  ph::Node& root = engine.CreateNode("root");
  ph::Node& a = root.CreateChild("a");
  ph::Node& b = a.CreateChild("b");
  b.AddComponent<Marker>();
  EXPECT_EQ(root.GetComponent<Marker>(), nullptr);
  EXPECT_NE(root.GetComponentInChildren<Marker>(), nullptr);
  // The marker sits on b, which is switched off through its parent although b itself was not
  // touched.
  a.SetActive(false);
  EXPECT_EQ(root.GetComponentInChildren<Marker>(), nullptr);
  EXPECT_NE(root.GetComponentInChildren<Marker>(true), nullptr);
  // Find by name still reaches b under the inactive a.
  EXPECT_EQ(engine.ActiveScene().Find("b"), &b);
  EXPECT_EQ(b.GetComponentInParent<Marker>(), b.GetComponent<Marker>());
}

TEST(NodeTest, LookAtAndLookRotation) {
  ph::Engine engine;
  ph::Node& n = engine.CreateNode("n");
  n.SetPosition({1, 0, 1});
  n.LookAt({1, 0, -5});
  ExpectNear(n.Forward(), {0, 0, -1});
  // Straight up is the awkward direction: it is parallel to the usual up vector, whose cross
  // product with it is zero.
  ExpectNear(ph::LookRotation({0, 1, 0}) * glm::vec3(0, 0, 1), {0, 1, 0});
}

}  // namespace
