#include "framework/audio/sfx_settings.h"

#include <cmath>
#include <map>
#include <memory>

#include <fmt/format.h>

#include "framework/basalt_settings.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clips/synth_clips.h"
#include "platform/core/log.h"
#include "platform/json/json_error.h"

namespace basalt {
namespace {

using json = nlohmann::json;

constexpr std::string_view kLog = "SfxSettings: ";

std::string KindOf(const json& v) {
  if (v.is_null()) return "null";
  if (v.is_boolean()) return "a bool";
  if (v.is_number()) return "a number";
  if (v.is_string()) return "a string";
  if (v.is_array()) return "a list";
  return "an object";
}

[[noreturn]] void Wrong(const std::string& path, std::string_view expected, const json& found) {
  throw ph::JsonError("'" + path + "' must be " + std::string(expected) + ", not " + KindOf(found));
}

std::string At(const std::string& path, size_t i) {
  return path + "[" + std::to_string(i) + "]";
}

// One JSON object read field by field; a field nobody asked for is reported, so that a
// misspelt setting does not silently keep its default.
class Fields {
 public:
  Fields(const json& value, std::string path) : _value(value), _path(std::move(path)) {
    if (!_value.is_object()) Wrong(_path, "an object", _value);
  }
  ~Fields() {
    if (std::uncaught_exceptions() > 0) return;
    for (const auto& [key, unused] : _value.items()) {
      bool known = false;
      for (const auto& name : _seen) known = known || name == key;
      if (!known)
        ph::log::Warning(std::string(kLog) + "unknown setting '" + Path(key) + "' is ignored.");
    }
  }
  const json* Field(std::string_view name) {
    _seen.emplace_back(name);
    auto it = _value.find(name);
    return it == _value.end() ? nullptr : &*it;
  }
  std::string Path(std::string_view name) const { return _path + "." + std::string(name); }

  void Bool(std::string_view name, bool& out) {
    if (const json* v = Field(name)) {
      if (!v->is_boolean()) Wrong(Path(name), "a bool", *v);
      out = v->get<bool>();
    }
  }
  void String(std::string_view name, std::string& out) {
    if (const json* v = Field(name)) {
      if (!v->is_string()) Wrong(Path(name), "a string", *v);
      out = v->get<std::string>();
    }
  }
  void Strings(std::string_view name, std::vector<std::string>& out) {
    if (const json* v = Field(name)) {
      if (!v->is_array()) Wrong(Path(name), "a list of strings", *v);
      std::vector<std::string> read;
      for (size_t i = 0; i < v->size(); ++i) {
        if (!(*v)[i].is_string()) Wrong(At(Path(name), i), "a string", (*v)[i]);
        read.push_back((*v)[i].get<std::string>());
      }
      out = std::move(read);
    }
  }

