/*
 * Converts a recorded session to JSON text and back. ParseReplay and ReadReplay pass their input
 * through a schema check and then FromDocument, which tells an entry's kind by the key it carries
 * and rejects times that run backwards. ToJson goes the other way, and WriteReplay puts its text
 * in a file. SwitchKey and VolumeKey serve both directions, so those key names are spelled once.
 */
#include "app/replay.h"

#include <fstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "framework/json/schemas.h"
#include "platform/json/strict_json.h"

namespace app {

namespace {

using nlohmann::json;

// ToJson gets here only after it has ruled out the other kinds, so the empty name never reaches a
// file. The cases are spelled out without a default so that a compiler that checks enum switches
// can point here when a Kind is added.
const char* PointerName(ReplayEntry::Kind kind) {
  switch (kind) {
    case ReplayEntry::Kind::Press:
      return "press";
    case ReplayEntry::Kind::Move:
      return "move";
    case ReplayEntry::Kind::Release:
      return "release";
    case ReplayEntry::Kind::Axes:
    case ReplayEntry::Kind::Speed:
    case ReplayEntry::Kind::Pause:
    case ReplayEntry::Kind::Sound:
    case ReplayEntry::Kind::Vibration:
    case ReplayEntry::Kind::Music:
    case ReplayEntry::Kind::HighContrast:
    case ReplayEntry::Kind::FlowOverlay:
    case ReplayEntry::Kind::UiScale:
    case ReplayEntry::Kind::Upgrade:
    case ReplayEntry::Kind::MasterVolume:
    case ReplayEntry::Kind::MusicVolume:
    case ReplayEntry::Kind::EffectsVolume:
      break;
  }
  return "";
}

// The key of a switch entry's kind, or null for the other kinds.
const char* SwitchKey(ReplayEntry::Kind kind) {
  // ToJson uses the null as its test for "not a switch", while FromDocument passes in only kinds
  // from kSwitchKinds and so can use the result as a key directly.
  switch (kind) {
    case ReplayEntry::Kind::Sound:
      return "sound";
    case ReplayEntry::Kind::Vibration:
      return "vibration";
    case ReplayEntry::Kind::Music:
      return "music";
    case ReplayEntry::Kind::HighContrast:
      return "highContrast";
    case ReplayEntry::Kind::FlowOverlay:
      return "flowOverlay";
    default:
      return nullptr;
  }
}

// The key of a volume entry's kind, or null for the other kinds.
const char* VolumeKey(ReplayEntry::Kind kind) {
  switch (kind) {
    case ReplayEntry::Kind::MasterVolume:
      return "masterVolume";
    case ReplayEntry::Kind::MusicVolume:
      return "musicVolume";
    case ReplayEntry::Kind::EffectsVolume:
      return "effectsVolume";
    default:
      return nullptr;
  }
}

// FromDocument looks for just these kinds. One that VolumeKey names but this list lacks would be
// written by ToJson and then read back as an Axes entry.
constexpr ReplayEntry::Kind kVolumeKinds[] = {ReplayEntry::Kind::MasterVolume,
                                              ReplayEntry::Kind::MusicVolume,
                                              ReplayEntry::Kind::EffectsVolume};

// Has to match the cases of SwitchKey, for the same reason as the volume list.
constexpr ReplayEntry::Kind kSwitchKinds[] = {
    ReplayEntry::Kind::Sound, ReplayEntry::Kind::Vibration, ReplayEntry::Kind::Music,
    ReplayEntry::Kind::HighContrast, ReplayEntry::Kind::FlowOverlay};

// Long recordings are a few megabytes; anything far bigger is not a replay.
constexpr size_t kMaxReplayBytes = 64u << 20;

// A document that fits the replay schema; what a schema cannot say is checked here.
std::optional<Replay> FromDocument(const rapidjson::Document& doc, std::string& error) {
  // The seed, the input and each entry's time are read without a presence or type test, because
  // RapidJSON treats a wrong access as a programming error, not as a failure to report. Call this
  // only with a document that passed the schema.
  Replay replay;
  replay.seed = doc["seed"].GetUint();
  // Without the key the level stays empty, and ToJson then leaves it out again. The duration works
  // the same way.
  if (doc.HasMember("level")) replay.level = doc["level"].GetString();
  if (doc.HasMember("duration")) replay.duration = doc["duration"].GetDouble();
  const rapidjson::Value& input = doc["input"];
  for (rapidjson::SizeType i = 0; i < input.Size(); ++i) {
    const rapidjson::Value& e = input[i];
    ReplayEntry entry;
    entry.at = e["at"].GetDouble();
    if (e.HasMember("pointer")) {
      const std::string_view kind = e["pointer"].GetString();
      // Whatever is neither "press" nor "move" becomes a Release, so the schema has to limit the
      // names.
      entry.kind = kind == "press"  ? ReplayEntry::Kind::Press
                   : kind == "move" ? ReplayEntry::Kind::Move
                                    : ReplayEntry::Kind::Release;
      entry.position = {static_cast<float>(e["x"].GetDouble()),
                        static_cast<float>(e["y"].GetDouble())};
    } else if (e.HasMember("speed")) {
      entry.kind = ReplayEntry::Kind::Speed;
      entry.speed = e["speed"].GetInt();
    } else if (e.HasMember("paused")) {
      entry.kind = ReplayEntry::Kind::Pause;
      entry.paused = e["paused"].GetBool();
    } else if (e.HasMember("uiScale")) {
      entry.kind = ReplayEntry::Kind::UiScale;
      entry.percent = e["uiScale"].GetInt();
    } else if (e.HasMember("upgrade")) {
      entry.kind = ReplayEntry::Kind::Upgrade;
      entry.button = e["upgrade"].GetInt();
    } else if (e.HasMember("horizontal")) {
      // The kind is not set here because a new ReplayEntry already starts as Axes.
      entry.axes = {static_cast<float>(e["horizontal"].GetDouble()),
                    static_cast<float>(e["vertical"].GetDouble())};
    } else {
      // The key is not known yet, so each candidate is tried in turn. For {"at": 6.5,
      // "musicVolume": 0.7} this loop finds nothing and the next one sets MusicVolume and 0.7.
      for (ReplayEntry::Kind kind : kSwitchKinds) {
        if (!e.HasMember(SwitchKey(kind))) continue;
        entry.kind = kind;
        entry.on = e[SwitchKey(kind)].GetBool();
      }
      for (ReplayEntry::Kind kind : kVolumeKinds) {
        if (!e.HasMember(VolumeKey(kind))) continue;
        entry.kind = kind;
        entry.volume = static_cast<float>(e[VolumeKey(kind)].GetDouble());
      }
    }
    // Played in file order against a clock that only goes forward.
    if (!replay.input.empty() && entry.at < replay.input.back().at) {
      // Equal times are accepted and keep their file order. The index counts from zero: a second
      // entry at 1.2 after a first at 1.5 is reported under #/input/1/at.
      error = fmt::format("#/input/{}/at: {} comes before the previous entry's {}", i, entry.at,
                          replay.input.back().at);
      return std::nullopt;
    }
    replay.input.push_back(entry);
  }
  return replay;
}

// A document the schema passed, or the fault that stopped it.
std::optional<Replay> FromChecked(const std::optional<rapidjson::Document>& doc,
                                  const ph::json::Fault& fault, std::string& error) {
  return basalt::FromCheckedDocument<Replay>(doc, fault, error, FromDocument);
}

}  // namespace

double Replay::EndTime() const {
  // A duration wins even when entries come later: with 3.0 and a last entry at 8.0 this returns
  // 3.0. ReplayPlayer::Finished therefore also checks that the entries are used up.
  if (duration) return *duration;
  return input.empty() ? 0.0 : input.back().at;
}

std::optional<Replay> ParseReplay(const std::string& text, std::string& error) {
  ph::json::Fault fault;
  return FromChecked(basalt::ParseChecked(text, "Replay", fault), fault, error);
}

std::optional<Replay> ReadReplay(const std::filesystem::path& file, std::string& error) {
  ph::json::Fault fault;
  std::string why;
  auto replay =
      FromChecked(basalt::ReadCheckedFile(file, "Replay", kMaxReplayBytes, fault), fault, why);
  // The reason is collected in a string of its own so that the file name can be put in front of
  // it; on success the caller's error is left untouched.
  if (!replay) error = fmt::format("Replay file '{}': {}", file.string(), why);
  return replay;
}

std::string ToJson(const Replay& replay) {
  json input = json::array();
  for (const ReplayEntry& e : replay.input) {
    json entry;
    entry["at"] = e.at;
    if (e.kind == ReplayEntry::Kind::Axes) {
      // The float widens to a double without loss, so the cast in FromDocument gives back the same
      // value, even if the text has more digits than expected.
      entry["horizontal"] = e.axes.x;
      entry["vertical"] = e.axes.y;
    } else if (e.kind == ReplayEntry::Kind::Speed) {
      entry["speed"] = e.speed;
    } else if (e.kind == ReplayEntry::Kind::Pause) {
      entry["paused"] = e.paused;
    } else if (e.kind == ReplayEntry::Kind::UiScale) {
      entry["uiScale"] = e.percent;
    } else if (e.kind == ReplayEntry::Kind::Upgrade) {
      entry["upgrade"] = e.button;
    } else if (const char* key = SwitchKey(e.kind)) {
      entry[key] = e.on;
    } else if (const char* volumeKey = VolumeKey(e.kind)) {
      // The float's shortest text ("0.7", not 0.699999988...), which reads back to the same float.
      entry[volumeKey] = std::stod(fmt::format("{}", e.volume));
    } else {
      // Only Press, Move and Release are left at this point.
      entry["pointer"] = PointerName(e.kind);
      entry["x"] = e.position.x;
      entry["y"] = e.position.y;
    }
    input.push_back(std::move(entry));
  }
  json doc;
  doc["seed"] = replay.seed;
  if (!replay.level.empty()) doc["level"] = replay.level;
  if (replay.duration) doc["duration"] = *replay.duration;
  // The local array is empty after the move, so the lines below read the entries through doc.
  doc["input"] = std::move(input);
  // One entry a line: readable, and a diff of two recordings shows where they part.
  std::string out = "{\"seed\": " + doc["seed"].dump();
  // dump() adds the quotes and escapes what the level name contains.
  if (!replay.level.empty()) out += ", \"level\": " + doc["level"].dump();
  if (replay.duration) out += ", \"duration\": " + doc["duration"].dump();
  out += ", \"input\": [";
  for (size_t i = 0; i < doc["input"].size(); ++i)
    out += (i ? ",\n  " : "\n  ") + doc["input"][i].dump();
  // No entries give "input": []}, while otherwise the closing bracket stands on its own line after
  // the last entry.
  out += doc["input"].empty() ? "]}\n" : "\n]}\n";
  return out;
}

bool WriteReplay(const std::filesystem::path& file, const Replay& replay, std::string& error) {
  // Binary mode keeps the line ends as "\n" on every platform. An existing file is emptied at
  // once, before anything is written.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (out) out << ToJson(replay);
  // Closing flushes what is still buffered, so a full disk may show only now. The stream has to be
  // tested after this, not before.
  out.close();
  if (!out) {
    error = fmt::format("Replay file '{}': cannot be written", file.string());
    return false;
  }
  return true;
}

}  // namespace app
