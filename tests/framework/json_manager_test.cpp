/*
 * Checks JSON reading and writing through JsonManager, running the same parameterized tests once
 * for each of the two clients. The parameter is a template name: SetUp puts it into the settings
 * and registers the client templates, and the manager then takes its client from there. Both steps
 * must come before the first JsonManager::Instance() call. The remaining tests compare the clients
 * directly, without a manager, and cover settings that lead to no client at all.
 */
#include "framework/json/json_manager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "framework/basalt_settings.h"
#include "framework/json/engine_json_client.h"
#include "framework/json/library_json_client.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/json/json_error.h"

namespace {

using basalt::BasaltSettings;
using basalt::JsonManager;
using ph::LogLevel;

// A record of the kind the game stores: two fields, its own to/from-JSON pair.
struct Progress {
  int level = 0;
  std::string name;

  // The library's default object type sorts its keys, so the expected text has "level" before
  // "name" whatever order is written here.
  nlohmann::json ToJson() const { return {{"level", level}, {"name", name}}; }
  // at() throws on a missing field and get() on a wrong type; the shape tests expect both to
  // arrive as ph::JsonError. The braces fill the fields in declaration order, so the two must be
  // kept in step.
  static Progress FromJson(const nlohmann::json& j) {
    return {j.at("level").get<int>(), j.at("name").get<std::string>()};
  }
  friend bool operator==(const Progress&, const Progress&) = default;
};

class JsonManagerTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { UseClient(GetParam()); }

  void UseClient(const char* templateName) {
    BasaltSettings settings;
    settings.json.client = templateName;
    BasaltSettings::Use(settings);
    basalt::RegisterJsonClientTemplates(engine);
  }

  // Declared before the engine, so it outlives it.
  ph::LogCapture log;
  ph::Engine engine;
};

TEST_P(JsonManagerTest, SetUpTakesTheClientTheSettingsName) {
  basalt::IJsonManager& manager = JsonManager::Instance();
  basalt::JsonClient* client = manager.Client();
  ASSERT_NE(client, nullptr);
  // The node's name shows which template was used; the casts below check that it really carries
  // the matching client type.
  EXPECT_EQ(client->GetNode().Name(), GetParam());
  // Wrapped in std::string so that the characters are compared, not two pointers.
  if (std::string(GetParam()) == basalt::EngineJsonClient::kTemplateName)
    EXPECT_NE(dynamic_cast<basalt::EngineJsonClient*>(client), nullptr);
  else
    EXPECT_NE(dynamic_cast<basalt::LibraryJsonClient*>(client), nullptr);
  EXPECT_FALSE(log.Contains(LogLevel::Error, basalt::IJsonManager::kNoClient));

  // Service and client outlive scene changes.
  engine.RegisterScene("Game", nullptr);
  engine.LoadScene("Game");
  // The scene change needs a frame to take effect; without this step the checks below would still
  // see the old scene.
  engine.Step(1.0 / 60);
  EXPECT_EQ(JsonManager::Instance().Client(), client);
  EXPECT_EQ(engine.FindComponents<basalt::JsonClient>().size(), 1u);
}

TEST_P(JsonManagerTest, RecordsRoundTrip) {
  basalt::IJsonManager& json = JsonManager::Instance();
  const Progress p{3, "Ferris \"wheel\" \xE2\x82\xAC"};
  const std::string text = json.Serialize(p);
  EXPECT_EQ(text, "{\"level\":3,\"name\":\"Ferris \\\"wheel\\\" \xE2\x82\xAC\"}");
  EXPECT_EQ(json.Deserialize<Progress>(text), p);

  const std::vector<Progress> list{{1, "a"}, {2, "b"}};
  EXPECT_EQ(json.Deserialize<std::vector<Progress>>(json.Serialize(list)), list);
  const std::map<std::string, float> map{{"x", 0.1f}, {"y", -3.0f}};
  // The extra parentheses keep the comma in the map type from splitting the macro's arguments.
  EXPECT_EQ((json.Deserialize<std::map<std::string, float>>(json.Serialize(map))), map);
  EXPECT_EQ(json.Deserialize<int>(json.Serialize(-7)), -7);
  // 0.4567 has no exact binary form, so the text must carry enough digits to give back the very
  // same float.
  EXPECT_EQ(json.Deserialize<float>(json.Serialize(0.4567f)), 0.4567f);
  EXPECT_EQ(json.Deserialize<std::string>(json.Serialize(std::string("\n\t\x01"))), "\n\t\x01");
  EXPECT_EQ(json.Deserialize<bool>(json.Serialize(true)), true);

  // The framework's own records: the whole settings asset, with its key lists.
  BasaltSettings s;
  // A nested key list and a free-form JSON value make the comparison reach deeper than flat
  // fields.
  s.storage.customKeys = {basalt::PrefsKey::GetJson("TutorialComplete", "Progress", "{}", true)};
  s.sceneManagement.preloadFirstScene = true;
  s.sfxJson = {{"clips", nlohmann::json::array({1, 2.5, "x"})}};
  EXPECT_EQ(json.Deserialize<BasaltSettings>(json.Serialize(s)), s);
  EXPECT_EQ(json.Deserialize<basalt::StorageSettings>(json.Serialize(s.storage)), s.storage);
}

