#include "framework/basalt_settings.h"

#include <cctype>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/json/json_error.h"

namespace basalt {
namespace {

using nlohmann::json;

const char* KindOf(const json& value) {
  switch (value.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "a bool";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
      return "an integer";
    case json::value_t::number_float:
      return "a number";
    case json::value_t::string:
      return "a string";
    case json::value_t::array:
      return "a list";
    case json::value_t::object:
      return "an object";
    default:
      return "something else";
  }
}

std::string Join(std::string_view path, std::string_view field) {
  if (path.empty()) return std::string(field);
  return std::string(path) + "." + std::string(field);
}

[[noreturn]] void Wrong(const std::string& path, std::string_view expected, const json& found) {
  // Names the field and the kinds only: values may be secrets.
  throw ph::JsonError("'" + path + "' must be " + std::string(expected) + ", not " + KindOf(found));
}

// A value of the right kind that is still not allowed (out of range, wrong length, unknown name).
[[noreturn]] void Invalid(const std::string& path, std::string_view expected) {
  throw ph::JsonError("'" + path + "' must be " + std::string(expected));
}

bool IsLettersAndDigits(const std::string& text, size_t length) {
  if (text.size() != length) return false;
  for (char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

// Strict reading of one JSON object: every known field must have the right kind; fields
// nobody reads are reported so a misspelt setting does not go unnoticed.
class ObjectReader {
 public:
  ObjectReader(const json& value, std::string path) : _value(value), _path(std::move(path)) {
    if (!_value.is_object() && _path.empty())
      throw ph::JsonError(std::string("the file must hold an object, not ") + KindOf(_value));
    if (!_value.is_object()) Wrong(_path, "an object", _value);
  }
  ~ObjectReader() {
    if (std::uncaught_exceptions() > 0) return;
    for (const auto& [key, unused] : _value.items()) {
      bool known = false;
      for (const auto& name : _seen) known = known || name == key;
      if (!known)
        ph::log::Warning("BasaltSettings: unknown setting '" + Join(_path, key) + "' is ignored.");
    }
  }

  // The field's value, or null when absent.
  const json* Field(std::string_view name) {
    _seen.emplace_back(name);
    auto it = _value.find(name);
    return it == _value.end() ? nullptr : &*it;
  }
  std::string PathOf(std::string_view name) const { return Join(_path, name); }

  void Bool(std::string_view name, bool& out) {
    if (const json* v = Field(name)) {
      if (!v->is_boolean()) Wrong(PathOf(name), "a bool", *v);
      out = v->get<bool>();
    }
  }
  void String(std::string_view name, std::string& out) {
    if (const json* v = Field(name)) {
      if (!v->is_string()) Wrong(PathOf(name), "a string", *v);
      out = v->get<std::string>();
    }
  }
  void Int(std::string_view name, int32_t& out) {
    if (const json* v = Field(name)) {
      if (!v->is_number_integer()) Wrong(PathOf(name), "an integer", *v);
      const auto wide = v->get<int64_t>();
      if (v->is_number_unsigned() && v->get<uint64_t>() > uint64_t(INT32_MAX))
        Invalid(PathOf(name), "a 32-bit integer");
      if (wide < INT32_MIN || wide > INT32_MAX) Invalid(PathOf(name), "a 32-bit integer");
      out = static_cast<int32_t>(wide);
    }
  }
  void Float(std::string_view name, float& out) {
    if (const json* v = Field(name)) {
      if (!v->is_number()) Wrong(PathOf(name), "a number", *v);
      out = v->get<float>();
    }
  }
  void Strings(std::string_view name, std::vector<std::string>& out) {
    if (const json* v = Field(name)) {
      if (!v->is_array()) Wrong(PathOf(name), "a list of strings", *v);
      std::vector<std::string> read;
      for (size_t i = 0; i < v->size(); ++i) {
        const json& item = (*v)[i];
        if (!item.is_string())
          Wrong(PathOf(name) + "[" + std::to_string(i) + "]", "a string", item);
        read.push_back(item.get<std::string>());
      }
      out = std::move(read);
    }
  }

 private:
  const json& _value;
  std::string _path;
  std::vector<std::string> _seen;
};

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

PrefsKey PrefsKeyFromJson(const json& value, const std::string& path) {
  PrefsKey key;
  ObjectReader r(value, path);
  r.String("name", key.name);
  if (const json* type = r.Field("dataType")) {
    constexpr std::string_view kTypes = "one of \"Int\", \"Float\", \"String\", \"Bool\", \"Json\"";
    if (!type->is_string()) Wrong(r.PathOf("dataType"), kTypes, *type);
    const std::optional<PrefsDataType> parsed = ParsePrefsDataType(type->get<std::string>());
    if (!parsed) Invalid(r.PathOf("dataType"), kTypes);
    key.dataType = *parsed;
  }
  r.String("jsonType", key.jsonType);
  r.Bool("isEncrypted", key.isEncrypted);
  r.Bool("defaultValuePresent", key.defaultValuePresent);
  r.Int("defaultValueInt", key.defaultValueInt);
  r.Bool("defaultValueBool", key.defaultValueBool);
  r.Float("defaultValueFloat", key.defaultValueFloat);
  r.String("defaultValueString", key.defaultValueString);
  r.String("defaultValueJson", key.defaultValueJson);
  return key;
}

std::vector<PrefsKey> PrefsKeysFromJson(const json* list, const std::string& path) {
  if (!list->is_array()) Wrong(path, "a list of keys", *list);
  std::vector<PrefsKey> keys;
  for (size_t i = 0; i < list->size(); ++i)
    keys.push_back(PrefsKeyFromJson((*list)[i], path + "[" + std::to_string(i) + "]"));
  return keys;
}

json PrefsKeysToJson(const std::vector<PrefsKey>& keys) {
  json list = json::array();
  for (const auto& k : keys) list.push_back(PrefsKeyToJson(k));
  return list;
}

struct Loaded {
  std::filesystem::path assetsDir;
  std::unique_ptr<BasaltSettings> settings;
  uint64_t generation = 0;
};

Loaded& State() {
  static Loaded state;
  return state;
}

}  // namespace

// --- Sections ---------------------------------------------------------------------------

json InitializationSettings::ToJson() const {
  return json{{"mainAppInitializer", mainAppInitializer}};
}

InitializationSettings InitializationSettings::FromJson(const json& value) {
  InitializationSettings s;
  ObjectReader r(value, "initialization");
  r.String("mainAppInitializer", s.mainAppInitializer);
  return s;
}

json SceneManagementSettings::ToJson() const {
  return json{{"preloadFirstScene", preloadFirstScene},
              {"firstSceneLoadCondition", firstSceneLoadCondition},
              {"firstScene", std::string(ToString(firstScene))},
              {"sceneEnums", sceneEnums}};
}

SceneManagementSettings SceneManagementSettings::FromJson(const json& value) {
  SceneManagementSettings s;
  ObjectReader r(value, "sceneManagement");
  r.Bool("preloadFirstScene", s.preloadFirstScene);
  r.String("firstSceneLoadCondition", s.firstSceneLoadCondition);
  if (const json* scene = r.Field("firstScene")) {
    constexpr std::string_view kScenes = "a scene name (\"InitScene\" or \"Game\")";
    if (!scene->is_string()) Wrong(r.PathOf("firstScene"), kScenes, *scene);
    const std::optional<SceneName> parsed = ParseSceneName(scene->get<std::string>());
    if (!parsed) Invalid(r.PathOf("firstScene"), kScenes);
    s.firstScene = *parsed;
  }
  r.Strings("sceneEnums", s.sceneEnums);
  return s;
}

std::vector<PrefsKey> StorageSettings::GetDefaultKeys() {
  return BuiltInPrefsKeys();
}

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

StorageSettings StorageSettings::FromJson(const json& value) {
  StorageSettings s;
  ObjectReader r(value, "storage");
  if (const json* keys = r.Field("defaultKeys"))
    s.defaultKeys = PrefsKeysFromJson(keys, r.PathOf("defaultKeys"));
  if (const json* keys = r.Field("customKeys"))
    s.customKeys = PrefsKeysFromJson(keys, r.PathOf("customKeys"));
  if (const json* key = r.Field("privateKey")) {
    constexpr std::string_view kShape = "a string of 20 letters and digits";
    if (!key->is_string()) Wrong(r.PathOf("privateKey"), kShape, *key);
    if (!IsLettersAndDigits(key->get<std::string>(), kPrivateKeyLength))
      Invalid(r.PathOf("privateKey"), kShape);
    s.privateKey = key->get<std::string>();
  }
  if (const json* words = r.Field("saltWords")) {
    bool ok = words->is_array() && words->size() == kSaltWordCount;
    for (size_t i = 0; ok && i < words->size(); ++i)
      ok = (*words)[i].is_string() &&
           IsLettersAndDigits((*words)[i].get<std::string>(), kSaltWordLength);
    if (!ok) Invalid(r.PathOf("saltWords"), "a list of 10 words of 8 letters and digits");
    for (size_t i = 0; i < kSaltWordCount; ++i) s.saltWords[i] = (*words)[i].get<std::string>();
  }
  return s;
}

json JsonManagerSettings::ToJson() const {
  return json{{"client", client}};
}

JsonManagerSettings JsonManagerSettings::FromJson(const json& value) {
  JsonManagerSettings s;
  ObjectReader r(value, "json");
  r.String("client", s.client);
  return s;
}

json VibroManagerSettings::ToJson() const {
  return json{{"enabled", enabled}, {"client", client}};
}

VibroManagerSettings VibroManagerSettings::FromJson(const json& value) {
  VibroManagerSettings s;
  ObjectReader r(value, "vibro");
  r.Bool("enabled", s.enabled);
  r.String("client", s.client);
  return s;
}

json NetworkSettings::ToJson() const {
  return json{{"host", host}, {"enabled", enabled}};
}

NetworkSettings NetworkSettings::FromJson(const json& value) {
  NetworkSettings s;
  ObjectReader r(value, "network");
  r.String("host", s.host);
  r.Bool("enabled", s.enabled);
  if (s.host.empty()) Invalid(r.PathOf("host"), "a host name, not empty");
  return s;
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
  if (!sfxJson.is_null()) out["sfx"] = sfxJson;
  return out;
}

BasaltSettings BasaltSettings::FromJson(const nlohmann::json& value) {
  BasaltSettings s;
  ObjectReader r(value, "");
  if (const auto* v = r.Field("initialization"))
    s.initialization = InitializationSettings::FromJson(*v);
  if (const auto* v = r.Field("sceneManagement"))
    s.sceneManagement = SceneManagementSettings::FromJson(*v);
  if (const auto* v = r.Field("storage")) s.storage = StorageSettings::FromJson(*v);
  if (const auto* v = r.Field("json")) s.json = JsonManagerSettings::FromJson(*v);
  if (const auto* v = r.Field("vibro")) s.vibro = VibroManagerSettings::FromJson(*v);
  if (const auto* v = r.Field("network")) s.network = NetworkSettings::FromJson(*v);
  if (const auto* v = r.Field("sfx")) {
    if (!v->is_object()) Wrong("sfx", "an object", *v);
    s.sfxJson = *v;
  }
  return s;
}

BasaltSettings BasaltSettings::Load(const std::filesystem::path& file) {
  const std::string name = file.string();
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    ph::log::Info("BasaltSettings: " + name + " not found; using the defaults.");
    return {};
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  if (!in || in.bad() || std::filesystem::is_directory(file, ec)) {
    ph::log::Error("BasaltSettings: " + name + " cannot be read; using the defaults.");
    return {};
  }
  const std::string content = text.str();
  nlohmann::json parsed;
  try {
    parsed = nlohmann::json::parse(content);
  } catch (const nlohmann::json::parse_error& e) {
    // Position only: the text around it may hold the storage secrets.
    const size_t offset = e.byte > 0 ? e.byte - 1 : 0;
    const auto [line, column] = ph::JsonParseError::LineColumn(content, offset);
    ph::log::Error("BasaltSettings: " + name + " is not valid JSON (line " + std::to_string(line) +
                   ", column " + std::to_string(column) + "); using the defaults.");
    return {};
  } catch (const nlohmann::json::exception&) {
    ph::log::Error("BasaltSettings: " + name +
                   " is not valid JSON (a number is out of range); using the defaults.");
    return {};
  }
  try {
    return FromJson(parsed);
  } catch (const ph::JsonError& e) {
    ph::log::Error("BasaltSettings: " + name + ": " + e.what() + "; using the defaults.");
    return {};
  }
}

const BasaltSettings& BasaltSettings::Instance() {
  Loaded& state = State();
  if (!state.settings) {
    state.settings = std::make_unique<BasaltSettings>(state.assetsDir.empty() ? BasaltSettings{}
                                                                              : Load(AssetFile()));
    state.settings->Init();
  }
  return *state.settings;
}

void BasaltSettings::SetAssetsDir(std::filesystem::path dir) {
  State().assetsDir = std::move(dir);
  State().settings.reset();
  ++State().generation;
}

const std::filesystem::path& BasaltSettings::AssetsDir() {
  return State().assetsDir;
}

std::filesystem::path BasaltSettings::AssetFile() {
  if (State().assetsDir.empty()) return {};
  return State().assetsDir / (std::string(ResourcesPath) + ".json");
}

void BasaltSettings::Use(BasaltSettings settings) {
  State().settings = std::make_unique<BasaltSettings>(std::move(settings));
  ++State().generation;
}

void BasaltSettings::Unload() {
  State().settings.reset();
  ++State().generation;
}

uint64_t BasaltSettings::Generation() {
  return State().generation;
}

const ph::Template* BasaltSettings::FindTemplate(ph::Engine& engine, std::string_view name,
                                                 std::string_view setting) {
  if (name.empty()) return nullptr;
  if (const ph::Template* t = engine.FindTemplate(name)) return t;
  ph::log::Error("BasaltSettings: template '" + std::string(name) + "' named by '" +
                 std::string(setting) + "' is not registered; using none.");
  return nullptr;
}

}  // namespace basalt
