/*
 * Turns the `sfx` JSON section into SfxSettings and back, and keeps a parsed copy per engine.
 * Current() prefers settings given to Use(); otherwise it parses the section held by
 * BasaltSettings, again when its content or the assets folder differs from the last parse. Parsing
 * checks the section without its entries first, then each entry by itself, and converts values
 * after the check, so the Read functions take shapes and names as given. Faults go to the log and
 * end in defaults or left-out entries, not in exceptions for the caller.
 */
#include "framework/audio/sfx_settings.h"

#include <map>
#include <memory>

#include <fmt/format.h>

#include "framework/basalt_settings.h"
#include "framework/json/json_values.h"
#include "framework/json/schemas.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clips/synth_clips.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/json/strict_json.h"

namespace basalt {
namespace {

using json = nlohmann::json;

constexpr std::string_view kLog = "SfxSettings: ";

using rapidjson::Value;

// Reads a value the schema checked: a plain number is the fixed value; an object spells the
// three fields out.
void ReadRandomValue(const Value& v, RandomValueMinMax& out) {
  // The number form leaves randomMinMax as it was: 0.9 gives isRandom false and value 0.9.
  if (v.IsNumber()) {
    out.isRandom = false;
    out.value = static_cast<float>(v.GetDouble());
    return;
  }
  // Fields left out keep what `out` already held, so {"isRandom": true, "randomMinMax": [0.95,
  // 1.05]} leaves `value` at its default.
  if (v.HasMember("isRandom")) out.isRandom = v["isRandom"].GetBool();
  if (v.HasMember("value")) out.value = static_cast<float>(v["value"].GetDouble());
  if (v.HasMember("randomMinMax")) {
    // Indexed without a size check: the schema has to guarantee two numbers here.
    const Value& range = v["randomMinMax"];
    out.randomMinMax = {static_cast<float>(range[0].GetDouble()),
                        static_cast<float>(range[1].GetDouble())};
  }
}

// Writes the object form even for a fixed value, which ReadRandomValue() takes as well as a plain
// number. The inner pair becomes a JSON array, not an object, because its first element is no
// string.
json WriteRandomValue(const RandomValueMinMax& v) {
  return {{"isRandom", v.isRandom},
          {"value", v.value},
          {"randomMinMax", {v.randomMinMax.first, v.randomMinMax.second}}};
}

OverrideAudioSettingsFlag ReadFlags(const Value& v) {
  // The number is taken as raw bits, so its range is the schema's business.
  if (v.IsNumber()) return static_cast<OverrideAudioSettingsFlag>(v.GetInt());
  OverrideAudioSettingsFlag flags = OverrideAudioSettingsFlag::None;
  // Names are combined with OR, so order and repeats make no difference, and an empty list gives
  // None.
  for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
    const std::string_view name = v[i].GetString();
    if (name == "Volume")
      flags = flags | OverrideAudioSettingsFlag::Volume;
    else if (name == "Mute")
      flags = flags | OverrideAudioSettingsFlag::Mute;
    else if (name == "Pause")
      flags = flags | OverrideAudioSettingsFlag::Pause;
    else if (name == "Pitch")
      flags = flags | OverrideAudioSettingsFlag::Pitch;
  }
  return flags;
}

// Writes the list form whichever form was read: a number with the Volume and Pitch bits set comes
// back as ["Volume", "Pitch"], and None as an empty list.
json WriteFlags(OverrideAudioSettingsFlag flags) {
  json out = json::array();
  for (auto [flag, name] : {std::pair{OverrideAudioSettingsFlag::Volume, "Volume"},
                            std::pair{OverrideAudioSettingsFlag::Mute, "Mute"},
                            std::pair{OverrideAudioSettingsFlag::Pause, "Pause"},
                            std::pair{OverrideAudioSettingsFlag::Pitch, "Pitch"}})
    if (HasFlag(flags, flag)) out.push_back(name);
  return out;
}

// An empty folder path means no assets folder was set, so there is no file to look for and the
// clip is synthesised straight away.
ph::AudioClip DefaultLoad(std::string_view name) {
  const auto& dir = BasaltSettings::AssetsDir();
  return dir.empty() ? ph::SynthClips::Make(name) : ph::SynthClips::Load(dir, name);
}

// Lives for one reading of the section, so that entries naming the same clip share the first
// result instead of loading it again.
class ClipCache {
 public:
  explicit ClipCache(const SfxSettings::ClipLoader& loader) : _loader(loader) {}
  ph::AudioClip Get(const std::string& name) {
    auto it = _clips.find(name);
    if (it != _clips.end()) return it->second;
    ph::AudioClip clip = _loader ? _loader(name) : DefaultLoad(name);
    // A clip that could not be made is remembered too: the loader is asked once per name, while
    // each entry naming it still gets its own warning.
    _clips.emplace(name, clip);
    return clip;
  }