 private:
  const json& _value;
  std::string _path;
  std::vector<std::string> _seen;
};

float Number(const json& v, const std::string& path) {
  if (!v.is_number()) Wrong(path, "a number", v);
  const double d = v.get<double>();
  if (!std::isfinite(d)) Wrong(path, "a finite number", v);
  return static_cast<float>(d);
}

// A plain number is the fixed value; an object spells the three fields out.
void ReadRandomValue(const json& v, const std::string& path, RandomValueMinMax& out) {
  if (v.is_number()) {
    out.isRandom = false;
    out.value = Number(v, path);
    return;
  }
  Fields f(v, path);
  f.Bool("isRandom", out.isRandom);
  if (const json* value = f.Field("value")) out.value = Number(*value, f.Path("value"));
  if (const json* range = f.Field("randomMinMax")) {
    const std::string rpath = f.Path("randomMinMax");
    if (!range->is_array() || range->size() != 2) Wrong(rpath, "a list of two numbers", *range);
    out.randomMinMax = {Number((*range)[0], At(rpath, 0)), Number((*range)[1], At(rpath, 1))};
  }
}

json WriteRandomValue(const RandomValueMinMax& v) {
  return {{"isRandom", v.isRandom},
          {"value", v.value},
          {"randomMinMax", {v.randomMinMax.first, v.randomMinMax.second}}};
}

OverrideAudioSettingsFlag ReadFlags(const json& v, const std::string& path) {
  if (v.is_number_integer()) {
    const auto n = v.get<int64_t>();
    if (n < 0 || n > 15) Wrong(path, "a number from 0 to 15", v);
    return static_cast<OverrideAudioSettingsFlag>(n);
  }
  if (!v.is_array()) Wrong(path, "a list of \"Volume\", \"Mute\", \"Pause\", \"Pitch\"", v);
  OverrideAudioSettingsFlag flags = OverrideAudioSettingsFlag::None;
  for (size_t i = 0; i < v.size(); ++i) {
    const json& item = v[i];
    const std::string name = item.is_string() ? item.get<std::string>() : "";
    if (name == "Volume")
      flags = flags | OverrideAudioSettingsFlag::Volume;
    else if (name == "Mute")
      flags = flags | OverrideAudioSettingsFlag::Mute;
    else if (name == "Pause")
      flags = flags | OverrideAudioSettingsFlag::Pause;
    else if (name == "Pitch")
      flags = flags | OverrideAudioSettingsFlag::Pitch;
    else if (name != "None")
      Wrong(At(path, i), "one of \"Volume\", \"Mute\", \"Pause\", \"Pitch\"", item);
  }
  return flags;
}

json WriteFlags(OverrideAudioSettingsFlag flags) {
  json out = json::array();
  for (auto [flag, name] : {std::pair{OverrideAudioSettingsFlag::Volume, "Volume"},
                            std::pair{OverrideAudioSettingsFlag::Mute, "Mute"},
                            std::pair{OverrideAudioSettingsFlag::Pause, "Pause"},
                            std::pair{OverrideAudioSettingsFlag::Pitch, "Pitch"}})
    if (HasFlag(flags, flag)) out.push_back(name);
  return out;
}

ph::AudioClip DefaultLoad(std::string_view name) {
  const auto& dir = BasaltSettings::AssetsDir();
  return dir.empty() ? ph::SynthClips::Make(name) : ph::SynthClips::Load(dir, name);
}

class ClipCache {
 public:
  explicit ClipCache(const SfxSettings::ClipLoader& loader) : _loader(loader) {}
  ph::AudioClip Get(const std::string& name) {
    auto it = _clips.find(name);
    if (it != _clips.end()) return it->second;
    ph::AudioClip clip = _loader ? _loader(name) : DefaultLoad(name);
    _clips.emplace(name, clip);
    return clip;
  }

