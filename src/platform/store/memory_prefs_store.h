#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>

#include "platform/store/prefs_store.h"

namespace ph {

// Keeps values for the life of the object only; for tests that need no file.
class MemoryPrefsStore final : public IPrefsStore {
 public:
  int32_t GetInt(std::string_view key, int32_t defaultValue) const override;
  void SetInt(std::string_view key, int32_t value) override;
  float GetFloat(std::string_view key, float defaultValue) const override;
  void SetFloat(std::string_view key, float value) override;
  std::string GetString(std::string_view key, std::string_view defaultValue) const override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

 protected:
  void BeginTransaction() override;
  bool CommitTransaction() override;
  void RollbackTransaction() override;

 private:
  using Value = std::variant<int32_t, float, std::string>;
  using Values = std::map<std::string, Value, std::less<>>;
  template <typename T>
  const T* Find(std::string_view key) const;
  void Put(std::string_view key, Value value);

  Values _values;
  // The values at the start of the outermost open scope, restored by a rollback.
  std::optional<Values> _before;
  int _depth = 0;
  bool _doomed = false;
};

}  // namespace ph