 private:
  // Held by reference, so the loader has to outlive the cache; ReadSection() keeps both within one
  // call.
  const SfxSettings::ClipLoader& _loader;
  std::map<std::string, ph::AudioClip> _clips;
};

std::vector<std::string> Strings(const Value& list) {
  std::vector<std::string> out;
  for (rapidjson::SizeType i = 0; i < list.Size(); ++i) out.emplace_back(list[i].GetString());
  return out;
}

// A name that resolves to nothing still yields an entry, with a null clip. It keeps its place in
// the list, and a random pick in SfxManager::Play() can land on it.
SFXClip ReadClip(const Value& v, const std::string& path, ClipCache& clips) {
  SFXClip clip;
  // ToJson() writes a missing clip as null, so null is accepted here without a warning.
  if (v.HasMember("audioClip") && v["audioClip"].IsString()) {
    const std::string text = v["audioClip"].GetString();
    clip.audioClip = clips.Get(text);
    if (!clip.audioClip)
      ph::log::Warning(std::string(kLog) + path + "/audioClip names no clip \"" +
                       ph::json::Excerpt(text) + "\"; it plays nothing.");
  }
  if (v.HasMember("volume")) ReadRandomValue(v["volume"], clip.volume);
  if (v.HasMember("pitch")) ReadRandomValue(v["pitch"], clip.pitch);
  return clip;
}

SFXContainer ReadContainer(const Value& v, const std::string& path, ClipCache& clips) {
  SFXContainer c;
  if (v.HasMember("name")) c.name = v["name"].GetString();
  // Dereferenced unchecked: the group names the schema admits and those SfxGroupFromName() knows
  // have to agree, or this reads an empty optional.
  if (v.HasMember("sfxGroup")) c.sfxGroup = *SfxGroupFromName(v["sfxGroup"].GetString());
  if (v.HasMember("id")) c.id = v["id"].GetString();
  if (v.HasMember("loop")) c.loop = v["loop"].GetBool();
  if (v.HasMember("overrideAudioSettingsFlag"))
    c.overrideAudioSettingsFlag = ReadFlags(v["overrideAudioSettingsFlag"]);
  if (v.HasMember("volume")) ReadRandomValue(v["volume"], c.volume);
  if (v.HasMember("pitch")) ReadRandomValue(v["pitch"], c.pitch);
  if (v.HasMember("clips"))
    for (rapidjson::SizeType i = 0; i < v["clips"].Size(); ++i)
      c.clips.push_back(ReadClip(v["clips"][i], path + "/clips/" + std::to_string(i), clips));
  // The entry is kept all the same, so ToJson() writes it back. Lookups pass over it because an
  // empty optional equals no kind.
  if (!c.sfxType())
    ph::log::Warning(std::string(kLog) + path + "/name \"" + ph::json::Excerpt(c.name) +
                     "\" is not a sound-effect kind; the entry is never used.");
  return c;
}

// "#/containers/0/volume" of a one-entry check, as the place in the settings file:
// "#/sfx/containers/3/volume".
std::string InSection(const std::string& pointer, std::string_view entry = {}) {
  constexpr std::string_view kChecked = "#/containers/0";
  // With no entry given, the leading '#' alone is replaced: "#/groups" becomes "#/sfx/groups".
  if (entry.empty()) return "#/sfx" + pointer.substr(1);
  // A pointer shorter than the prefix, such as "#", points at the wrapper around the entry, so the
  // entry itself is named: with "/containers/3" the result is "#/sfx/containers/3".
  if (pointer.size() < kChecked.size()) return "#/sfx" + std::string(entry);
  return "#/sfx" + std::string(entry) + pointer.substr(kChecked.size());
}

// Logs what a check took out of the section; false when nothing of it is usable.
bool Report(const std::vector<ph::json::JsonSchema::Dropped>& dropped, std::string_view source,
            std::string_view entry, std::string_view consequence) {
  const std::string prefix =
      std::string(kLog) + (source.empty() ? std::string() : std::string(source) + ": ");
  for (const auto& d : dropped) {
    // Here the whole checked document was refused, so the remaining items are not logged and the
    // caller must give up the section.
    if (d.part == "#") {
      ph::log::Error(prefix + InSection(d.fault.pointer, entry) + ": " + d.fault.what +
                     "; no sound effects are configured.");
      return false;
    }
    if (d.unknownMember)
      ph::log::Warning(prefix + "unknown setting '" + InSection(d.part, entry) + "' is ignored.");
    else
      ph::log::Error(prefix + InSection(d.fault.pointer, entry) + ": " + d.fault.what + "; " +
                     std::string(consequence));
  }
  return true;
}

// The settings of one engine's run: a new engine reads them afresh.
struct Cache : ph::EngineSystem {
  explicit Cache(ph::Engine&) {}
  // Set by Use(); while present it wins, and `parsed` is neither read nor refreshed.
  std::unique_ptr<SfxSettings> used;
  std::unique_ptr<SfxSettings> parsed;
  // This copy and parsedDir record what `parsed` was made from. They are compared by content,
  // because the generation also moves when this section stayed the same.
  json parsedFrom;
  std::filesystem::path parsedDir;
  // The settings' generation last checked: the section is compared only when it moved on.
  uint64_t checkedGeneration = 0;
};

// A pitch of 0 or below cannot play as written (the source would never advance): the entry
// stays and plays at the lowest pitch, and the setting is named so it can be fixed.
void ReportPitchesBelowZero(const SfxSettings& s) {
  const auto check = [](const RandomValueMinMax& pitch, const std::string& where,
                        const std::string& kind) {
    // Written as a negation so that NaN is reported too; a test for `<= 0` would let it pass.
    if (!(pitch.Lowest() > 0))
      ph::log::Warning(
          fmt::format("{}{}/pitch ({}) can be {:g}, not above 0; it plays at pitch {:g}.", kLog,
                      where, kind, pitch.Lowest(), ph::AudioSource::kMinimumPitch));
  };
  for (size_t i = 0; i < s.containers.size(); ++i) {
    const SFXContainer& c = s.containers[i];
    const std::string where = fmt::format("#/sfx/containers/{}", i);
    const std::string kind = ph::json::Excerpt(c.name);
    check(c.pitch, where, kind);
    for (size_t j = 0; j < c.clips.size(); ++j)
      check(c.clips[j].pitch, fmt::format("{}/clips/{}", where, j), kind);
  }
}

// Looked up on each call rather than kept in a static, so that a later engine gets its own cache.
Cache& State() {
  return ph::Engine::Current().System<Cache>();
}

}  // namespace

