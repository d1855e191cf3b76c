#pragma once
// AudioSourceComponent: a sound player on a node, the engine side of ph::AudioSource. It plays
// on the device of its engine's AudioOutput. Streams (AudioStream) drive it; game code does
// not touch it.

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"

namespace basalt {

class AudioSourceComponent : public ph::Component {
 public:
  // Made on the device of the current engine.
  AudioSourceComponent();

  ph::AudioSource& Source() { return _source; }
  const ph::AudioSource& Source() const { return _source; }

 protected:
  // A source on a node that goes away must not keep sounding until the end of the frame.
  void OnDestroy() override { _source.Stop(); }

 private:
  ph::AudioSource _source;
};

}  // namespace basalt