 private:
  const SfxSettings::ClipLoader& _loader;
  std::map<std::string, ph::AudioClip> _clips;
};

SFXClip ReadClip(const json& v, const std::string& path, ClipCache& clips) {
  SFXClip clip;
  Fields f(v, path);
  if (const json* name = f.Field("audioClip"); name && !name->is_null()) {
    if (!name->is_string()) Wrong(f.Path("audioClip"), "the name of a clip", *name);
    const std::string text = name->get<std::string>();
    clip.audioClip = clips.Get(text);
    if (!clip.audioClip)
      ph::log::Warning(std::string(kLog) + "'" + f.Path("audioClip") + "' names no clip \"" + text +
                       "\"; it plays nothing.");
  }
  if (const json* volume = f.Field("volume"))
    ReadRandomValue(*volume, f.Path("volume"), clip.volume);
  if (const json* pitch = f.Field("pitch")) ReadRandomValue(*pitch, f.Path("pitch"), clip.pitch);
  return clip;
}

SFXContainer ReadContainer(const json& v, const std::string& path, ClipCache& clips) {
  SFXContainer c;
  Fields f(v, path);
  f.String("name", c.name);
  if (const json* group = f.Field("sfxGroup")) {
    std::optional<SfxGroup> g;
    if (group->is_string()) g = SfxGroupFromName(group->get<std::string>());
    if (!g) Wrong(f.Path("sfxGroup"), "\"Default\" or \"Music\"", *group);
    c.sfxGroup = *g;
  }
  f.String("id", c.id);
  f.Bool("loop", c.loop);
  if (const json* flags = f.Field("overrideAudioSettingsFlag"))
    c.overrideAudioSettingsFlag = ReadFlags(*flags, f.Path("overrideAudioSettingsFlag"));
  if (const json* volume = f.Field("volume")) ReadRandomValue(*volume, f.Path("volume"), c.volume);
  if (const json* pitch = f.Field("pitch")) ReadRandomValue(*pitch, f.Path("pitch"), c.pitch);
  if (const json* list = f.Field("clips")) {
    if (!list->is_array()) Wrong(f.Path("clips"), "a list", *list);
    for (size_t i = 0; i < list->size(); ++i)
      c.clips.push_back(ReadClip((*list)[i], At(f.Path("clips"), i), clips));
  }
  if (!c.sfxType())
    ph::log::Warning(std::string(kLog) + "'" + f.Path("name") + "' \"" + c.name +
                     "\" is not a sound-effect kind; the entry is never used.");
  return c;
}

struct Cache {
  std::unique_ptr<SfxSettings> used;
  std::unique_ptr<SfxSettings> parsed;
  json parsedFrom;
  std::filesystem::path parsedDir;
  // The settings' generation last checked: the section is compared only when it moved on.
  uint64_t checkedGeneration = 0;
};

// A pitch of 0 or below cannot play as written (the source would never advance): the entry
// stays and plays at the lowest pitch, and the setting is named so it can be fixed.
void ReportPitchesBelowZero(const SfxSettings& s) {
  const auto check = [](const RandomValueMinMax& pitch, const std::string& where) {
    if (!(pitch.Lowest() > 0))
      ph::log::Warning(fmt::format("{}{}.pitch can be {:g}, not above 0; it plays at pitch {:g}.",
                                   kLog, where, pitch.Lowest(), ph::AudioSource::kMinimumPitch));
  };
  for (size_t i = 0; i < s.containers.size(); ++i) {
    const SFXContainer& c = s.containers[i];
    const std::string where = At("sfx.containers", i) + " (" + c.name + ")";
    check(c.pitch, where);
    for (size_t j = 0; j < c.clips.size(); ++j) check(c.clips[j].pitch, At(where + ".clips", j));
  }
}

Cache& State() {
  static Cache cache;
  return cache;
}

}  // namespace

std::string SFXClip::audioClipTitle() const {
  return audioClip ? audioClip.Name() : std::string("Null Clip");
}

const SFXContainer* SfxSettings::GetClip(SfxType sfxType) const {
  for (const auto& c : containers)
    if (c.sfxType() == sfxType) return &c;
  return nullptr;
}

std::vector<std::string> SfxSettings::GetGroups() const {
  std::vector<std::string> out = defaultGroups;
  out.insert(out.end(), groups.begin(), groups.end());
  return out;
}

std::vector<std::string> SfxSettings::GetDefaultGroups() {
  return {"Default", "Music"};
}

SfxSettings SfxSettings::FromJson(const json& sfx, const ClipLoader& loader) {
  SfxSettings s;
  if (sfx.is_null()) return s;
  const std::string path = "sfx";
  ClipCache clips(loader);
  try {
    Fields f(sfx, path);
    const auto keep = [&](auto read) {
      try {
        read(f);
      } catch (const ph::JsonError& e) {
        ph::log::Error(std::string(kLog) + e.what() + "; the default is kept.");
      }
    };
    keep([&](Fields& r) { r.Bool("enabled", s.enabled); });
    keep([&](Fields& r) { r.Strings("defaultGroups", s.defaultGroups); });
    keep([&](Fields& r) { r.Strings("groups", s.groups); });
    if (const json* list = f.Field("containers")) {
      if (!list->is_array()) Wrong(f.Path("containers"), "a list", *list);
      for (size_t i = 0; i < list->size(); ++i) {
        try {
          s.containers.push_back(ReadContainer((*list)[i], At(f.Path("containers"), i), clips));
        } catch (const ph::JsonError& e) {
          ph::log::Error(std::string(kLog) + e.what() + "; that entry is left out.");
        }
      }
    }
  } catch (const ph::JsonError& e) {
    ph::log::Error(std::string(kLog) + e.what() + "; no sound effects are configured.");
    return SfxSettings{};
  }
  for (SfxType type : AllSfxTypes()) {
    const SFXContainer* c = s.GetClip(type);
    if (!c || c->clips.empty())
      ph::log::Warning(std::string(kLog) + "no clip is configured for " +
                       std::string(ToString(type)) + "; it plays nothing.");
  }
  return s;
}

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
  if (cache.parsed && cache.checkedGeneration == generation) return *cache.parsed;
  const json& section = BasaltSettings::Instance().sfxJson;
  const auto& dir = BasaltSettings::AssetsDir();
  if (!cache.parsed || cache.parsedFrom != section || cache.parsedDir != dir) {
    cache.parsed = std::make_unique<SfxSettings>(FromJson(section));
    ReportPitchesBelowZero(*cache.parsed);
    cache.parsedFrom = section;
    cache.parsedDir = dir;
  }
  cache.checkedGeneration = generation;
  return *cache.parsed;
}

void SfxSettings::Use(SfxSettings settings) {
  State().used = std::make_unique<SfxSettings>(std::move(settings));
}

void SfxSettings::Unload() {
  State().used.reset();
  State().parsed.reset();
}

}  // namespace basalt
