#pragma once
// The sound-effect library's configuration: the `sfx` section of BasaltSettings. One
// container per kind says which clips may play and with which volume, pitch, loop, group, tag
// and override flags; volume and pitch are each a clip factor times a kind factor, fixed or
// drawn at random.
//
// In the settings file (every field may be left out; the defaults are those below):
//
//   "sfx": {
//     "enabled": true,
//     "groups": [],
//     "containers": [
//       { "name": "TakeMoney", "sfxGroup": "Default", "id": "", "loop": false,
//         "overrideAudioSettingsFlag": ["Volume"],            // or a number 0..15
//         "volume": 0.9,                                       // a fixed value, or
//         "pitch": { "isRandom": true, "randomMinMax": [0.95, 1.05] },
//         "clips": [ { "audioClip": "coin_a", "volume": 1, "pitch": 1 } ] } ] }
//
// A clip is named by its file name without ".wav": <assets>/audio/<name>.wav when a sound
// designer put one there, else the game's synthesised clip of that name.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/audio/override_audio_settings_flag.h"
#include "framework/audio/random_value_min_max.h"
#include "framework/audio/sfx_type.h"
#include "platform/audio/audio_clip.h"

namespace basalt {

struct SFXClip {
  ph::AudioClip audioClip;
  RandomValueMinMaxVolume volume;
  RandomValueMinMaxPitch pitch;

  // The clip's name, or "Null Clip" when there is none.
  std::string audioClipTitle() const;
};

struct SFXContainer {
  // The name of the SfxType this entry configures, spelled exactly as the enumerator.
  std::string name;
  SfxGroup sfxGroup = SfxGroup::Default;
  // Given to the stream as its tag when not empty.
  std::string id;
  bool loop = false;
  OverrideAudioSettingsFlag overrideAudioSettingsFlag = OverrideAudioSettingsFlag::None;
  RandomValueMinMaxVolume volume;
  RandomValueMinMaxPitch pitch;
  std::vector<SFXClip> clips;

  // The kind whose name is `name`; none when it names no kind.
  std::optional<SfxType> sfxType() const { return SfxTypeFromName(name); }
};

struct SfxSettings {
  // Carried by the configuration; playback does not consult it.
  bool enabled = true;
  std::vector<std::string> defaultGroups = GetDefaultGroups();
  std::vector<std::string> groups;
  // Searched in order: the first entry of a kind is the one used.
  std::vector<SFXContainer> containers;

  // The first container configuring `sfxType`, or null.
  const SFXContainer* GetClip(SfxType sfxType) const;
  // defaultGroups followed by groups, a new list each call.
  std::vector<std::string> GetGroups() const;
  // ["Default", "Music"], a new list each call.
  static std::vector<std::string> GetDefaultGroups();

  using ClipLoader = std::function<ph::AudioClip(std::string_view name)>;
  // Reads the section, checked against assets/schemas/SfxSettings.schema.json. A wrong field
  // of a container leaves that container out, a wrong top-level field keeps its default and
  // an unknown field is ignored; each is logged with its JSON pointer in the settings file
  // (and `source`, the file's name, when given). Clip names are resolved by `loader`
  // (default: the assets folder's files, else the synthesised clips), one clip per name.
  static SfxSettings FromJson(const nlohmann::json& sfx, const ClipLoader& loader = {},
                              std::string_view source = {});
  // Clips are written by name.
  nlohmann::json ToJson() const;

  // The settings of the run: those given to Use, else BasaltSettings' `sfx` section, read
  // again only when that section (or the assets folder) has changed.
  static const SfxSettings& Current();
  // Replaces the settings of the run (tools and tests) until Unload.
  static void Use(SfxSettings settings);
  static void Unload();
};

}  // namespace basalt
