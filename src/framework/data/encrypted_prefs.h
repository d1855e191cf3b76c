#pragma once
// EncryptedPrefs: the integrity-guarded manager. Values stay readable in the store under the
// key's name; beside each one it writes a check digest (name + "_encryption_check") and the
// index of the salt word used for it (name + "_used_key"). A value whose record is missing or
// does not match reads as the caller's default, so a value edited by hand, or written by any
// other writer, is refused until it is written through this manager again. A value and its
// record are written (and deleted) in one store transaction: a crash keeps both or neither.
//
// The private key and the salt words are secrets of the build, handed in from the storage
// settings; they never reach the store or the log.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/data/i_prefs_manager.h"
#include "platform/store/prefs_store.h"

namespace basalt {

class EncryptedPrefs final : public IPrefsManager {
 public:
  static constexpr size_t kSaltWordCount = 10;
  static constexpr std::string_view kCheckSuffix = "_encryption_check";
  static constexpr std::string_view kUsedKeySuffix = "_used_key";

  // A private key of other than 20 letters and digits, or a salt word of other than 8, is a
  // broken build setting: it is logged (without the values) and the built-in ones are used.
  EncryptedPrefs(ph::IPrefsStore& store, const IJsonConverter* jsonConverter,
                 std::string privateKey, std::array<std::string, kSaltWordCount> saltWords);

  const IJsonConverter* JsonConverter() const override { return _jsonConverter; }

  using IPrefsManager::GetFloat;
  using IPrefsManager::GetInt;
  using IPrefsManager::GetString;
  int32_t GetInt(PrefsKeyType key, int32_t defaultValue) const override;
  void SetInt(PrefsKeyType key, int32_t value) override;
  float GetFloat(PrefsKeyType key, float defaultValue) const override;
  void SetFloat(PrefsKeyType key, float value) override;
  std::string GetString(PrefsKeyType key, std::string_view defaultValue) const override;
  void SetString(PrefsKeyType key, std::string_view value) override;

  // Whether the value entry exists; the record is not consulted.
  bool HasKey(PrefsKeyType key) const override;
  // The value, its check digest and its salt index, together.
  void DeleteKey(PrefsKeyType key) override;
  void Clear() override;

  // The texts the digests are made of: an integer in decimal; a float as the largest integer
  // not above value x 1000 (in float arithmetic, as the value is stored), so that the check
  // survives the small changes a store may make to a float's last digits.
  static std::string IntCheckText(int32_t value);
  static std::string FloatCheckText(float value);
  // MD5 of the UTF-8 text as 32 lowercase hexadecimal digits; empty if MD5 is unavailable.
  static std::string Md5(std::string_view text);

 protected:
  bool ReportsConversionErrors() const override { return false; }

 private:
  std::string Digest(std::string_view tag, int32_t saltIndex, std::string_view text) const;
  void SaveEncryption(const std::string& name, std::string_view tag, std::string_view text);
  bool CheckEncryption(const std::string& name, std::string_view tag, std::string_view text) const;

  ph::IPrefsStore& _store;
  const IJsonConverter* _jsonConverter;
  std::string _privateKey;
  std::array<std::string, kSaltWordCount> _keys;
};

}  // namespace basalt
