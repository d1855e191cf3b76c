#pragma once
// Event<Args...>: an ordered list of callbacks raised synchronously.
// Raising walks a snapshot: a handler added while raising is called from the next raise on;
// a handler removed while raising is not called any more, even later in the same raise.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ph {

namespace detail {
struct EventSlotBase {
  virtual ~EventSlotBase() = default;
  virtual void Remove(uint64_t id) = 0;
};
}  // namespace detail

// Unsubscribes when it goes (or on Unsubscribe); Release() keeps the handler for good.
class Subscription {
 public:
  Subscription() = default;
  Subscription(std::weak_ptr<detail::EventSlotBase> list, uint64_t id)
      : _list(std::move(list)), _id(id) {}
  Subscription(Subscription&& o) noexcept : _list(std::move(o._list)), _id(o._id) { o._id = 0; }
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      Unsubscribe();
      _list = std::move(o._list);
      _id = o._id;
      o._id = 0;
    }
    return *this;
  }
  ~Subscription() { Unsubscribe(); }

  void Unsubscribe() {
    if (_id == 0) return;
    if (auto l = _list.lock()) l->Remove(_id);
    _id = 0;
  }
  void Release() { _id = 0; }
  bool IsSubscribed() const { return _id != 0 && !_list.expired(); }

 private:
  std::weak_ptr<detail::EventSlotBase> _list;
  uint64_t _id = 0;
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() : _slots(std::make_shared<Slots>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  [[nodiscard]] Subscription Subscribe(Handler handler) {
    const uint64_t id = _slots->nextId++;
    _slots->entries.push_back(std::make_shared<Entry>(Entry{id, std::move(handler), true}));
    return Subscription(_slots, id);
  }

  void Raise(Args... args) {
    // Copy of the list, so handlers may change subscriptions while we walk it.
    auto snapshot = _slots->entries;
    for (auto& e : snapshot)
      if (e->alive) e->handler(args...);
  }

  size_t Count() const { return _slots->entries.size(); }
  void Clear() {
    for (auto& e : _slots->entries) e->alive = false;
    _slots->entries.clear();
  }

 private:
  struct Entry {
    uint64_t id;
    Handler handler;
    bool alive;
  };
  struct Slots : detail::EventSlotBase {
    std::vector<std::shared_ptr<Entry>> entries;
    uint64_t nextId = 1;
    void Remove(uint64_t id) override {
      for (auto it = entries.begin(); it != entries.end(); ++it) {
        if ((*it)->id == id) {
          (*it)->alive = false;
          entries.erase(it);
          return;
        }
      }
    }
  };
  std::shared_ptr<Slots> _slots;
};

}  // namespace ph
