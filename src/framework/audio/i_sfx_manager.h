#pragma once
// What park and UI code know of sound: ask for a kind, and it plays. Callers never check the
// result; one that keeps the stream may use it only until it completes (streams are reused).
//
//   basalt::SfxManager::Instance().Play(basalt::SfxType::TakeMoney);

#include "framework/audio/sfx_type.h"

namespace basalt {

class IAudioStream;

class ISfxManager {
 public:
  virtual ~ISfxManager() = default;
  // The stream playing the effect; null when the kind has nothing configured to play.
  virtual IAudioStream* Play(SfxType sfxType) = 0;
};

}  // namespace basalt
