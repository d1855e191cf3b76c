/*
 * Registers the park's bus stops, ticket buildings and rides with a new FlowMeter, then attaches
 * an overlay that displays it to the HUD. Each station is described by its name, its node, the
 * queues visitors enter and leave by, and the upgrades that speed it up. The stations must already
 * exist, since the scene is searched only once, here.
 */
#include "app/flow_stations.h"

#include "park/attraction.h"
#include "park/bus_stop.h"
#include "park/customer_queue.h"
#include "park/flow_meter.h"
#include "park/ticket_windows_controller.h"
#include "platform/core/node.h"
#include "platform/core/scene.h"
#include "ui/flow_overlay.h"
#include "ui/ui_manager.h"

namespace app {

void BuildFlowOverlay(ph::Scene& scene) {
  auto& meter = scene.CreateNode("FlowMeter").AddComponent<park::FlowMeter>();
  // In the order visitors pass them. The relief of each is what lets it serve faster: more
  // buses, more windows, a shorter ride, then a longer queue (more riders a cycle).
  for (park::BusStop* stop : scene.FindComponents<park::BusStop>(true)) {
    // No entry queue: visitors first appear at the bus stop, so only the queue they leave by is
    // given.
    meter.AddStation({.name = stop->GetNode().Name(),
                      .node = ph::Ref<ph::Node>(stop->GetNode()),
                      .exit = stop->_queue,
                      .relief = {&stop->BusesUpgrade()}});
  }
  for (park::TicketWindowsController* t :
       scene.FindComponents<park::TicketWindowsController>(true)) {
    meter.AddStation({.name = t->GetNode().Name(),
                      .node = ph::Ref<ph::Node>(t->GetNode()),
                      .entry = t->_takingQueue,
                      .exit = t->_givingQueue,
                      .relief = {&t->TicketWindowsUpgrade()}});
  }
  for (park::Attraction* ride : scene.FindComponents<park::Attraction>(true)) {
    ph::Ref<park::CustomerQueue> queue(ride->Queue());
    // A ride has a single queue, which therefore stands as both entry and exit.
    meter.AddStation({.name = ride->GetNode().Name(),
                      .node = ph::Ref<ph::Node>(ride->GetNode()),
                      .entry = queue,
                      .exit = queue,
                      .relief = {&ride->DurationUpgrade(), &ride->QueueUpgrade()}});
  }
  ui::UIManager* hud = scene.FindComponent<ui::UIManager>(true);
  // Without a HUD the meter and its stations remain; only the display is left out.
  if (!hud) return;
  auto& overlay = hud->GetNode().AddComponent<ui::FlowOverlay>();
  overlay.Setup(ph::Ref<park::FlowMeter>(meter), ph::Ref<ph::Node>(hud->ViewsContainer()));
}

}  // namespace app
