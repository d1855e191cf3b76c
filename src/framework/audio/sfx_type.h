#pragma once
// The kinds of sound effect the game asks for, and the group each configured kind plays in.
// Both are addressed by their enumerator names as text: a kind's configuration entry is keyed
// by its name, a group is found by the name of its SfxGroup.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace basalt {

enum class SfxType : int32_t {
  GiveCustomer = 0,
  TakeCustomer = 1,
  OpenUpgradePanel = 2,
  BuyObject = 3,
  TakeMoney = 4,
  Footstep = 5,
  GiveMoney = 6,
  BuildAttraction = 7,
};

enum class SfxGroup : int32_t {
  Default = 0,
  Music = 1,
};

// Every kind, in value order.
std::span<const SfxType> AllSfxTypes();
std::string_view ToString(SfxType type);
// The kind whose enumerator name is exactly `name` (case matters), or none.
std::optional<SfxType> SfxTypeFromName(std::string_view name);

std::string_view ToString(SfxGroup group);
std::optional<SfxGroup> SfxGroupFromName(std::string_view name);

}  // namespace basalt
