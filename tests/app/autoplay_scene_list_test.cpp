#include "app/autoplay_scene_list.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.h"

namespace {

struct Station : ph::Component {};
struct BigStation : Station {};
struct Unrelated : ph::Component {};

// What the bot searched the scenes for at every decision before it kept a SceneList.
std::vector<Station*> Searched(ph::Engine& engine) {
  std::vector<Station*> out;
  for (Station* s : engine.FindComponents<Station>())
    if (s->IsActiveAndEnabled()) out.push_back(s);
  return out;
}

// Whatever changes in the scene, the kept list gives what a search gives, in the same order.
TEST(SceneListTest, GivesWhatASearchOfTheScenesGivesAsTheSceneChanges) {
  ph::Engine engine;
  ph::Node& first = engine.CreateNode("first");
  first.AddComponent<Station>();
  ph::Node& second = engine.CreateNode("second");
  Station& secondStation = second.AddComponent<Station>();
  app::SceneList<Station> list(engine);
  EXPECT_EQ(list.Live().size(), 2u);

  // Attached later, under the first node: it comes before the second node's.
  first.CreateChild("annex").AddComponent<BigStation>();
  EXPECT_EQ(list.Live(), Searched(engine));
  EXPECT_EQ(list.Live().size(), 3u);

  // Switched off and on, the node or the component.
  second.SetActive(false);
  EXPECT_EQ(list.Live(), Searched(engine));
  EXPECT_EQ(list.Live().size(), 2u);
  second.SetActive(true);
  secondStation.SetEnabled(false);
  EXPECT_EQ(list.Live(), Searched(engine));
  secondStation.SetEnabled(true);
  EXPECT_EQ(list.Live().size(), 3u);

  // Components of another kind attached between the looks change nothing.
  second.AddComponent<Unrelated>();
  EXPECT_EQ(list.Live(), Searched(engine));

  // Destroyed: as the search sees it in that frame, and gone once the frame deleted it.
  engine.Destroy(secondStation);
  EXPECT_EQ(list.Live(), Searched(engine));
  engine.Step(1.0 / 60);
  EXPECT_EQ(list.Live(), Searched(engine));
  EXPECT_EQ(list.Live().size(), 2u);
}

}  // namespace