// Callers see the same exception types whichever client is in use, so they need not know which one
// the settings chose.
TEST_P(JsonManagerTest, MalformedTextAndWrongShapesAreOurError) {
  basalt::IJsonManager& json = JsonManager::Instance();
  const char* malformed[] = {
      "", "{", "{\"level\":1,}", "[1 2]", "nul", "{\"level\":1} x", "{'level':1}", "\"\x01\""};
  // In order: empty text, unclosed object, trailing comma, missing comma, cut-off literal, text
  // after the value, single quotes, and an unescaped control character.
  for (const char* text : malformed) {
    SCOPED_TRACE(text);
    EXPECT_THROW(json.Deserialize<Progress>(text), ph::JsonParseError);
  }
  // Valid JSON, wrong shape for the type asked for.
  EXPECT_THROW(json.Deserialize<Progress>("{\"level\":\"three\",\"name\":\"x\"}"), ph::JsonError);
  EXPECT_THROW(json.Deserialize<Progress>("{\"name\":\"x\"}"), ph::JsonError);
  // A quoted number is not converted to a number.
  EXPECT_THROW(json.Deserialize<int>("\"7\""), ph::JsonError);
  EXPECT_THROW(json.Deserialize<BasaltSettings>("{\"json\":{\"client\":1}}"), ph::JsonError);
}

// The template names become part of the test names, so they must be unique and hold only
// characters GoogleTest allows there.
INSTANTIATE_TEST_SUITE_P(BothClients, JsonManagerTest,
                         ::testing::Values(basalt::EngineJsonClient::kTemplateName,
                                           basalt::LibraryJsonClient::kTemplateName),
                         [](const auto& info) { return std::string(info.param); });

TEST(JsonClients, TheTwoClientsReadEachOthersText) {
  ph::Engine engine;
  ph::Node& node = engine.CreateNode("clients");
  const auto& ours = node.AddComponent<basalt::EngineJsonClient>();
  const auto& library = node.AddComponent<basalt::LibraryJsonClient>();
  const std::vector<Progress> v{{1, "a"}, {-2, "\xF0\x9F\x98\x80"}};
  EXPECT_EQ(library.Deserialize<std::vector<Progress>>(ours.Serialize(v)), v);
  EXPECT_EQ(ours.Deserialize<std::vector<Progress>>(library.Serialize(v)), v);
  EXPECT_EQ(ours.Deserialize<double>(library.Serialize(0.1)), 0.1);
  // Whole doubles keep their ".0", so the text still shows a floating-point number.
  EXPECT_EQ(ours.Serialize(std::vector<double>{1.0, 0.5}), "[1.0,0.5]");
  EXPECT_EQ(library.Serialize(std::vector<double>{1.0, 0.5}), "[1.0,0.5]");
  // Ours refuses what the library would let through: duplicate names.
  EXPECT_THROW(ours.Deserialize<Progress>("{\"level\":1,\"level\":2,\"name\":\"\"}"),
               ph::JsonParseError);
}

TEST(JsonManagerSetUp, WithoutAClientItSaysSoAndStaysWithout) {
  ph::LogCapture log;
  ph::Engine engine;
  BasaltSettings::Use(BasaltSettings{});
  basalt::IJsonManager& json = JsonManager::Instance();
  EXPECT_EQ(json.Client(), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error, "JSON Client not assigned!"), 1u);
  // The two directions fail differently without a client: writing returns empty text, while
  // reading throws because there is no value to return.
  EXPECT_EQ(json.Serialize(Progress{1, "a"}), "");
  EXPECT_THROW(json.Deserialize<Progress>("{\"level\":1,\"name\":\"a\"}"), ph::JsonError);
}

TEST(JsonManagerSetUp, UnknownOrUnsuitableClientTemplateIsLoggedAndTreatedAsNone) {
  struct Case {
    const char* templateName;
    const char* error;
  };
  const Case cases[] = {
      {"NoSuchClient",
       "BasaltSettings: template 'NoSuchClient' named by 'json.client' is not registered; using "
       "none."},
      {"Empty", "BasaltSettings: template 'Empty' named by 'json.client' carries no JSON client."},
  };
  // Each case gets its own log and engine, so a message or manager from the first cannot satisfy
  // the checks of the second.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.templateName);
    ph::LogCapture log;
    ph::Engine engine;
    // A registered template that adds no component, for the case where the name is found but there
    // is no client on it.
    engine.RegisterTemplate({"Empty", [](ph::Node&) {}});
    BasaltSettings settings;
    settings.json.client = c.templateName;
    BasaltSettings::Use(settings);
    EXPECT_EQ(JsonManager::Instance().Client(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "JSON Client not assigned!"));
    // One frame later, no node from the unsuitable template may be left in the scene.
    engine.Step(1.0 / 60);
    EXPECT_EQ(engine.ActiveScene().Find("Empty"), nullptr);
  }
}

}  // namespace