std::string SFXClip::audioClipTitle() const {
  return audioClip ? audioClip.Name() : std::string("Null Clip");
}

// The kind is worked out from the entry's name at each comparison, so there is no index to keep in
// step with `containers`. The pointer is good until that vector changes.
const SFXContainer* SfxSettings::GetClip(SfxType sfxType) const {
  for (const auto& c : containers)
    if (c.sfxType() == sfxType) return &c;
  return nullptr;
}

// Repeats are not removed: a name in both lists appears twice.
std::vector<std::string> SfxSettings::GetGroups() const {
  std::vector<std::string> out = defaultGroups;
  out.insert(out.end(), groups.begin(), groups.end());
  return out;
}

std::vector<std::string> SfxSettings::GetDefaultGroups() {
  return {"Default", "Music"};
}

namespace {

SfxSettings ReadSection(const json& sfx, const SfxSettings::ClipLoader& loader,
                        std::string_view source) {
  SfxSettings s;
  // Returns before the per-kind check at the end, so settings without an `sfx` section do not log
  // a warning for each kind.
  if (sfx.is_null()) return s;
  const auto schema = LoadSchema("SfxSettings");
  ClipCache clips(loader);
  // The section without its entries first, then each entry on its own: a wrong field keeps
  // its default, a wrong entry is left out, and nothing else is lost.
  json top = sfx;
  // A `containers` that is not an array stays in `top`, where the check below can judge it like
  // the other fields.
  const bool listed = sfx.is_object() && sfx.contains("containers") && sfx["containers"].is_array();
  if (listed) top["containers"] = json::array();
  rapidjson::Document section = ToEngineValue(top);
  if (!Report(schema->CheckDropping(section, {"/*"}), source, {}, "the default is kept."))
    return SfxSettings{};
  // The check has removed faulty members from the document, so a missing member means either left
  // out or dropped, and both keep the default.
  if (section.HasMember("enabled")) s.enabled = section["enabled"].GetBool();
  // A list given here replaces the built-in groups; it does not add to them.
  if (section.HasMember("defaultGroups")) s.defaultGroups = Strings(section["defaultGroups"]);
  if (section.HasMember("groups")) s.groups = Strings(section["groups"]);
  if (listed) {
    const json& list = sfx["containers"];
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string entry = "/containers/" + std::to_string(i);
      // Wrapped as a section with one entry so that the same schema fits. Pointers therefore speak
      // of entry 0, which InSection() turns back into entry i.
      rapidjson::Document one = ToEngineValue(json{{"containers", json::array({list[i]})}});
      if (!Report(schema->CheckDropping(one, {"/containers/*"}), source, entry,
                  "that entry is left out."))
        return SfxSettings{};
      // Empty when the check took the entry out. The index still moves on, so after entry 1 is
      // dropped the next one is logged as /containers/2 although it is stored second.
      if (one["containers"].Empty()) continue;
      s.containers.push_back(ReadContainer(one["containers"][0], "#/sfx" + entry, clips));
    }
  }
  // Done after all entries are read, to catch dropped and misspelled ones too: an entry named
  // "takemoney" is reported as no kind, and TakeMoney as having no clip.
  for (SfxType type : AllSfxTypes()) {
    const SFXContainer* c = s.GetClip(type);
    if (!c || c->clips.empty())
      ph::log::Warning(std::string(kLog) + "no clip is configured for " +
                       std::string(ToString(type)) + "; it plays nothing.");
  }
  return s;
}

}  // namespace

