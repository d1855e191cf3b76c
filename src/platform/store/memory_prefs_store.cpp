/*
 * Holds preferences in a map of variants, where a read succeeds only if the stored type is the one
 * asked for. Transactions nest through a depth counter: the outermost begin copies the whole map,
 * and the outermost end drops that copy or puts it back, depending on a flag the scopes share.
 * Each begin needs exactly one commit or rollback.
 */
#include "platform/store/memory_prefs_store.h"

namespace ph {

template <typename T>
const T* MemoryPrefsStore::Find(std::string_view key) const {
  auto it = _values.find(key);
  // get_if gives null for another type, so GetInt on a key last written by SetFloat returns the
  // default.
  return it == _values.end() ? nullptr : std::get_if<T>(&it->second);
}

void MemoryPrefsStore::Put(std::string_view key, Value value) {
  auto it = _values.find(key);
  if (it == _values.end()) {
    _values.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
}

int32_t MemoryPrefsStore::GetInt(std::string_view key, int32_t defaultValue) const {
  const int32_t* v = Find<int32_t>(key);
  return v ? *v : defaultValue;
}

void MemoryPrefsStore::SetInt(std::string_view key, int32_t value) {
  Put(key, value);
}

float MemoryPrefsStore::GetFloat(std::string_view key, float defaultValue) const {
  const float* v = Find<float>(key);
  return v ? *v : defaultValue;
}

void MemoryPrefsStore::SetFloat(std::string_view key, float value) {
  Put(key, value);
}

std::string MemoryPrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const std::string* v = Find<std::string>(key);
  return v ? *v : std::string(defaultValue);
}

void MemoryPrefsStore::SetString(std::string_view key, std::string_view value) {
  Put(key, std::string(value));
}

bool MemoryPrefsStore::HasKey(std::string_view key) const {
  return _values.count(key) > 0;
}

void MemoryPrefsStore::DeleteKey(std::string_view key) {
  auto it = _values.find(key);
  if (it != _values.end()) _values.erase(it);
}

void MemoryPrefsStore::DeleteAll() {
  _values.clear();
}

}  // namespace ph

namespace ph {

void MemoryPrefsStore::BeginTransaction() {
  if (_depth++ == 0) {
    _before = _values;
    _doomed = false;
  }
}

bool MemoryPrefsStore::CommitTransaction() {
  // An inner rollback at depth 2 sets _doomed and leaves the values alone; the outer commit then
  // reaches depth 0, restores the copy and returns false.
  if (--_depth > 0) return !_doomed;
  if (_doomed) _values = std::move(*_before);
  _before.reset();
  return !_doomed;
}

void MemoryPrefsStore::RollbackTransaction() {
  _doomed = true;
  if (--_depth > 0) return;
  _values = std::move(*_before);
  _before.reset();
}

}  // namespace ph
