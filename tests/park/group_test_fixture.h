#pragma once
// The crowd's and the stack's world: the hub with the real HUD (so the groups get real
// counter views), real physics and tweens, a player and visitors from the visitor template.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/visitor_template.h"
#include "hub_test_fixture.h"
#include "park/customer.h"
#include "park/level_manager.h"
#include "platform/core/node.h"
#include "platform/ui/text.h"
#include "ui/counter_view.h"
#include "ui/hud_builder.h"
#include "ui/ui_manager.h"

namespace park::test {

class GroupTestFixture : public HubTestFixture {
 protected:
  void SetUp() override {
    HubTestFixture::SetUp();
    hub = &StartPark();
    hub->SetUI(ph::Ref<ui::UIManager>(ui::BuildHud(*engine).ui));
    playerNode = &engine->CreateNode("Player");
  }

  Customer& MakeVisitor(const glm::vec3& at = {4, 0, 4}) {
    ph::Node& node = engine->Instantiate(
        ph::Template{"Visitor" + std::to_string(++visitors), app::BuildVisitor}, at);
    return *node.GetComponent<Customer>();
  }
  std::vector<Customer*> MakeVisitors(int n) {
    std::vector<Customer*> out;
    for (int i = 0; i < n; ++i) out.push_back(&MakeVisitor({4.0f + static_cast<float>(i), 0, 4}));
    return out;
  }
  // Points below the player, from a local position stepping by `step`.
  std::vector<ph::Ref<ph::Node>> MakePoints(const std::string& name, int n, const glm::vec3& first,
                                            const glm::vec3& step) {
    std::vector<ph::Ref<ph::Node>> points;
    for (int i = 0; i < n; ++i) {
      ph::Node& pt = playerNode->CreateChild(name + std::to_string(i));
      pt.SetLocalPosition(first + step * static_cast<float>(i));
      points.emplace_back(pt);
    }
    return points;
  }

  // The UI's label behind what the park knows of it.
  static ui::CounterView* View(ICounterView* view) { return dynamic_cast<ui::CounterView*>(view); }
  static std::string Text(ICounterView* label) {
    const ui::CounterView* view = View(label);
    return view && view->CountDisplay() ? view->CountDisplay()->GetText() : "<no counter>";
  }

  LevelManager* hub = nullptr;
  ph::Node* playerNode = nullptr;
  int visitors = 0;
};

}  // namespace park::test
