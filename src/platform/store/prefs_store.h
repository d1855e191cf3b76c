#pragma once
// The preference store: persistent string keys holding 32-bit integers, 32-bit floats or
// strings. Every value has one kind; asking for it as another kind gives the caller's default,
// as a phone's preference store does.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace ph {

class IPrefsStore {
 public:
  virtual ~IPrefsStore() = default;

  virtual int32_t GetInt(std::string_view key, int32_t defaultValue) const = 0;
  virtual void SetInt(std::string_view key, int32_t value) = 0;
  virtual float GetFloat(std::string_view key, float defaultValue) const = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;

  // True for a value of any kind.
  virtual bool HasKey(std::string_view key) const = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
};

// The game's store: `prefs.sqlite3` in `dataDir` (see SqlitePrefsStore). Never null; if the
// file cannot be used at all the store keeps values in memory for this run and says so in
// the log.
std::unique_ptr<IPrefsStore> OpenPrefsStore(const std::filesystem::path& dataDir);

}  // namespace ph
