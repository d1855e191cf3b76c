#pragma once
// Soundscape: the game's music and ambience, each looping for as long as its node lives. The
// music plays in the "Music" group, so the stored music volume and mute apply to it; the
// ambience, a sound of the place like the effects, in the "Default" group. Both hear the
// master layer, so the sound toggle silences them too.
//
// The loops take a few tenths of a second to synthesise, so worker threads make them when the
// component wakes and each starts on the first frame after its clip is ready: the frame loop
// never waits for them. Playback follows the sound device, not the game clock, so the music
// goes on while the game's time stands still.

#include <future>
#include <string_view>

#include "framework/audio/audio_stream.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace ph {
class Scene;
}

namespace basalt {

class Soundscape : public ph::Component {
 public:
  static constexpr std::string_view MusicID = "Music";
  static constexpr std::string_view AmbienceID = "Ambience";
  // The soundscape's own volume for each loop, under the group and master volumes: the
  // ambience sits well below the music, the music below the effects.
  static constexpr float kMusicVolume = 0.8f;
  static constexpr float kAmbienceVolume = 1.0f;
  // A loop comes in partway through its notes (its first sample carries on from its last), so
  // it rises from silence over this long, in seconds of real time, rather than clicking in.
  static constexpr double kFadeInSeconds = 2;

  // A node named "Soundscape" in `scene`, with the soundscape on it.
  static Soundscape& Create(ph::Scene& scene);

  // The loops once they play; null while their clips are being made.
  IAudioStream* Music() const { return _music.Playing(); }
  IAudioStream* Ambience() const { return _ambience.Playing(); }

 protected:
  void Awake() override;
  void Update() override;

 private:
  struct Loop {
    std::future<ph::AudioClip> clip;
    ph::Ref<AudioStream> stream;
    float volume = 1;
    // Seconds since it started playing; negative until then.
    double playedSeconds = -1;
    bool fadedIn = false;
    IAudioStream* Playing() const { return clip.valid() ? nullptr : stream.Get(); }
  };

  // A source and a stream of its own on a child node, made at once so that a run makes the same
  // objects in the same order however fast the worker is (replays rely on that).
  Loop Prepare(std::string_view id, ph::AudioClip (*make)(), float volume);
  // Plays the clip once it is ready, looping, in `group`, from silence.
  static void StartWhenReady(Loop& loop, std::string_view id, IAudioGroup* group);
  // Raises its own volume along the fade-in.
  static void FadeIn(Loop& loop, double unscaledDeltaSeconds);

  Loop _music, _ambience;
};

}  // namespace basalt
