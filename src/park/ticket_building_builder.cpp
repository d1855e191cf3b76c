/*
 * Assembles the ticket building in code: a kiosk, a row of windows, two queues and an upgrade
 * station become children of one node, and a controller added to that node receives references to
 * them. The controller comes last because it can only be wired once the others exist. Materials
 * and window meshes are created on first use and shared by later calls. The kiosk's front is the
 * plane z = 0 and its body extends towards +z, so whatever stands before the counter has a
 * negative z.
 */
#include "park/ticket_building_builder.h"

#include <memory>
#include <string>

#include "park/rounded_mesh.h"
#include "park/ticket_window.h"
#include "park/ticket_windows_controller.h"
#include "park/upgrade_man.h"
#include "park/upgrade_station_builder.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/physics/box_collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_data.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/icons.h"

namespace park {

namespace {

using MaterialPtr = std::shared_ptr<ph::Material>;

// One material per role, not per piece: changing trim recolours the plinth, the window frames and
// the slats together, and awning also colours the sign board.
struct KioskLook {
  MaterialPtr wall, trim, roof, stripe, pane, shutter, awning, counter;
};

// The local static is built on the first call, so a second building reuses the same materials. The
// initialisers follow the field order of KioskLook; swapping two of them still compiles but swaps
// their colours.
const KioskLook& Look() {
  static const KioskLook look{
      ph::Material::Create({0.96f, 0.90f, 0.78f, 1}, "kiosk wall"),
      ph::Material::Create({0.55f, 0.30f, 0.20f, 1}, "kiosk trim"),
      ph::Material::Create({0.85f, 0.25f, 0.28f, 1}, "kiosk roof"),
      ph::Material::Create({0.98f, 0.98f, 0.95f, 1}, "kiosk roof stripe"),
      ph::Material::Create({1.0f, 0.92f, 0.55f, 1}, "ticket window open", ph::Shading::Unlit),
      ph::Material::Create({0.42f, 0.44f, 0.50f, 1}, "ticket window shutter"),
      ph::Material::Create({0.20f, 0.55f, 0.85f, 1}, "ticket window awning"),
      ph::Material::Create({0.62f, 0.42f, 0.25f, 1}, "ticket counter"),
  };
  return look;
}

// Takes a finished mesh, so many nodes can share one. The node is returned for further changes,
// such as the awning's tilt.
ph::Node& Piece(ph::Node& parent, const std::string& name, std::shared_ptr<ph::Mesh> mesh,
                const MaterialPtr& material, const glm::vec3& at) {
  ph::Node& n = parent.CreateChild(name);
  n.SetLocalPosition(at);
  n.AddComponent<ph::MeshRenderer>(std::move(mesh), material);
  return n;
}

// For shapes used once: each call creates a new mesh, named after the node. A repeated shape
// belongs in the overload above with a stored mesh.
ph::Node& Piece(ph::Node& parent, const std::string& name, ph::MeshData data,
                const MaterialPtr& material, const glm::vec3& at) {
  return Piece(parent, name, ph::Mesh::Create(std::move(data), name), material, at);
}

// Every window is built of the same meshes, so the windows are drawn together.
struct WindowMeshes {
  std::shared_ptr<ph::Mesh> counter, frame, pane, awning, shutter, slat;
};

const WindowMeshes& Window() {
  using ph::Mesh;
  using ph::MeshData;
  static const WindowMeshes m{
      RoundedBoxMesh("Counter", {1.8f, 0.16f, 0.5f}, 0.04f),
      Mesh::Create(MeshData::Box({1.9f, 1.5f, 0.06f}), "Frame"),
      Mesh::Create(MeshData::Box({1.6f, 1.25f, 0.08f}), "Pane"),
      Mesh::Create(MeshData::Box({2.0f, 0.08f, 0.8f}), "Awning"),
      Mesh::Create(MeshData::Box({1.6f, 1.25f, 0.1f}), "Shutter"),
      Mesh::Create(MeshData::Box({1.62f, 0.04f, 0.12f}), "Slat"),
  };
  return m;
}

void BuildKiosk(ph::Node& building, const TicketBuildingLayout& layout) {
  const KioskLook& c = Look();
  using ph::MeshData;
  // One spacing per window plus 1.2 for the ends: 3 windows at 2.6 give 2.6 * 3 + 1.2 = 9.0, so
  // the walls reach from x = -4.5 to 4.5.
  const float width = layout.windowSpacing * static_cast<float>(layout.windows) + 1.2f;
  const float height = 3.0f, d = layout.depth;
  Piece(building, "Walls", MeshData::RoundedBox({width, height, d}, 0.1f), c.wall,
        {0, height / 2, d / 2});
  Piece(building, "Plinth", MeshData::Box({width + 0.2f, 0.3f, d + 0.2f}), c.trim,
        {0, 0.15f, d / 2});
  Piece(building, "Roof", RoundedBoxMesh("Roof", {width + 0.8f, 0.35f, d + 0.8f}, 0.1f), c.roof,
        {0, height + 0.17f, d / 2});
  Piece(building, "RoofStripe", MeshData::Box({width + 0.82f, 0.12f, 0.3f}), c.stripe,
        {0, height + 0.17f, -0.25f});
  Piece(building, "SignBoard", RoundedBoxMesh("SignBoard", {width * 0.5f, 0.7f, 0.2f}, 0.08f),
        c.awning, {0, height + 0.75f, 0.2f});
  // The player cannot walk into the kiosk; visitors' walks are tweens and pass.
  ph::Node& body = building.CreateChild("Collider");
  // Same size and centre as the walls; the plinth's edge and the roof's overhang stay outside the
  // collider.
  body.SetLocalPosition({0, height / 2, d / 2});
  body.AddComponent<ph::BoxCollider>().SetSize({width, height, d});
}

// One window on the front: the counter below, then either the lit pane with its awning
// (open) or the shutter (closed). The service spot stands before the counter, facing it.
TicketWindow& BuildWindow(ph::Node& building, int index, float x, const glm::vec3& approachLocal) {
  const KioskLook& c = Look();
  using ph::MeshData;
  ph::Node& node = building.CreateChild("TicketWindow" + std::to_string(index));
  node.SetLocalPosition({x, 0, 0});
  const WindowMeshes& m = Window();
  Piece(node, "Counter", m.counter, c.counter, {0, 1.05f, -0.2f});
  // The layers are stepped so that no two front faces share a plane and flicker: the frame ends at
  // -0.02 - 0.03 = -0.05, the pane at -0.09, the shutter at -0.11 and its slats at -0.13.
  Piece(node, "Frame", m.frame, c.trim, {0, 1.85f, -0.02f});

  ph::Node& open = node.CreateChild("Open");
  Piece(open, "Pane", m.pane, c.pane, {0, 1.85f, -0.05f});
  ph::Node& awning = Piece(open, "Awning", m.awning, c.awning, {0, 2.75f, -0.35f});
  awning.SetLocalEulerAngles({-18, 0, 0});
  ph::Node& closed = node.CreateChild("Closed");
  Piece(closed, "Shutter", m.shutter, c.shutter, {0, 1.85f, -0.06f});
  for (float y : {1.45f, 1.75f, 2.05f, 2.35f})
    Piece(closed, "Slat", m.slat, c.trim, {0, y, -0.07f});

  ph::Node& approach = node.CreateChild("Approach");
  // The approach point is given in the building's space but hangs under the window node, which is
  // shifted by x and not turned, so x is taken off again. With the defaults, (-4.2, 0, -1.8)
  // becomes (-1.6, 0, -1.8) under the window at x = -2.6, and all windows share one approach
  // point.
  approach.SetLocalPosition(approachLocal - glm::vec3(x, 0, 0));
  ph::Node& spot = node.CreateChild("ServiceSpot");
  // The counter's front edge is at -0.2 - 0.25 = -0.45, which leaves 0.4 between it and the
  // visitor.
  spot.SetLocalPosition({0, 0, -0.85f});

  auto& window = node.AddComponent<TicketWindow>();
  // The order matters: the visitor walks the points from first to last and takes the facing from
  // the last one.
  window._entryPoints = {ph::Ref<ph::Node>(approach), ph::Ref<ph::Node>(spot)};
  window._whenEnabledObj = {ph::Ref<ph::Node>(open)};
  window._whenDisabledObj = {ph::Ref<ph::Node>(closed)};
  // Must follow the two lists, since Disable only switches the nodes in them. The window stays
  // shuttered until the controller enables it.
  window.Disable();
  return window;
}

CustomerQueue& BuildQueue(ph::Node& building, const std::string& name, const glm::vec3& at,
                          QueueLayout layout, CustomerQueue::InteractType type) {
  ph::Node& node = building.CreateChild(name);
  node.SetLocalPosition(at);
  // The row runs away from the building and its visitors face it.
  node.SetLocalEulerAngles({0, 180, 0});
  layout.interactType = type;
  return BuildCustomerQueue(node, layout);
}

}  // namespace

TicketWindowsController& BuildTicketBuilding(ph::Node& buildingNode,
                                             const TicketBuildingLayout& layout) {
  ph::Engine::BuildBatch batch(buildingNode.GetEngine());
  BuildKiosk(buildingNode, layout);
  const std::string& name = buildingNode.Name();
  CustomerQueue& taking =
      BuildQueue(buildingNode, name + "TakingQueue", layout.takingQueueOffset, layout.takingQueue,
                 CustomerQueue::InteractType::FromCrowdTaking);
  CustomerQueue& giving =
      BuildQueue(buildingNode, name + "GivingQueue", layout.givingQueueOffset, layout.givingQueue,
                 CustomerQueue::InteractType::ToInventoryGiving);

  std::vector<ph::Ref<TicketWindow>> windows;
  // Centres the row on x = 0: 3 windows give -2.6 * 2 / 2 = -2.6, so they stand at -2.6, 0 and
  // 2.6.
  const float first = -layout.windowSpacing * static_cast<float>(layout.windows - 1) / 2;
  // Visitors leave the taking queue at its head, beside the kiosk's corner.
  const glm::vec3 approach = layout.takingQueueOffset + glm::vec3(1.4f, 0, 0.4f);
  for (int i = 0; i < layout.windows; ++i)
    windows.emplace_back(BuildWindow(
        buildingNode, i, first + layout.windowSpacing * static_cast<float>(i), approach));

  ph::Node& stationNode = buildingNode.CreateChild(name + "Upgrades");
  stationNode.SetLocalPosition(layout.stationOffset);
  UpgradeMan& station = BuildUpgradeStation(stationNode);

  auto& controller = buildingNode.AddComponent<TicketWindowsController>();
  controller._ticketWindows = std::move(windows);
  controller._interactDuration = layout.interactDuration;
  controller._takingQueue = ph::Ref<CustomerQueue>(taking);
  controller._givingQueue = ph::Ref<CustomerQueue>(giving);
  controller._upgradeMan = ph::Ref<UpgradeMan>(station);
  controller.QueueUpgrade().Name = "BIGGER QUEUES";
  controller.QueueUpgrade().Description = "Both lines grow";
  controller.QueueUpgrade().Icon = ph::ui::Icons::Get("queue");
  controller.TicketWindowsUpgrade().Name = "NEW WINDOW";
  controller.TicketWindowsUpgrade().Description = "Another window opens";
  controller.TicketWindowsUpgrade().Icon = ph::ui::Icons::Get("ticket");
  // Added only after the controller's fields are filled: its Awake reads the queues, the windows
  // and the upgrade man, and would pass over any that were still null.
  batch.Add(buildingNode);
  return controller;
}

}  // namespace park
