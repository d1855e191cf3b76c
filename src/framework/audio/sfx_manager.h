#pragma once
// SfxManager: turns a request for a kind into a playing pooled stream, as the kind's entry in
// the sound-effect configuration says. It keeps no state between requests; the boot does not
// create it, so the first request of a run does (through Instance()).

#include "framework/audio/i_sfx_manager.h"
#include "framework/service.h"

namespace basalt {

class SfxManager : public Service<SfxManager, ISfxManager> {
 public:
  static constexpr const char* kServiceName = "SfxManager";

  IAudioStream* Play(SfxType sfxType) override;
};

}  // namespace basalt
