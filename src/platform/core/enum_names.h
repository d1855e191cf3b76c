#pragma once
// Enumerations that are read and written as text (sound kinds, keys, eases, scenes, haptic
// kinds) keep one table of value and name each; these two look-ups serve every such table.
//
//   constexpr std::array<std::pair<Ease, std::string_view>, 2> kNames{{
//       {Ease::Linear, "Linear"}, {Ease::OutQuad, "OutQuad"}}};
//   EnumName(kNames, Ease::OutQuad) == "OutQuad";  EnumFromName(kNames, "Linear") == Ease::Linear

#include <optional>
#include <string_view>

namespace ph {

// The name of `value` in `table`, or `fallback` for a value the table does not list.
template <class Table, class Enum>
constexpr std::string_view EnumName(const Table& table, Enum value,
                                    std::string_view fallback = {}) {
  for (const auto& [v, name] : table)
    if (v == value) return name;
  return fallback;
}

// The value whose name is exactly `name` (case matters), or none.
template <class Table>
constexpr auto EnumFromName(const Table& table, std::string_view name)
    -> std::optional<typename Table::value_type::first_type> {
  for (const auto& [value, n] : table)
    if (n == name) return value;
  return std::nullopt;
}

}  // namespace ph
