#pragma once
// BasaltSettings: the framework's settings asset, one section per service. It is the data
// file <assets>/BasaltSettings.json, read once on first use of Instance() and kept for the
// run, and checked against assets/schemas/BasaltSettings.schema.json. A missing file gives the
// defaults below; so does a file that cannot be read or is not JSON. A wrong value costs only
// its section, which keeps its defaults; an unknown setting is ignored. Each is logged in one
// line naming the file and the JSON pointer of the fault.
//
// Templates (JSON client, vibration client, loading step, scene condition) are named by
// their engine template names; FindTemplate() resolves a name at the moment a service needs
// it, so the app may register its templates after the settings were read.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/data/prefs_key.h"
#include "framework/scenes/scene_name.h"

namespace ph {
class Engine;
struct Template;
}  // namespace ph

namespace basalt {

// Section `initialization`.
struct InitializationSettings {
  // Template of a node carrying a ServiceInitializer: the application's loading step run
  // during boot. Empty: none.
  std::string mainAppInitializer;

  nlohmann::json ToJson() const;
  static InitializationSettings FromJson(const nlohmann::json& value);
  friend bool operator==(const InitializationSettings&, const InitializationSettings&) = default;
};

// Section `sceneManagement`.
struct SceneManagementSettings {
  // Load the first scene in the background while the loading step runs; it takes over once
  // the step is done.
  bool preloadFirstScene = false;
  // Template of a node carrying a SceneLoadingCondition that picks the first scene instead
  // of `firstScene`. Empty: none.
  std::string firstSceneLoadCondition;
  SceneName firstScene = SceneName::Game;
  // Authoring data only: the names of the scenes.
  std::vector<std::string> sceneEnums;

  nlohmann::json ToJson() const;
  static SceneManagementSettings FromJson(const nlohmann::json& value);
  friend bool operator==(const SceneManagementSettings&, const SceneManagementSettings&) = default;
};

// Section `storage`.
struct StorageSettings {
  static constexpr size_t kPrivateKeyLength = 20;
  static constexpr size_t kSaltWordCount = 10;
  static constexpr size_t kSaltWordLength = 8;

  std::vector<PrefsKey> defaultKeys = GetDefaultKeys();
  std::vector<PrefsKey> customKeys;
  // Secrets of the integrity-guarded store: mixed into every check digest. They must stay the
  // same across installs (a value written with other ones is refused) and are never logged
  // nor written to the store. 20 letters and digits; ten words of 8 letters and digits.
  std::string privateKey = DefaultPrivateKey();
  std::array<std::string, kSaltWordCount> saltWords = DefaultSaltWords();

  // The framework's own keys, a new list each call.
  static std::vector<PrefsKey> GetDefaultKeys();
  // GetDefaultKeys() followed by customKeys.
  std::vector<PrefsKey> GetKeys() const;

  static std::string DefaultPrivateKey();
  static std::array<std::string, kSaltWordCount> DefaultSaltWords();

  nlohmann::json ToJson() const;
  static StorageSettings FromJson(const nlohmann::json& value);
  friend bool operator==(const StorageSettings&, const StorageSettings&) = default;
};

// Section `json`.
struct JsonManagerSettings {
  // Template of a node carrying a JsonClient. Empty: none.
  std::string client;

  nlohmann::json ToJson() const;
  static JsonManagerSettings FromJson(const nlohmann::json& value);
  friend bool operator==(const JsonManagerSettings&, const JsonManagerSettings&) = default;
};

// Section `vibro`.
struct VibroManagerSettings {
  // Whether a vibration client is made at all.
  bool enabled = true;
  // Template of a node carrying a VibroClient. Empty: none.
  std::string client;

  nlohmann::json ToJson() const;
  static VibroManagerSettings FromJson(const nlohmann::json& value);
  friend bool operator==(const VibroManagerSettings&, const VibroManagerSettings&) = default;
};

// Section `network`: the reachability check.
struct NetworkSettings {
  // A well-known public host that answers pings.
  std::string host = "google.com";
  // Off: no lookups and no pings at all (offline machines, tests).
  bool enabled = true;

  nlohmann::json ToJson() const;
  static NetworkSettings FromJson(const nlohmann::json& value);
  friend bool operator==(const NetworkSettings&, const NetworkSettings&) = default;
};

class BasaltSettings {
 public:
  static constexpr std::string_view Version = "2.0.0";
  // Where the asset is authored in the source tree (not read at run time).
  static constexpr std::string_view SettingsAssetPath = "assets/BasaltSettings.json";
  // The name under which the asset is loaded from the assets folder (plus ".json").
  static constexpr std::string_view ResourcesPath = "BasaltSettings";

  InitializationSettings initialization;
  VibroManagerSettings vibro;
  JsonManagerSettings json;
  StorageSettings storage;
  SceneManagementSettings sceneManagement;
  NetworkSettings network;
  // The raw `sfx` section, read by the sound-effect library; null when the file has none.
  nlohmann::json sfxJson;

  // Loaded on first use from AssetFile() and kept until SetAssetsDir, Use or Unload.
  static const BasaltSettings& Instance();
  // The folder the asset is read from. Changing it drops the loaded settings. Until it is set
  // there is no file and Instance() gives the defaults.
  static void SetAssetsDir(std::filesystem::path dir);
  static const std::filesystem::path& AssetsDir();
  // <AssetsDir>/BasaltSettings.json; empty while no folder is set.
  static std::filesystem::path AssetFile();
  // Replaces the settings of the run (tools and tests).
  static void Use(BasaltSettings settings);
  // Forgets the loaded settings; the next Instance() reads the file again.
  static void Unload();
  // Moves on whenever SetAssetsDir, Use or Unload may have changed what Instance() gives, so
  // readers of a section can keep what they made of it until then.
  static uint64_t Generation();

  // Reads one file: the defaults (and a logged error naming the file and the fault) when it
  // is missing, unreadable (not a regular file, over 4 MiB) or not JSON; a section holding a
  // wrong value keeps its defaults. Never throws.
  static BasaltSettings Load(const std::filesystem::path& file);

  // The engine template named by a setting (`setting` names it in the log, e.g.
  // "json.client"). Empty name: none, silently. Unknown name: logged, none.
  static const ph::Template* FindTemplate(ph::Engine& engine, std::string_view name,
                                          std::string_view setting);

  // Does nothing: the settings need no set-up once read.
  void Init() {}

  nlohmann::json ToJson() const;
  // Throws ph::JsonError naming the first fault by its JSON pointer
  // ("#/storage/customKeys/1/name: must be a string, not an integer").
  static BasaltSettings FromJson(const nlohmann::json& value);
  friend bool operator==(const BasaltSettings&, const BasaltSettings&) = default;
};

}  // namespace basalt
