#pragma once
// Recording backend for tests: remembers every call that got past the global flag.

#include <vector>

#include "platform/haptics/haptics.h"

namespace ph {

class RecordingHapticsBackend : public IHapticsBackend {
 public:
  bool Play(HapticKind kind) override {
    _calls.push_back(kind);
    return true;
  }
  const std::vector<HapticKind>& Calls() const { return _calls; }
  void Clear() { _calls.clear(); }

 private:
  std::vector<HapticKind> _calls;
};

}  // namespace ph
