/*
 * Keeps each value readable next to a salted MD5 digest and returns it only when the digest
 * recomputed from it matches. A setter writes the value, then SaveEncryption adds the digest and
 * salt index in the same transaction. A getter reads the value and passes its text to
 * CheckEncryption, which repeats the digest with the recorded index. Both paths must use the same
 * tag and check text for a type, or its values read as the caller's default.
 */
#include "framework/data/encrypted_prefs.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <utility>

#include "framework/basalt_settings.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/hash/md5.h"

namespace basalt {
namespace {

bool IsLettersAndDigits(std::string_view text, size_t length) {
  // The cast is needed because std::isalnum is undefined for negative values, which a plain char
  // can hold.
  return text.size() == length && std::all_of(text.begin(), text.end(), [](char c) {
           return std::isalnum(static_cast<unsigned char>(c)) != 0;
         });
}

std::string CheckKey(const std::string& name) {
  return name + std::string(EncryptedPrefs::kCheckSuffix);
}

std::string UsedKey(const std::string& name) {
  return name + std::string(EncryptedPrefs::kUsedKeySuffix);
}

}  // namespace

EncryptedPrefs::EncryptedPrefs(ph::IPrefsStore& store, const IJsonConverter* jsonConverter,
                               std::string privateKey,
                               std::array<std::string, kSaltWordCount> saltWords)
    : _store(store),
      _jsonConverter(jsonConverter),
      _privateKey(std::move(privateKey)),
      _keys(std::move(saltWords)) {
  // Tests the members, because the parameters have already been moved from.
  if (!IsLettersAndDigits(_privateKey, StorageSettings::kPrivateKeyLength)) {
    ph::log::Error(
        "storage.privateKey is not 20 letters and digits; the built-in private key is used.");
    _privateKey = StorageSettings::DefaultPrivateKey();
  }
  const bool wordsOk = std::all_of(_keys.begin(), _keys.end(), [](const std::string& word) {
    return IsLettersAndDigits(word, StorageSettings::kSaltWordLength);
  });
  // One bad word replaces the whole set, not just that word. Digests made with different words or
  // another private key no longer match, so their values read as defaults.
  if (!wordsOk) {
    ph::log::Error(
        "storage.saltWords are not ten words of 8 letters and digits; the built-in salt words "
        "are used.");
    _keys = StorageSettings::DefaultSaltWords();
  }
}

std::string EncryptedPrefs::IntCheckText(int32_t value) {
  return std::to_string(value);
}

// For example, 0.5 scales to 500 and gives "500", while -0.0015 scales to about -1.5 and floors to
// "-2", since floor rounds away from zero for negatives.
std::string EncryptedPrefs::FloatCheckText(float value) {
  const float scaled = value * 1000.0f;
  const float floored = std::floor(scaled);
  // int64 covers every float this game stores and turns -0 into "0"; beyond it the float is
  // an integer already and is written out in full.
  if (std::fabs(floored) < 9.0e18f) return std::to_string(static_cast<int64_t>(floored));
  // The largest finite float has 39 integer digits, so 64 characters are enough. NaN and the
  // infinities also fail the comparison above and are formatted here.
  char text[64];
  std::snprintf(text, sizeof text, "%.0f", static_cast<double>(floored));
  return text;
}

std::string EncryptedPrefs::Md5(std::string_view text) {
  std::string hex = ph::Md5Hex(text);
  // Pads a short digest on the left with zeros; an empty one stays empty so that CheckEncryption
  // can recognise the failure.
  if (!hex.empty() && hex.size() < 32) hex.insert(0, 32 - hex.size(), '0');
  return hex;
}

// Hashes tag, private key, salt word and text joined by underscores. The tag separates types, so
// the integer 5 and the string "5" hash different inputs. The index is not checked here and must
// lie in 0 to 9.
std::string EncryptedPrefs::Digest(std::string_view tag, int32_t saltIndex,
                                   std::string_view text) const {
  std::string input;
  input.reserve(tag.size() + _privateKey.size() + 16 + text.size());
  input.append(tag).append("_").append(_privateKey).append("_");
  input.append(_keys[static_cast<size_t>(saltIndex)]).append("_").append(text);
  return Md5(input);
}

void EncryptedPrefs::SaveEncryption(const std::string& name, std::string_view tag,
                                    std::string_view text) {
  // The index is drawn anew on each write, so writing the same value twice can store different
  // digests. It has to be stored too, as a reader could not tell which word was used.
  const int32_t index = ph::Random::Range(0, static_cast<int>(kSaltWordCount));
  _store.SetString(CheckKey(name), Digest(tag, index, text));
  _store.SetInt(UsedKey(name), index);
}

bool EncryptedPrefs::CheckEncryption(const std::string& name, std::string_view tag,
                                     std::string_view text) const {
  const int32_t index = _store.GetInt(UsedKey(name), 0);
  // Must come before Digest, which indexes _keys unchecked; a stored index of -1 or 10 is refused
  // here.
  if (index < 0 || index >= static_cast<int32_t>(kSaltWordCount)) return false;
  const std::string digest = Digest(tag, index, text);
  const std::string checkKey = CheckKey(name);
  if (!_store.HasKey(checkKey)) return false;
  // Without MD5 every digest is empty: refuse everything rather than accept anything.
  return !digest.empty() && _store.GetString(checkKey, "") == digest;
}

int32_t EncryptedPrefs::GetInt(PrefsKeyType key, int32_t defaultValue) const {
  const std::string name = ToString(key);
  // The 0 is only a placeholder for an absent entry; the check below decides whether the caller
  // gets this value or defaultValue.
  const int32_t value = _store.GetInt(name, 0);
  return CheckEncryption(name, "int", IntCheckText(value)) ? value : defaultValue;
}

void EncryptedPrefs::SetInt(PrefsKeyType key, int32_t value) {
  const std::string name = ToString(key);
  // Opened before the first write and committed after SaveEncryption, so that it spans all three
  // entries: value, digest and salt index.
  ph::PrefsTransaction write(_store);
  _store.SetInt(name, value);
  SaveEncryption(name, "int", IntCheckText(value));
  write.Commit();
}

float EncryptedPrefs::GetFloat(PrefsKeyType key, float defaultValue) const {
  const std::string name = ToString(key);
  const float value = _store.GetFloat(name, 0.0f);
  return CheckEncryption(name, "float", FloatCheckText(value)) ? value : defaultValue;
}

void EncryptedPrefs::SetFloat(PrefsKeyType key, float value) {
  const std::string name = ToString(key);
  ph::PrefsTransaction write(_store);
  _store.SetFloat(name, value);
  SaveEncryption(name, "float", FloatCheckText(value));
  write.Commit();
}

std::string EncryptedPrefs::GetString(PrefsKeyType key, std::string_view defaultValue) const {
  const std::string name = ToString(key);
  std::string value = _store.GetString(name, "");
  // An empty string that passes the check is returned as it is; the default replaces only a
  // refused value.
  if (CheckEncryption(name, "string", value)) return value;
  return std::string(defaultValue);
}

void EncryptedPrefs::SetString(PrefsKeyType key, std::string_view value) {
  const std::string name = ToString(key);
  ph::PrefsTransaction write(_store);
  _store.SetString(name, value);
  SaveEncryption(name, "string", value);
  write.Commit();
}

bool EncryptedPrefs::HasKey(PrefsKeyType key) const {
  return _store.HasKey(ToString(key));
}

void EncryptedPrefs::DeleteKey(PrefsKeyType key) {
  const std::string name = ToString(key);
  ph::PrefsTransaction remove(_store);
  _store.DeleteKey(name);
  _store.DeleteKey(CheckKey(name));
  _store.DeleteKey(UsedKey(name));
  remove.Commit();
}

void EncryptedPrefs::Clear() {
  _store.DeleteAll();
}

}  // namespace basalt
