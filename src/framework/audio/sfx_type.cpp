/*
 * Keeps one table of names per enum and converts both ways through it, so text and value cannot
 * drift apart.
 */
#include "framework/audio/sfx_type.h"

#include <array>
#include <utility>

#include "platform/core/enum_names.h"

namespace basalt {
namespace {

// Rows stand in value order, which AllSfxTypes() passes on. A new kind needs its row and a larger
// size; a size without a row would add a second GiveCustomer with an empty name.
constexpr std::array<std::pair<SfxType, std::string_view>, 8> kTypeNames{{
    {SfxType::GiveCustomer, "GiveCustomer"},
    {SfxType::TakeCustomer, "TakeCustomer"},
    {SfxType::OpenUpgradePanel, "OpenUpgradePanel"},
    {SfxType::BuyObject, "BuyObject"},
    {SfxType::TakeMoney, "TakeMoney"},
    {SfxType::Footstep, "Footstep"},
    {SfxType::GiveMoney, "GiveMoney"},
    {SfxType::BuildAttraction, "BuildAttraction"},
}};
// Derived at compile time, so its count and order follow the table.
constexpr std::array<SfxType, kTypeNames.size()> kTypes = [] {
  std::array<SfxType, kTypeNames.size()> types{};
  for (size_t i = 0; i < types.size(); ++i) types[i] = kTypeNames[i].first;
  return types;
}();
constexpr std::array<std::pair<SfxGroup, std::string_view>, 2> kGroupNames{{
    {SfxGroup::Default, "Default"},
    {SfxGroup::Music, "Music"},
}};

}  // namespace

std::span<const SfxType> AllSfxTypes() {
  return kTypes;
}

std::string_view ToString(SfxType type) {
  return ph::EnumName(kTypeNames, type);
}

std::optional<SfxType> SfxTypeFromName(std::string_view name) {
  return ph::EnumFromName(kTypeNames, name);
}

std::string_view ToString(SfxGroup group) {
  return ph::EnumName(kGroupNames, group);
}

std::optional<SfxGroup> SfxGroupFromName(std::string_view name) {
  return ph::EnumFromName(kGroupNames, name);
}

}  // namespace basalt
