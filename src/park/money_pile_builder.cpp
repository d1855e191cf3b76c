/*
 * Turns a layout into scene nodes: a grid of bill boxes, a flat frame round them and a trigger box
 * as wide as the frame, then gives a MoneyKeeper on the pile node references to all of them. Heap
 * bills and the flying bill go through the same BuildBill, so they share one mesh and one set of
 * materials, made on first use and kept afterwards.
 */
#include "park/money_pile_builder.h"

#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "park/cash.h"
#include "park/separate_trigger.h"
#include "platform/core/node.h"
#include "platform/physics/box_collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_data.h"
#include "platform/render/mesh_renderer.h"

namespace park {

namespace {

constexpr glm::vec3 kBillSize{0.5f, 0.05f, 0.26f};
constexpr float kBillGap = 0.04f;

std::shared_ptr<ph::Mesh> BillMesh() {
  static const auto mesh = [] {
    // The band is 0.01 larger than the bundle in y and z, so it stands 0.005 proud on each of
    // those faces and does not flicker against them.
    ph::MeshData bill = ph::MeshData::Box(kBillSize);
    // The band around the middle of the bundle.
    bill.Append(ph::MeshData::Box({0.1f, kBillSize.y + 0.01f, kBillSize.z + 0.01f}));
    return ph::Mesh::Create(std::move(bill), "CashBill");
  }();
  return mesh;
}

// The order matters: the first material is for the bundle and the second for the band, as BillMesh
// appends them.
std::vector<std::shared_ptr<ph::Material>> BillMaterials() {
  static const std::vector<std::shared_ptr<ph::Material>> materials = {
      ph::Material::Create(glm::vec4(0.35f, 0.72f, 0.33f, 1.0f), "CashBill"),
      ph::Material::Create(glm::vec4(0.95f, 0.92f, 0.75f, 1.0f), "CashBand"),
  };
  return materials;
}

void BuildBill(ph::Node& node) {
  node.AddComponent<ph::MeshRenderer>(BillMesh(), BillMaterials());
  node.AddComponent<Cash>();
}

// Bars are centred on the halfSize lines, so the frame reaches 0.04 beyond them. The two bars
// along x are longer by one thickness, which closes the corners.
ph::MeshData BorderMesh(const glm::vec2& halfSize) {
  constexpr float kThickness = 0.08f;
  constexpr float kHeight = 0.03f;
  ph::MeshData frame;
  auto side = [&](glm::vec3 size, glm::vec3 centre) {
    frame.Append(ph::MeshData::Box(size), glm::translate(glm::mat4(1.0f), centre), false);
  };
  side({kThickness, kHeight, 2 * halfSize.y}, {-halfSize.x, kHeight / 2, 0});
  side({kThickness, kHeight, 2 * halfSize.y}, {halfSize.x, kHeight / 2, 0});
  side({2 * halfSize.x + kThickness, kHeight, kThickness}, {0, kHeight / 2, -halfSize.y});
  side({2 * halfSize.x + kThickness, kHeight, kThickness}, {0, kHeight / 2, halfSize.y});
  return frame;
}

}  // namespace

ph::Template CashBillTemplate() {
  return ph::Template{"CashBill", BuildBill};
}

MoneyKeeper& BuildMoneyPile(ph::Node& pileNode, const MoneyPileLayout& layout) {
  const float stepX = kBillSize.x + kBillGap;
  const float stepZ = kBillSize.z + kBillGap;
  // Centres the grid on the pile node. With 2 columns the step is 0.54, so the centres lie at x
  // -0.27 and 0.27; 3 rows at a step of 0.30 give z -0.30, 0 and 0.30.
  const glm::vec2 origin{-0.5f * stepX * static_cast<float>(layout.columns - 1),
                         -0.5f * stepZ * static_cast<float>(layout.rows - 1)};

  ph::Node& heap = pileNode.CreateChild("Heap");
  std::vector<ph::Ref<Cash>> bills;
  for (int layer = 0; layer < layout.layers; ++layer) {
    for (int row = 0; row < layout.rows; ++row) {
      for (int column = 0; column < layout.columns; ++column) {
        ph::Node& bill = heap.CreateChild("Bill" + std::to_string(bills.size()));
        // The half layer puts the bottom bills on the ground: centres at y 0.025, 0.075 and so on,
        // with no gap between layers.
        bill.SetLocalPosition({origin.x + stepX * static_cast<float>(column),
                               kBillSize.y * (static_cast<float>(layer) + 0.5f),
                               origin.y + stepZ * static_cast<float>(row)});
        // A slight turn per layer, so the heap reads as bundles rather than a block.
        bill.SetLocalEulerAngles({0, (layer % 2 == 0 ? 4.0f : -5.0f), 0});
        BuildBill(bill);
        bills.emplace_back(bill.GetComponent<Cash>());
      }
    }
  }

  // Half the grid plus a margin of 0.3, used for both frame and trigger. The default 2 by 3 layout
  // gives 0.84 by 0.75.
  const glm::vec2 halfSize{0.5f * stepX * static_cast<float>(layout.columns) + 0.3f,
                           0.5f * stepZ * static_cast<float>(layout.rows) + 0.3f};
  ph::Node& border = pileNode.CreateChild("Border");
  static const auto borderMaterial =
      ph::Material::Create(glm::vec4(1.0f, 0.82f, 0.2f, 1.0f), "PileBorder", ph::Shading::Unlit);
  borderMaterial->SetDecalLayer(1);  // a frame on the ground
  border.AddComponent<ph::MeshRenderer>(ph::Mesh::Create(BorderMesh(halfSize), "PileBorder"),
                                        borderMaterial);

  ph::Node& zone = pileNode.CreateChild("Trigger");
  // Half the box's height, so the trigger reaches from the ground up to 1.
  zone.SetLocalPosition({0, 0.5f, 0});
  auto& box = zone.AddComponent<ph::BoxCollider>();
  box.SetTrigger(true);
  box.SetSize({2 * halfSize.x, 1.0f, 2 * halfSize.y});
  auto& trigger = zone.AddComponent<SeparateTrigger>();

  auto& keeper = pileNode.AddComponent<MoneyKeeper>();
  keeper.SetMoneyCountForMaxVisualFill(layout.moneyCountForMaxVisualFill);
  keeper.SetCashTemplate(CashBillTemplate());
  // The keeper gets the bills in build order, a whole layer at a time: by default indices 0 to 5
  // are the bottom layer and 6 starts the next.
  keeper.SetCashModels(std::move(bills));
  keeper.SetBorder(ph::Ref<ph::Node>(border));
  keeper.SetTriggerZone(ph::Ref<SeparateTrigger>(trigger));
  return keeper;
}

}  // namespace park
