#pragma once
// AudioStreamManager: the pool of streams, a framework service. Sounds are played without
// making objects: it starts with 10 ready streams and grows to the largest number of sounds
// playing at once.

#include "framework/audio/audio_stream.h"
#include "framework/pools/pool.h"
#include "framework/service.h"
#include "platform/core/engine.h"

namespace basalt {

class IAudioStreamManager {
 public:
  virtual ~IAudioStreamManager() = default;
  // A pooled stream, taken and reset, that goes back to the pool when it completes (that
  // callback comes first, before any the caller adds). Play it in the same frame.
  virtual AudioStream::Builder GetStreamBuilder() = 0;
};

class AudioStreamManager : public Service<AudioStreamManager, IAudioStreamManager> {
 public:
  static constexpr const char* kServiceName = "AudioStreamManager";
  static constexpr int kInitialStreams = 10;
  static constexpr const char* kPoolName = "Pool_AudioStreams";

  AudioStream::Builder GetStreamBuilder() override;

  // Null if someone destroyed it.
  Pool* StreamPool() const { return _audioStreamPool.Get(); }
  // The object the copies are made from: inactive, it never plays.
  ph::Node* TemplateObject() const { return _templateObject.Get(); }

 protected:
  void SetUp() override;

 private:
  void MakePool();

  ph::Ref<Pool> _audioStreamPool;
  ph::Ref<ph::Node> _templateObject;
  ph::Template _template;
};

}  // namespace basalt