// If anything throws partway, the half-read settings are discarded and the caller gets plain
// defaults.
SfxSettings SfxSettings::FromJson(const json& sfx, const ClipLoader& loader,
                                  std::string_view source) {
  try {
    return ReadSection(sfx, loader, source);
  } catch (const std::exception& e) {  // the JSON libraries' own checks: never an abort
    ph::log::Error(std::string(kLog) + e.what() + "; no sound effects are configured.");
    return SfxSettings{};
  }
}

// Defaults are written out as well, so the result spells out each field even when the section it
// came from did not.
json SfxSettings::ToJson() const {
  json list = json::array();
  for (const auto& c : containers) {
    json clipList = json::array();
    for (const auto& clip : c.clips) {
      clipList.push_back({{"audioClip", clip.audioClip ? json(clip.audioClip.Name()) : json()},
                          {"volume", WriteRandomValue(clip.volume)},
                          {"pitch", WriteRandomValue(clip.pitch)}});
    }
    list.push_back({{"name", c.name},
                    {"sfxGroup", std::string(ToString(c.sfxGroup))},
                    {"id", c.id},
                    {"loop", c.loop},
                    {"overrideAudioSettingsFlag", WriteFlags(c.overrideAudioSettingsFlag)},
                    {"volume", WriteRandomValue(c.volume)},
                    {"pitch", WriteRandomValue(c.pitch)},
                    {"clips", clipList}});
  }
  return {{"enabled", enabled},
          {"defaultGroups", defaultGroups},
          {"groups", groups},
          {"containers", list}};
}

const SfxSettings& SfxSettings::Current() {
  Cache& cache = State();
  if (cache.used) return *cache.used;
  const uint64_t generation = BasaltSettings::Generation();
  // The usual path: while the generation stands still, a request costs no comparison of JSON.
  if (cache.parsed && cache.checkedGeneration == generation) return *cache.parsed;
  const json& section = BasaltSettings::Instance().sfxJson;
  const auto& dir = BasaltSettings::AssetsDir();
  // The generation can move without touching this section. Then the parsed settings stay, and so
  // do references handed out earlier; a new parse ends the life of the old object.
  if (!cache.parsed || cache.parsedFrom != section || cache.parsedDir != dir) {
    // The empty loader selects DefaultLoad().
    cache.parsed =
        std::make_unique<SfxSettings>(FromJson(section, {}, BasaltSettings::AssetFile().string()));
    ReportPitchesBelowZero(*cache.parsed);
    cache.parsedFrom = section;
    cache.parsedDir = dir;
  }
  // Recorded even when nothing was parsed, so the next call takes the short path again.
  cache.checkedGeneration = generation;
  return *cache.parsed;
}

// Ends the life of settings given earlier, along with references to them. What was parsed from the
// file is kept aside.
void SfxSettings::Use(SfxSettings settings) {
  State().used = std::make_unique<SfxSettings>(std::move(settings));
}

void SfxSettings::Unload() {
  // Dropping `parsed` as well makes the next Current() parse anew, whatever parsedFrom and
  // parsedDir still hold.
  State().used.reset();
  State().parsed.reset();
}

}  // namespace basalt
