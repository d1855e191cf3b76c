#pragma once
// The preference store: persistent string keys holding 32-bit integers, 32-bit floats or
// strings. Every value has one kind; asking for it as another kind gives the caller's default,
// as a phone's preference store does.
//
// Writes that belong together go in one PrefsTransaction, so a crash keeps all of them or none:
//
//   ph::PrefsTransaction move(store);
//   store.SetInt("Coaster_money", 0);
//   store.SetInt("Money", wallet + pile);
//   move.Commit();  // without it (an early return, an exception) nothing of the above is kept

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

 protected:
  friend class PrefsTransaction;
  // Used through PrefsTransaction only. Scopes nest: an inner scope joins the outer one, and
  // an inner scope that ends without Commit makes the outer Commit fail.
  virtual void BeginTransaction() = 0;
  // False when nothing was kept: a write inside failed, an inner scope rolled back, or the
  // commit itself failed. Values read afterwards are then those from before the scope.
  virtual bool CommitTransaction() = 0;
  virtual void RollbackTransaction() = 0;
};

// A scope whose writes are kept together or not at all. Commit once; a scope that ends
// without Commit rolls back, and reads give the values from before it again.
class PrefsTransaction {
 public:
  explicit PrefsTransaction(IPrefsStore& store) : _store(&store) { store.BeginTransaction(); }
  ~PrefsTransaction() {
    if (_store) _store->RollbackTransaction();
  }
  PrefsTransaction(const PrefsTransaction&) = delete;
  PrefsTransaction& operator=(const PrefsTransaction&) = delete;

  // True when every write of the scope is committed (or, nested, still on its way to be).
  bool Commit() {
    IPrefsStore* store = _store;
    _store = nullptr;
    return store && store->CommitTransaction();
  }

 private:
  IPrefsStore* _store;
};

// The game's store: `prefs.sqlite3` in `dataDir` (see SqlitePrefsStore). Never null; if the
// file cannot be used at all the store keeps values in memory for this run and says so in
// the log.
std::unique_ptr<IPrefsStore> OpenPrefsStore(const std::filesystem::path& dataDir);

}  // namespace ph
