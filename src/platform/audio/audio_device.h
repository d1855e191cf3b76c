#pragma once
// The sound output: OpenAL Soft's default device and a context, or a silent stand-in.
//
// When no output device can be opened (OpenAL Soft does not fall back by itself) or a silent
// device is asked for, playback is simulated: every playing source moves on by the frame time
// given to Update, times its pitch, and finishes when it reaches the end of its clip, exactly
// as it would with sound. Simulated time follows Update rather than the wall clock so that
// headless runs, which step a fixed 1/60 s as fast as they can, hear their sounds end on the
// same frame a real run would.
//
// Only one real device can be open at a time (OpenAL's current context is process-wide); a
// second one turns silent and says so. Main thread only.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>

namespace ph {

struct AudioDeviceOptions {
  // Empty: the system's default output.
  std::string deviceName = {};
  // No OpenAL at all: for headless runs and tests that step time themselves.
  bool silent = false;
};

class AudioDevice {
 public:
  explicit AudioDevice(AudioDeviceOptions options = {});
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // True when nothing reaches the speakers (asked for, or no device could be opened).
  bool IsSilent() const;
  // The output's name as OpenAL gives it, or "silent".
  const std::string& Name() const;

  // Once per frame with the frame's unscaled time. Moves simulated playback on (all sources of
  // a silent device, and any source OpenAL had no voice for) and frees the buffers of clips
  // that nobody holds any more.
  void Update(double unscaledDeltaSeconds);

  // Where the ears are, for sources with a spatial blend above 0.
  void SetListener(const glm::vec3& position, const glm::quat& rotation);

  struct Impl;

 private:
  friend class AudioSource;
  std::unique_ptr<Impl> _impl;
};

}  // namespace ph
