/*
 * Reads the settings file into typed sections, writes them back as JSON, and keeps one instance
 * per engine. Load() is forgiving: a bad section falls back to its defaults, and an unreadable
 * file to a default object, with a log entry. The FromJson functions are strict and throw on a
 * schema fault. Both ways end in the same Read functions, which rely on the shape having been
 * checked. SetAssetsDir(), Use() and Unload() raise a generation counter, by which caches built
 * from the settings notice that they may be stale.
 */
#include "framework/basalt_settings.h"

#include <memory>
#include <optional>
#include <utility>

#include "framework/json/json_values.h"
#include "framework/json/schemas.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/json/json_error.h"
#include "platform/json/strict_json.h"

namespace basalt {
namespace {

using nlohmann::json;

// The settings file is a few kilobytes; a cap keeps a wrong file (a disk image, /dev/zero
// behind a link) from filling the memory.
constexpr size_t kMaxSettingsBytes = 4u << 20;

// Throws ph::JsonError naming the first fault ("#/storage/customKeys/1/name: must be a
// string, not an integer") when `value` does not fit the section `section` of the settings
// schema (the whole file when `section` is empty).
void CheckShape(const json& value, std::string_view section) {
  // One schema describes the whole file, so a lone section is put under its name first: {"client":
  // "x"} for "json" is checked as {"json": {"client": "x"}}. The pointer in the fault then names
  // the section too.
  json wrapped = value;
  if (!section.empty()) wrapped = json{{std::string(section), value}};
  if (auto fault = LoadSchema("BasaltSettings")->Check(ToEngineValue(wrapped)))
    throw ph::JsonError(fault->Text());
}

// A missing member leaves `out` alone, which is how defaults survive. A member of the wrong type
// would make get() throw, hence the check beforehand.
template <class T>
void Read(const json& object, const char* name, T& out) {
  if (auto it = object.find(name); it != object.end()) out = it->get<T>();
}

// The type is written by name, and the default for each type is written whichever type the key
// has.
json PrefsKeyToJson(const PrefsKey& key) {
  return json{{"name", key.name},
              {"dataType", std::string(ToString(key.dataType))},
              {"jsonType", key.jsonType},
              {"isEncrypted", key.isEncrypted},
              {"defaultValuePresent", key.defaultValuePresent},
              {"defaultValueInt", key.defaultValueInt},
              {"defaultValueBool", key.defaultValueBool},
              {"defaultValueFloat", key.defaultValueFloat},
              {"defaultValueString", key.defaultValueString},
              {"defaultValueJson", key.defaultValueJson}};
}

// Reads a key list whose shape was checked.
PrefsKey PrefsKeyFromJson(const json& value) {
  PrefsKey key;
  Read(value, "name", key.name);
  // Dereferenced unchecked: the type names the schema admits must be ones ParsePrefsDataType()
  // knows.
  if (auto it = value.find("dataType"); it != value.end())
    key.dataType = *ParsePrefsDataType(it->get<std::string>());
  Read(value, "jsonType", key.jsonType);
  Read(value, "isEncrypted", key.isEncrypted);
  Read(value, "defaultValuePresent", key.defaultValuePresent);
  Read(value, "defaultValueInt", key.defaultValueInt);
  Read(value, "defaultValueBool", key.defaultValueBool);
  Read(value, "defaultValueFloat", key.defaultValueFloat);
  Read(value, "defaultValueString", key.defaultValueString);
  Read(value, "defaultValueJson", key.defaultValueJson);
  return key;
}

// Order and repeats are kept as listed.
std::vector<PrefsKey> PrefsKeysFromJson(const json& list) {
  std::vector<PrefsKey> keys;
  for (const json& item : list) keys.push_back(PrefsKeyFromJson(item));
  return keys;
}

json PrefsKeysToJson(const std::vector<PrefsKey>& keys) {
  json list = json::array();
  for (const auto& k : keys) list.push_back(PrefsKeyToJson(k));
  return list;
}

// The settings of one engine's run: a new engine reads them afresh.
struct Loaded : ph::EngineSystem {
  explicit Loaded(ph::Engine&) {}
  // Empty until SetAssetsDir(); Use() and Unload() leave it as it is.
  std::filesystem::path assetsDir;
  // Null until Instance() is first asked, and again after SetAssetsDir() or Unload().
  std::unique_ptr<BasaltSettings> settings;
  // Counts replacements and resets of the settings, not loads.
  uint64_t generation = 0;
};

// Looked up on each call, so the state belongs to whichever engine is current.
Loaded& State() {
  return ph::Engine::Current().System<Loaded>();
}

}  // namespace

// --- Sections ---------------------------------------------------------------------------

json InitializationSettings::ToJson() const {
  return json{{"mainAppInitializer", mainAppInitializer}};
}

namespace {
// Each section as read once its shape was checked.
InitializationSettings ReadInitialization(const json& value) {
  InitializationSettings s;
  Read(value, "mainAppInitializer", s.mainAppInitializer);
  return s;
}
}  // namespace

// The strict way in for one section, throwing ph::JsonError on a misfit. ReadAll() calls the Read
// function directly instead, since its input was checked as a whole; the other sections follow the
// same pattern.
InitializationSettings InitializationSettings::FromJson(const json& value) {
  CheckShape(value, "initialization");
  return ReadInitialization(value);
}

json SceneManagementSettings::ToJson() const {
  return json{{"preloadFirstScene", preloadFirstScene},
              {"firstSceneLoadCondition", firstSceneLoadCondition},
              {"firstScene", std::string(ToString(firstScene))},
              {"sceneEnums", sceneEnums}};
}

namespace {
SceneManagementSettings ReadSceneManagement(const json& value) {
  SceneManagementSettings s;
  Read(value, "preloadFirstScene", s.preloadFirstScene);
  Read(value, "firstSceneLoadCondition", s.firstSceneLoadCondition);
  // As with the key types, the scene names in the schema and those ParseSceneName() accepts must
  // agree.
  if (auto it = value.find("firstScene"); it != value.end())
    s.firstScene = *ParseSceneName(it->get<std::string>());
  Read(value, "sceneEnums", s.sceneEnums);
  return s;
}
}  // namespace

SceneManagementSettings SceneManagementSettings::FromJson(const json& value) {
  CheckShape(value, "sceneManagement");
  return ReadSceneManagement(value);
}

std::vector<PrefsKey> StorageSettings::GetDefaultKeys() {
  return BuiltInPrefsKeys();
}

// Built-in keys come first, then the custom ones in their listed order; a name in both lists
// appears twice.
std::vector<PrefsKey> StorageSettings::GetKeys() const {
  std::vector<PrefsKey> keys = GetDefaultKeys();
  keys.insert(keys.end(), customKeys.begin(), customKeys.end());
  return keys;
}

std::string StorageSettings::DefaultPrivateKey() {
  return "X28I1MliwshppzcXCmfz";
}

std::array<std::string, StorageSettings::kSaltWordCount> StorageSettings::DefaultSaltWords() {
  return {"339V7jKX", "z2D04Jza", "d7Zf1uEN", "LqB97oCe", "flkYDkzQ",
          "ZqhOIbv5", "zsPEMZNq", "kfdzA3ae", "t0LPtKL2", "FFQR4n68"};
}

json StorageSettings::ToJson() const {
  return json{{"defaultKeys", PrefsKeysToJson(defaultKeys)},
              {"customKeys", PrefsKeysToJson(customKeys)},
              {"privateKey", privateKey},
              {"saltWords", saltWords}};
}

namespace {
// A key list in the file replaces the whole list held by default; the two are not merged.
StorageSettings ReadStorage(const json& value) {
  StorageSettings s;
  if (auto it = value.find("defaultKeys"); it != value.end())
    s.defaultKeys = PrefsKeysFromJson(*it);
  if (auto it = value.find("customKeys"); it != value.end()) s.customKeys = PrefsKeysFromJson(*it);
  Read(value, "privateKey", s.privateKey);
  // The loop runs to the fixed count, not to the length of the list, so the schema has to
  // guarantee that many words.
  if (auto it = value.find("saltWords"); it != value.end())
    for (size_t i = 0; i < StorageSettings::kSaltWordCount; ++i)
      s.saltWords[i] = (*it)[i].get<std::string>();
  return s;
}
}  // namespace

StorageSettings StorageSettings::FromJson(const json& value) {
  CheckShape(value, "storage");
  return ReadStorage(value);
}

json JsonManagerSettings::ToJson() const {
  return json{{"client", client}};
}

namespace {
JsonManagerSettings ReadJson(const json& value) {
  JsonManagerSettings s;
  Read(value, "client", s.client);
  return s;
}
}  // namespace

JsonManagerSettings JsonManagerSettings::FromJson(const json& value) {
  CheckShape(value, "json");
  return ReadJson(value);
}

json VibroManagerSettings::ToJson() const {
  return json{{"enabled", enabled}, {"client", client}};
}

namespace {
VibroManagerSettings ReadVibro(const json& value) {
  VibroManagerSettings s;
  Read(value, "enabled", s.enabled);
  Read(value, "client", s.client);
  return s;
}
}  // namespace

VibroManagerSettings VibroManagerSettings::FromJson(const json& value) {
  CheckShape(value, "vibro");
  return ReadVibro(value);
}

json NetworkSettings::ToJson() const {
  return json{{"host", host}, {"enabled", enabled}};
}

namespace {
NetworkSettings ReadNetwork(const json& value) {
  NetworkSettings s;
  Read(value, "host", s.host);
  Read(value, "enabled", s.enabled);
  return s;
}
}  // namespace

NetworkSettings NetworkSettings::FromJson(const json& value) {
  CheckShape(value, "network");
  return ReadNetwork(value);
}

// --- The asset --------------------------------------------------------------------------
//
// Template names the game's asset uses, and who registers them with the engine:
//   json.client  "LibraryJsonClient" or "EngineJsonClient": RegisterJsonClientTemplates()
//                (RegisterBootScene calls it);
//   vibro.client "FerroxVibroClient": registered by the vibration service's own code.
// The loading step and the scene condition are the application's own templates.

nlohmann::json BasaltSettings::ToJson() const {
  nlohmann::json out{{"initialization", initialization.ToJson()},
                     {"sceneManagement", sceneManagement.ToJson()},
                     {"storage", storage.ToJson()},
                     {"json", json.ToJson()},
                     {"vibro", vibro.ToJson()},
                     {"network", network.ToJson()}};
  // Null stands for a section that was not given. Leaving it out, rather than writing null, lets
  // the result read back as the same settings.
  if (!sfxJson.is_null()) out["sfx"] = sfxJson;
  return out;
}

namespace {

// Expects a checked value. A section that is absent, or was dropped by the check in Load(), keeps
// the defaults of its type.
BasaltSettings ReadAll(const json& value) {
  BasaltSettings s;
  if (auto it = value.find("initialization"); it != value.end())
    s.initialization = ReadInitialization(*it);
  if (auto it = value.find("sceneManagement"); it != value.end())
    s.sceneManagement = ReadSceneManagement(*it);
  if (auto it = value.find("storage"); it != value.end()) s.storage = ReadStorage(*it);
  if (auto it = value.find("json"); it != value.end()) s.json = ReadJson(*it);
  if (auto it = value.find("vibro"); it != value.end()) s.vibro = ReadVibro(*it);
  if (auto it = value.find("network"); it != value.end()) s.network = ReadNetwork(*it);
  // Kept as raw JSON: SfxSettings parses it later with a schema of its own, entry by entry.
  if (auto it = value.find("sfx"); it != value.end()) s.sfxJson = *it;
  return s;
}

}  // namespace

// Unlike Load(), this refuses the whole value for one fault, and throws.
BasaltSettings BasaltSettings::FromJson(const nlohmann::json& value) {
  CheckShape(value, "");
  return ReadAll(value);
}

// Each failure ends in a log entry and a default object, so the caller needs no error handling of
// its own for a missing, unreadable or malformed file.
BasaltSettings BasaltSettings::Load(const std::filesystem::path& file) {
  const std::string prefix = "BasaltSettings: " + file.string();
  ph::json::Fault fault;
  std::optional<rapidjson::Document> doc = ph::json::ReadFile(file, kMaxSettingsBytes, fault);
  // A missing file is an ordinary case and logged as information. It is recognised by the wording
  // of the fault, so a change to that text would turn it into an error.
  if (!doc && fault.what == "no such file") {
    ph::log::Info(prefix + " not found; using the defaults.");
    return {};
  }
  // With no pointer, the fault concerns the file as a whole and not a place inside its JSON, so
  // the message is put differently.
  if (!doc && fault.pointer.empty()) {
    ph::log::Error(prefix + " cannot be read: " + fault.what + "; using the defaults.");
    return {};
  }
  if (!doc) {
    ph::log::Error(prefix + ": " + fault.Text() + "; using the defaults.");
    return {};
  }
  // One bad value costs its section, not the whole file: the rest still configures the game.
  for (const auto& dropped : LoadSchema("BasaltSettings")->CheckDropping(*doc, {"/*"})) {
    // The document itself was refused, so there are no sections left to read.
    if (dropped.part == "#") {
      ph::log::Error(prefix + ": " + dropped.fault.Text() + "; using the defaults.");
      return {};
    }
    // An unknown name costs nothing that is known, hence a warning. A faulty section is an error
    // and is named without its first two characters: "#/storage" becomes "storage".
    if (dropped.unknownMember)
      ph::log::Warning(prefix + ": unknown setting '" + dropped.part + "' is ignored.");
    else
      ph::log::Error(prefix + ": " + dropped.fault.Text() + "; section '" + dropped.part.substr(2) +
                     "' uses its defaults.");
  }
  try {
    // The check removed the faulty parts from the document itself, so ReadAll() sees them as
    // absent and keeps their defaults.
    return ReadAll(ToLibraryValue(*doc));  // checked above
  } catch (const std::exception& e) {
    ph::log::Error(prefix + ": " + e.what() + "; using the defaults.");
    return {};
  }
}

const BasaltSettings& BasaltSettings::Instance() {
  Loaded& state = State();
  // Loading waits for the first request. Without an assets folder no file is looked for and the
  // defaults serve.
  if (!state.settings) {
    state.settings = std::make_unique<BasaltSettings>(state.assetsDir.empty() ? BasaltSettings{}
                                                                              : Load(AssetFile()));
    // Runs after the object is stored, so a call to Instance() from within Init() would get this
    // object instead of loading again. The reference returned below is good until the settings are
    // next replaced or reset.
    state.settings->Init();
  }
  return *state.settings;
}

// Also discards settings given to Use(). The file in the new folder is read at the next
// Instance(), not here.
void BasaltSettings::SetAssetsDir(std::filesystem::path dir) {
  State().assetsDir = std::move(dir);
  State().settings.reset();
  ++State().generation;
}

// Refers to the stored path itself, so a reference that is kept shows later changes.
const std::filesystem::path& BasaltSettings::AssetsDir() {
  return State().assetsDir;
}

// An empty path means no assets folder. SfxSettings passes it on as its source name, where empty
// leaves the file out of the log messages.
std::filesystem::path BasaltSettings::AssetFile() {
  if (State().assetsDir.empty()) return {};
  return State().assetsDir / (std::string(ResourcesPath) + ".json");
}

// References from an earlier Instance() end here. The generation moves even if the new settings
// equal the old, and readers compare contents themselves.
void BasaltSettings::Use(BasaltSettings settings) {
  State().settings = std::make_unique<BasaltSettings>(std::move(settings));
  ++State().generation;
}

// The assets folder stays, so the next Instance() reads its file afresh.
void BasaltSettings::Unload() {
  State().settings.reset();
  ++State().generation;
}

// The first load in Instance() does not raise it, so a value taken just before that call still
// holds after it.
uint64_t BasaltSettings::Generation() {
  return State().generation;
}

// Returns null both for an empty name, which means none was chosen and is not logged, and for an
// unregistered one, which is. `setting` serves the message alone.
const ph::Template* BasaltSettings::FindTemplate(ph::Engine& engine, std::string_view name,
                                                 std::string_view setting) {
  if (name.empty()) return nullptr;
  if (const ph::Template* t = engine.FindTemplate(name)) return t;
  ph::log::Error("BasaltSettings: template '" + std::string(name) + "' named by '" +
                 std::string(setting) + "' is not registered; using none.");
  return nullptr;
}

}  // namespace basalt
