#include "app/replay.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace app {

namespace {

using nlohmann::json;

const char* PointerName(ReplayEntry::Kind kind) {
  switch (kind) {
    case ReplayEntry::Kind::Press:
      return "press";
    case ReplayEntry::Kind::Move:
      return "move";
    case ReplayEntry::Kind::Release:
      return "release";
    case ReplayEntry::Kind::Axes:
      break;
  }
  return "";
}

// Thrown inside the parser only; ParseReplay turns it into the error text.
struct BadReplay {
  std::string what;
};

double Number(const json& object, const char* key, const std::string& where) {
  auto it = object.find(key);
  if (it == object.end()) throw BadReplay{fmt::format("{} has no '{}'", where, key)};
  if (!it->is_number() || !std::isfinite(it->get<double>()))
    throw BadReplay{fmt::format("{}: '{}' must be a number, not {}", where, key, it->dump())};
  return it->get<double>();
}

void OnlyKeys(const json& object, std::initializer_list<const char*> allowed,
              const std::string& where) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool known = false;
    for (const char* k : allowed) known = known || it.key() == k;
    // A misspelt key would otherwise be dropped without a word, and the replay steer wrong.
    if (!known) throw BadReplay{fmt::format("{}: unknown key '{}'", where, it.key())};
  }
}

ReplayEntry ParseEntry(const json& e, const std::string& where) {
  if (!e.is_object()) throw BadReplay{fmt::format("{} must be an object, not {}", where, e.dump())};
  ReplayEntry entry;
  entry.at = Number(e, "at", where);
  if (entry.at < 0) throw BadReplay{fmt::format("{}: 'at' must not be negative", where)};
  if (e.contains("pointer")) {
    OnlyKeys(e, {"at", "pointer", "x", "y"}, where);
    const json& p = e["pointer"];
    const std::string kind = p.is_string() ? p.get<std::string>() : "";
    if (kind == "press") {
      entry.kind = ReplayEntry::Kind::Press;
    } else if (kind == "move") {
      entry.kind = ReplayEntry::Kind::Move;
    } else if (kind == "release") {
      entry.kind = ReplayEntry::Kind::Release;
    } else {
      throw BadReplay{fmt::format(
          "{}: 'pointer' must be \"press\", \"move\" or \"release\", not {}", where, p.dump())};
    }
    entry.position = {static_cast<float>(Number(e, "x", where)),
                      static_cast<float>(Number(e, "y", where))};
    return entry;
  }
  OnlyKeys(e, {"at", "horizontal", "vertical"}, where);
  if (!e.contains("horizontal") && !e.contains("vertical"))
    throw BadReplay{fmt::format(
        "{} is neither axes ('horizontal' and 'vertical') nor a pointer event ('pointer')", where)};
  const double h = Number(e, "horizontal", where);
  const double v = Number(e, "vertical", where);
  if (std::abs(h) > 1 || std::abs(v) > 1)
    throw BadReplay{fmt::format("{}: axes must lie in [-1, 1], got ({}, {})", where, h, v)};
  entry.kind = ReplayEntry::Kind::Axes;
  entry.axes = {static_cast<float>(h), static_cast<float>(v)};
  return entry;
}

Replay ParseDocument(const json& doc) {
  if (!doc.is_object())
    throw BadReplay{"the top level must be an object with \"seed\" and \"input\""};
  OnlyKeys(doc, {"seed", "duration", "input"}, "the top level");
  Replay replay;
  auto seed = doc.find("seed");
  if (seed == doc.end()) throw BadReplay{"there is no \"seed\""};
  if (!seed->is_number_unsigned() || seed->get<uint64_t>() > UINT32_MAX)
    throw BadReplay{fmt::format("\"seed\" must be a whole number from 0 to {}, not {}", UINT32_MAX,
                                seed->dump())};
  replay.seed = static_cast<uint32_t>(seed->get<uint64_t>());
  if (doc.contains("duration")) {
    replay.duration = Number(doc, "duration", "the top level");
    if (*replay.duration < 0) throw BadReplay{"\"duration\" must not be negative"};
  }
  auto input = doc.find("input");
  if (input == doc.end()) throw BadReplay{"there is no \"input\" list"};
  if (!input->is_array())
    throw BadReplay{fmt::format("\"input\" must be a list, not {}", input->dump())};
  for (size_t i = 0; i < input->size(); ++i) {
    const std::string where = fmt::format("input[{}]", i);
    ReplayEntry entry = ParseEntry((*input)[i], where);
    // Played in file order against a clock that only goes forward.
    if (!replay.input.empty() && entry.at < replay.input.back().at)
      throw BadReplay{fmt::format("{}: 'at' {} comes before the previous entry's {}", where,
                                  entry.at, replay.input.back().at)};
    replay.input.push_back(entry);
  }
  return replay;
}

}  // namespace

double Replay::EndTime() const {
  if (duration) return *duration;
  return input.empty() ? 0.0 : input.back().at;
}

std::optional<Replay> ParseReplay(const std::string& text, std::string& error) {
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::parse_error& e) {
    // nlohmann's message names the byte and what it expected there.
    error = fmt::format("not valid JSON: {}", e.what());
    return std::nullopt;
  }
  try {
    return ParseDocument(doc);
  } catch (const BadReplay& e) {
    error = e.what;
  }
  return std::nullopt;
}

std::optional<Replay> ReadReplay(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = fmt::format("Replay file '{}': {}", file.string(),
                        std::filesystem::exists(file, ec) ? "not a regular file" : "no such file");
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) {
    error = fmt::format("Replay file '{}': cannot be read", file.string());
    return std::nullopt;
  }
  std::string why;
  auto replay = ParseReplay(text.str(), why);
  if (!replay) error = fmt::format("Replay file '{}': {}", file.string(), why);
  return replay;
}

std::string ToJson(const Replay& replay) {
  json input = json::array();
  for (const ReplayEntry& e : replay.input) {
    json entry;
    entry["at"] = e.at;
    if (e.kind == ReplayEntry::Kind::Axes) {
      entry["horizontal"] = e.axes.x;
      entry["vertical"] = e.axes.y;
    } else {
      entry["pointer"] = PointerName(e.kind);
      entry["x"] = e.position.x;
      entry["y"] = e.position.y;
    }
    input.push_back(std::move(entry));
  }
  json doc;
  doc["seed"] = replay.seed;
  if (replay.duration) doc["duration"] = *replay.duration;
  doc["input"] = std::move(input);
  // One entry a line: readable, and a diff of two recordings shows where they part.
  std::string out = "{\"seed\": " + doc["seed"].dump();
  if (replay.duration) out += ", \"duration\": " + doc["duration"].dump();
  out += ", \"input\": [";
  for (size_t i = 0; i < doc["input"].size(); ++i)
    out += (i ? ",\n  " : "\n  ") + doc["input"][i].dump();
  out += doc["input"].empty() ? "]}\n" : "\n]}\n";
  return out;
}

bool WriteReplay(const std::filesystem::path& file, const Replay& replay, std::string& error) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (out) out << ToJson(replay);
  out.close();
  if (!out) {
    error = fmt::format("Replay file '{}': cannot be written", file.string());
    return false;
  }
  return true;
}

}  // namespace app
