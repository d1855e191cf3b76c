#pragma once
// Helpers for the tests of the data service: a store that records what is written to it, a
// JSON converter over nlohmann, and a temporary folder.

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/json/i_json_converter.h"
#include "platform/json/json_error.h"
#include "platform/store/memory_prefs_store.h"

namespace basalt::test {

// A memory store that keeps a line per write ("int VibroEnabled=1", "delete X", "deleteAll",
// "begin", "commit", "rollback") and the keys it holds, so tests can see exactly what reached
// the store and which writes went together.
class RecordingPrefsStore final : public ph::IPrefsStore {
 public:
  std::vector<std::string> writes;

  int32_t GetInt(std::string_view key, int32_t d) const override { return _store.GetInt(key, d); }
  void SetInt(std::string_view key, int32_t value) override {
    Record("int", key, std::to_string(value));
    _store.SetInt(key, value);
  }
  float GetFloat(std::string_view key, float d) const override { return _store.GetFloat(key, d); }
  void SetFloat(std::string_view key, float value) override {
    Record("float", key, std::to_string(value));
    _store.SetFloat(key, value);
  }
  std::string GetString(std::string_view key, std::string_view d) const override {
    return _store.GetString(key, d);
  }
  void SetString(std::string_view key, std::string_view value) override {
    Record("string", key, std::string(value));
    _store.SetString(key, value);
  }
  bool HasKey(std::string_view key) const override { return _store.HasKey(key); }
  void DeleteKey(std::string_view key) override {
    writes.push_back("delete " + std::string(key));
    _keys.erase(std::string(key));
    _store.DeleteKey(key);
  }
  void DeleteAll() override {
    writes.push_back("deleteAll");
    _keys.clear();
    _store.DeleteAll();
  }

  const std::set<std::string>& Keys() const { return _keys; }

 protected:
  void BeginTransaction() override {
    writes.push_back("begin");
    _scopes.push_back(std::make_unique<ph::PrefsTransaction>(_store));
  }
  bool CommitTransaction() override {
    writes.push_back("commit");
    std::unique_ptr<ph::PrefsTransaction> scope = std::move(_scopes.back());
    _scopes.pop_back();
    return scope->Commit();
  }
  void RollbackTransaction() override {
    writes.push_back("rollback");
    _scopes.pop_back();
  }

 private:
  void Record(const char* kind, std::string_view key, const std::string& value) {
    writes.push_back(std::string(kind) + " " + std::string(key) + "=" + value);
    _keys.insert(std::string(key));
  }

  ph::MemoryPrefsStore _store;
  std::set<std::string> _keys;
  std::vector<std::unique_ptr<ph::PrefsTransaction>> _scopes;
};

// Plain nlohmann text, malformed text as ph::JsonError, as the JSON clients do.
class TextJsonConverter final : public IJsonConverter {
 public:
  std::string WriteText(const nlohmann::json& value) const override { return value.dump(); }
  nlohmann::json ReadText(std::string_view text) const override {
    try {
      return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
      throw ph::JsonError(std::string("malformed JSON: ") + e.what());
    }
  }
};

// A fresh folder for the running test, removed by the caller or left in /tmp on failure.
inline std::filesystem::path MakeTempDir() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("parkhand-data-" + std::to_string(getpid()) + "-" + name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace basalt::test
