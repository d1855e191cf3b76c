/*
 * Builds the tutorial's scene objects and wires them, with parts of the park built earlier, into
 * one park::Tutorial component. BuildTutorial has to run after the bus stop, ticket windows and
 * rides are made, because it reads their pointers, queues and upgrade stations from `parts`. It
 * creates the component first, then the helpers for the borders and the pointer write their
 * results straight into its fields. The two buying zones it makes go both to the tutorial and back
 * into `parts`. A missing stop, ticket building or ride leaves the matching fields as they were.
 */
#include "app/tutorial_level.h"

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "app/level.h"

#include "park/attraction.h"
#include "park/bus_spawner.h"
#include "park/bus_stop.h"
#include "park/buying_zone.h"
#include "park/customer_queue.h"
#include "park/money_keeper.h"
#include "park/money_pile_builder.h"
#include "park/ticket_windows_controller.h"
#include "park/tutorial.h"
#include "park/upgrade_man.h"
#include "park/world_pointer.h"
#include "platform/core/node.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/shadow_effect.h"
#include "platform/ui/text.h"
#include "ui/above_target_display.h"
#include "ui/high_contrast_style.h"
#include "ui/ui_manager.h"

namespace app {

namespace {

// The tutorial's area is closed by these fences: the plaza, the bus stop, the ticket
// building and the first ride lie inside. Each fence is a straight run with posts along it.
void BuildBorders(ph::Scene& scene, const std::vector<FenceConfig>& fences,
                  park::Tutorial& tutorial) {
  // One parent node holds all the fences, so the tutorial can reach the whole border through the
  // single reference stored at the end.
  ph::Node& borders = scene.CreateNode("TutorialBorders");
  static const auto red = ph::Material::Create({0.90f, 0.25f, 0.22f, 1}, "tutorial border");
  static const auto white = ph::Material::Create({0.97f, 0.96f, 0.93f, 1}, "tutorial border post");
  for (const FenceConfig& run : fences) {
    const glm::vec3 along = run.to - run.from;
    // Only x and z count, so a height difference between the ends is ignored. A run from (0, 0, 0)
    // to (0, 0, 10) gets length 10, its centre at (0, 0.45, 5) and a turn of -90 degrees, which
    // lays local x along +z.
    const float length = glm::length(glm::vec2(along.x, along.z));
    const float halfLength = length / 2;
    const glm::vec3 size{length, 0.9f, 0.25f};
    ph::Node& fence = borders.CreateChild("TutorialFence");
    fence.SetPosition({(run.from.x + run.to.x) / 2, size.y / 2, (run.from.z + run.to.z) / 2});
    // Local x runs from `from` to `to` (a rotation of zero looks along +z).
    fence.SetLocalEulerAngles({0, glm::degrees(std::atan2(-along.z, along.x)), 0});
    // The box spans the whole run, 0.9 high and 0.25 deep, while the bar that shows is only 0.22
    // by 0.18; changing the bar leaves the collider as it is.
    fence.AddComponent<ph::BoxCollider>().SetSize(size);
    ph::Node& bar = fence.CreateChild("Bar");
    bar.SetLocalPosition({0, 0.2f, 0});
    bar.AddComponent<ph::MeshRenderer>(
        ph::Mesh::Create(ph::MeshData::RoundedBox({size.x, 0.22f, 0.18f}, 0.05f), "border_bar"),
        red);
    // Posts start at the `from` end, 2.2 apart. A run of 4.4 gets them at -2.2, 0 and 2.2, the
    // 0.01 keeping the last one despite rounding; a run of 10 gets five, the last at 3.8, which is
    // 1.2 short of the end.
    for (float x = -halfLength; x <= halfLength + 0.01f; x += 2.2f) {
      ph::Node& post = fence.CreateChild("Post");
      post.SetLocalPosition({x, 0, 0});
      post.AddComponent<ph::MeshRenderer>(
          ph::Mesh::Create(ph::MeshData::Cylinder(0.09f, size.y, 10), "border_post"), white);
    }
  }
  tutorial._borders = ph::Ref<ph::Node>(borders);
}

// A gold arrow pointing down, and its text as a label on the screen that follows it.
void BuildWorldPointer(ph::Scene& scene, ui::UIManager& ui, park::Tutorial& tutorial) {
  ph::Node& node = scene.CreateNode("WorldPointer");
  ph::Node& arrow = node.CreateChild("Arrow");
  ph::Node& cone = arrow.CreateChild("Cone");
  cone.SetLocalPosition({0, 0.45f, 0});
  cone.SetLocalEulerAngles({180, 0, 0});
  static const auto gold = ph::Material::Create({1.0f, 0.80f, 0.15f, 1}, "pointer");
  cone.AddComponent<ph::MeshRenderer>(
      ph::Mesh::Create(ph::MeshData::Cone(0.38f, 0.9f, 20), "pointer"), gold);
  auto& pointer = node.AddComponent<park::WorldPointer>();
  pointer.SetArrow(ph::Ref<ph::Node>(arrow));
  tutorial._worldPointer = ph::Ref<park::WorldPointer>(pointer);

  // The tutorial already holds the pointer here, so without a views container it keeps its arrow
  // and just has no text or label.
  if (!ui.ViewsContainer()) return;
  auto& rect = ph::ui::CreateElement(*ui.ViewsContainer(), "WorldPointerText");
  rect.SetSizeDelta({900, 80});
  ph::Node& labelNode = rect.GetNode();
  auto& text = labelNode.AddComponent<ph::ui::Text>("", 52);
  text.SetBold(true);
  labelNode.AddComponent<ph::ui::ShadowEffect>(glm::vec4(0, 0, 0, 0.6f), glm::vec2(3, -4));
  labelNode.AddComponent<ui::HighContrastStyle>();
  auto& label = labelNode.AddComponent<ui::AboveTargetDisplay>();
  label.SetOffset({0, 1.5f, 0});
  label.SetAnimationEnabled(false);
  label.Initialize(ph::Ref<ph::Node>(node), false);
  label.Show();
  pointer.SetTextDisplay(ph::Ref<ph::ui::Text>(text));
  pointer.SetTextLabel(ph::Ref<ph::Node>(labelNode));
}

park::UpgradeMan* RideStation(park::Attraction* ride) {
  return ride ? ride->GetNode().GetComponentInChildren<park::UpgradeMan>(true) : nullptr;
}

}  // namespace

void BuildTutorial(ph::Scene& scene, ui::UIManager& ui, const Level& level, TutorialParts& parts) {
  ph::Node& node = scene.CreateNode("Tutorial");
  auto& tutorial = node.AddComponent<park::Tutorial>();
  parts.tutorial = &tutorial;

  ph::Node& pileNode = scene.CreateNode(level.tutorial.pileName);
  pileNode.SetPosition(level.tutorial.pilePosition);
  tutorial._moneyKeeper = ph::Ref<park::MoneyKeeper>(park::BuildMoneyPile(pileNode));
  BuildBorders(scene, level.tutorial.borders, tutorial);
  BuildWorldPointer(scene, ui, tutorial);

  if (park::BusStop* stop = parts.busStop) {
    const ZoneConfig& zone = level.busStop.zone;
    parts.busStopZone =
        &BuildBuyingZone(scene, ui, zone.name, zone.position, zone.cost, stop->GetNode());
    tutorial._busStopBuyingZone = ph::Ref<park::BuyingZone>(parts.busStopZone);
    // Taken from the stop as it stands now, so the stop's queue has to be set before BuildTutorial
    // runs.
    tutorial._busStopCustomerQueue = stop->_queue;
  }
  if (park::TicketWindowsController* tickets = parts.ticketWindows) {
    const ZoneConfig& zone = level.ticketBuilding.zone;
    parts.ticketWindowsZone =
        &BuildBuyingZone(scene, ui, zone.name, zone.position, zone.cost, tickets->GetNode());
    tutorial._ticketWindowsControllerBuyingZone =
        ph::Ref<park::BuyingZone>(parts.ticketWindowsZone);
    tutorial._ticketWindowTakingQueue = tickets->_takingQueue;
    tutorial._ticketWindowsGivingQueue = tickets->_givingQueue;
  }
  tutorial._busSpawner = ph::Ref<park::BusSpawner>(parts.busSpawner);
  tutorial._firstAttractionBuyingZone = ph::Ref<park::BuyingZone>(parts.rides.firstZone);
  // A zone name that the rides don't have leaves the second zone's reference unset instead of
  // failing.
  if (auto next = parts.rides.zones.find(level.tutorial.nextZone); next != parts.rides.zones.end())
    tutorial._secondAttractionBuyingZone = ph::Ref<park::BuyingZone>(next->second);
  if (park::Attraction* ride = parts.rides.first) {
    tutorial._firstAttraction = ph::Ref<park::Attraction>(*ride);
    tutorial._attractionQueue = ph::Ref<park::CustomerQueue>(ride->Queue());
    tutorial._firstAttractionMoneyKeeper = ph::Ref<park::MoneyKeeper>(ride->GetMoneyKeeper());
  }
  // What the player can upgrade next, shown one after another at the end.
  for (park::UpgradeMan* station :
       {parts.busStop ? parts.busStop->_upgradeMan.Get() : nullptr,
        parts.ticketWindows ? parts.ticketWindows->_upgradeMan.Get() : nullptr,
        RideStation(parts.rides.first)}) {
    // Absent stations are skipped, so the list has no null entries: without ticket windows it
    // holds the stop's station, then the ride's.
    if (station) tutorial._upgradeMans.emplace_back(*station);
  }
}

}  // namespace app
