#include "framework/audio/sfx_type.h"

#include <array>

namespace basalt {
namespace {

constexpr std::array<SfxType, 8> kTypes = {
    SfxType::GiveCustomer, SfxType::TakeCustomer,    SfxType::OpenUpgradePanel,
    SfxType::BuyObject,    SfxType::TakeMoney,       SfxType::Footstep,
    SfxType::GiveMoney,    SfxType::BuildAttraction,
};
constexpr std::array<std::string_view, 8> kTypeNames = {
    "GiveCustomer", "TakeCustomer", "OpenUpgradePanel", "BuyObject",
    "TakeMoney",    "Footstep",     "GiveMoney",        "BuildAttraction",
};
constexpr std::array<std::string_view, 2> kGroupNames = {"Default", "Music"};

}  // namespace

std::span<const SfxType> AllSfxTypes() {
  return kTypes;
}

std::string_view ToString(SfxType type) {
  const auto index = static_cast<size_t>(type);
  return index < kTypeNames.size() ? kTypeNames[index] : std::string_view();
}

std::optional<SfxType> SfxTypeFromName(std::string_view name) {
  for (size_t i = 0; i < kTypeNames.size(); ++i)
    if (kTypeNames[i] == name) return kTypes[i];
  return std::nullopt;
}

std::string_view ToString(SfxGroup group) {
  const auto index = static_cast<size_t>(group);
  return index < kGroupNames.size() ? kGroupNames[index] : std::string_view();
}

std::optional<SfxGroup> SfxGroupFromName(std::string_view name) {
  for (size_t i = 0; i < kGroupNames.size(); ++i)
    if (kGroupNames[i] == name) return static_cast<SfxGroup>(i);
  return std::nullopt;
}

}  // namespace basalt
