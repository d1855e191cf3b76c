/*
 * Reads the player's key bindings from a JSON file into KeyBindings and writes them back out.
 * Reading goes in two passes: the schema check drops and logs bad entries one by one, then the
 * entries that remain are turned from key names into key codes and set, one action at a time.
 * Writing builds the whole text from the live bindings and swaps it in through a temporary file.
 * Faults in reading are only logged, while a failed write is handed back to the caller.
 */
#include "app/controls_file.h"

#include <fstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "framework/json/schemas.h"
#include "platform/core/log.h"
#include "platform/input/key_bindings.h"
#include "platform/json/strict_json.h"

namespace app {

namespace {

// A few hundred bytes in practice.
constexpr size_t kMaxControlsBytes = 64u << 10;

std::string Prefix(const std::filesystem::path& file) {
  return fmt::format("Controls file '{}'", file.string());
}

std::string DefaultNames(ph::KeyAction action) {
  std::string out;
  for (int key : ph::KeyBindings::Defaults(action))
    out += (out.empty() ? "" : " / ") + ph::KeyName(key);
  return out;
}

void LogDefaultsKept(const std::filesystem::path& file, const std::string& fault,
                     ph::KeyAction action) {
  ph::log::Error(fmt::format("{}: {}; '{}' keeps its default keys ({}).", Prefix(file), fault,
                             ph::KeyActionName(action), DefaultNames(action)));
}

}  // namespace

void ReadControls(const std::filesystem::path& file, ph::KeyBindings& bindings) {
  ph::json::Fault fault;
  std::optional<rapidjson::Document> doc = ph::json::ReadFile(file, kMaxControlsBytes, fault);
  // Must come before the general fault below: a player who never changed a key has no file, and
  // that is not worth an error line.
  if (!doc && fault.what == "no such file") return;
  if (!doc) {
    const std::string why = fault.pointer.empty() ? fault.what : fault.Text();
    ph::log::Error(fmt::format("{}: {}; the default keys throughout.", Prefix(file), why));
    return;
  }
  // A bad entry costs that entry alone.
  for (const auto& dropped : basalt::LoadSchema("Controls")->CheckDropping(*doc, {"/*"})) {
    // "#" is the document itself, so no entry can be saved. Otherwise the part reads like
    // "#/moveUp", and substr(2) leaves the bare action name.
    if (dropped.part == "#") {
      ph::log::Error(
          fmt::format("{}: {}; the default keys throughout.", Prefix(file), dropped.fault.Text()));
      return;
    }
    if (dropped.unknownMember) {
      ph::log::Warning(
          fmt::format("{}: unknown action '{}' is ignored.", Prefix(file), dropped.part.substr(2)));
      continue;
    }
    if (auto action = ph::KeyActionFromName(dropped.part.substr(2)))
      LogDefaultsKept(file, dropped.fault.Text(), *action);
  }
  // Indexed: RapidJSON's member iterators compare ambiguously under C++20.
  for (rapidjson::SizeType m = 0; m < doc->MemberCount(); ++m) {
    const auto& member = *(doc->MemberBegin() + m);
    const auto action = ph::KeyActionFromName(member.name.GetString());
    if (!action) continue;  // the schema let no such member through
    std::vector<int> keys;
    bool known = true;
    // Stops at the first unknown name, so an entry logs one error at most. With ["W", "Foo"] the
    // fault is at index 1, and W is not bound either: an action takes its whole list or keeps its
    // defaults.
    for (rapidjson::SizeType i = 0; i < member.value.Size() && known; ++i) {
      const std::string name = member.value[i].GetString();
      if (auto key = ph::KeyFromName(name)) {
        keys.push_back(*key);
      } else {
        LogDefaultsKept(file,
                        fmt::format("#/{}/{}: \"{}\" is not a key name", member.name.GetString(), i,
                                    ph::json::Excerpt(name)),
                        *action);
        known = false;
      }
    }
    if (known) bindings.SetKeys(*action, std::move(keys));
  }
}

std::string ControlsJson(const ph::KeyBindings& bindings) {
  // One action a line, in the menu's order.
  std::string out = "{";
  bool first = true;
  for (ph::KeyAction action : ph::AllKeyActions()) {
    nlohmann::json names = nlohmann::json::array();
    for (int key : bindings.Keys(action)) names.push_back(ph::KeyName(key));
    // The comma goes before each entry but the first, so the last one has none after it, which
    // JSON forbids.
    out +=
        fmt::format("{}\n  \"{}\": {}", first ? "" : ",", ph::KeyActionName(action), names.dump());
    first = false;
  }
  return out + "\n}\n";
}

bool WriteControls(const std::filesystem::path& file, const ph::KeyBindings& bindings,
                   std::string& error) {
  // Beside the target, so the rename stays within one folder and the old file is untouched until
  // the new one is complete.
  std::filesystem::path part = file;
  part += ".part";
  std::ofstream out(part, std::ios::binary | std::ios::trunc);
  if (out) out << ControlsJson(bindings);
  // Closed before the check: buffered text may reach the disk only here, and a failure then still
  // shows in the stream's state.
  out.close();
  std::error_code ec;
  if (!out) {
    std::filesystem::remove(part, ec);
    error = fmt::format("{}: cannot be written", Prefix(file));
    return false;
  }
  std::filesystem::rename(part, file, ec);
  if (ec) {
    std::filesystem::remove(part, ec);
    error = fmt::format("{}: cannot be written ({})", Prefix(file), ec.message());
    return false;
  }
  return true;
}

}  // namespace app
