#pragma once
// An SQLite VFS over the default one that counts the syncs asked for on one thread and on
// every other, so a test can see which thread waits for the disk. Installed as the default
// for its lifetime; connections opened meanwhile go through it.

#include <sqlite3.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace ph::test {

class CountingVfs {
 public:
  CountingVfs() {
    _real = sqlite3_vfs_find(nullptr);
    _vfs = *_real;
    _vfs.zName = "counting";
    _vfs.szOsFile = static_cast<int>(sizeof(File)) + _real->szOsFile;
    _vfs.pAppData = this;
    _vfs.xOpen = &Open;
    Instance() = this;
    sqlite3_vfs_register(&_vfs, 1);
  }
  ~CountingVfs() {
    sqlite3_vfs_register(_real, 1);
    sqlite3_vfs_unregister(&_vfs);
    Instance() = nullptr;
  }
  CountingVfs(const CountingVfs&) = delete;
  CountingVfs& operator=(const CountingVfs&) = delete;

  // Counts from now; the thread that made this VFS is the one counted apart.
  void Reset() {
    _ownerSyncs = 0;
    _otherSyncs = 0;
  }
  int OwnerSyncs() const { return _ownerSyncs; }
  int OtherSyncs() const { return _otherSyncs; }

 private:
  struct File {
    sqlite3_file base;
    sqlite3_file* real;  // stored right after this struct
  };

  static CountingVfs*& Instance() {
    static CountingVfs* instance = nullptr;
    return instance;
  }
  static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

  static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags,
                  int* outFlags) {
    auto* self = static_cast<CountingVfs*>(vfs->pAppData);
    auto* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->base.pMethods = nullptr;
    int rc = self->_real->xOpen(self->_real, name, file->real, flags, outFlags);
    if (file->real->pMethods) file->base.pMethods = Methods(file->real->pMethods);
    return rc;
  }

  // The real file's methods with xSync counted; one table per real table (the unix VFS
  // has a few), made on first use.
  static const sqlite3_io_methods* Methods(const sqlite3_io_methods* real) {
    static std::mutex mutex;
    static std::vector<std::pair<const sqlite3_io_methods*, std::unique_ptr<sqlite3_io_methods>>>
        tables;
    std::lock_guard lock(mutex);
    for (auto& [from, to] : tables) {
      if (from == real) return to.get();
    }
    auto table = std::make_unique<sqlite3_io_methods>(*real);
    table->xClose = [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); };
#define PH_FORWARD(name, params, args) \
  table->name = [] params { return Real(f)->pMethods->name args; }
    PH_FORWARD(xRead, (sqlite3_file * f, void* p, int n, sqlite3_int64 o), (Real(f), p, n, o));
    PH_FORWARD(xWrite, (sqlite3_file * f, const void* p, int n, sqlite3_int64 o),
               (Real(f), p, n, o));
    PH_FORWARD(xTruncate, (sqlite3_file * f, sqlite3_int64 n), (Real(f), n));
    PH_FORWARD(xFileSize, (sqlite3_file * f, sqlite3_int64 * n), (Real(f), n));
    PH_FORWARD(xLock, (sqlite3_file * f, int l), (Real(f), l));
    PH_FORWARD(xUnlock, (sqlite3_file * f, int l), (Real(f), l));
    PH_FORWARD(xCheckReservedLock, (sqlite3_file * f, int* r), (Real(f), r));
    PH_FORWARD(xFileControl, (sqlite3_file * f, int op, void* a), (Real(f), op, a));
    PH_FORWARD(xSectorSize, (sqlite3_file * f), (Real(f)));
    PH_FORWARD(xDeviceCharacteristics, (sqlite3_file * f), (Real(f)));
    if (real->iVersion >= 2) {
      PH_FORWARD(xShmMap, (sqlite3_file * f, int i, int n, int w, void volatile** p),
                 (Real(f), i, n, w, p));
      PH_FORWARD(xShmLock, (sqlite3_file * f, int o, int n, int fl), (Real(f), o, n, fl));
      table->xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
      PH_FORWARD(xShmUnmap, (sqlite3_file * f, int d), (Real(f), d));
    }
    if (real->iVersion >= 3) {
      PH_FORWARD(xFetch, (sqlite3_file * f, sqlite3_int64 o, int n, void** p), (Real(f), o, n, p));
      PH_FORWARD(xUnfetch, (sqlite3_file * f, sqlite3_int64 o, void* p), (Real(f), o, p));
    }
#undef PH_FORWARD
    table->xSync = [](sqlite3_file* f, int flags) {
      if (CountingVfs* self = Instance()) {
        ++(std::this_thread::get_id() == self->_owner ? self->_ownerSyncs : self->_otherSyncs);
      }
      return Real(f)->pMethods->xSync(Real(f), flags);
    };
    tables.emplace_back(real, std::move(table));
    return tables.back().second.get();
  }

  sqlite3_vfs* _real = nullptr;
  sqlite3_vfs _vfs{};
  const std::thread::id _owner = std::this_thread::get_id();
  std::atomic<int> _ownerSyncs{0};
  std::atomic<int> _otherSyncs{0};
};

}  // namespace ph::test
