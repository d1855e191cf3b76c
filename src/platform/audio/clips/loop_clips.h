#pragma once
// The game's music and ambience: long loops synthesised from fixed figures, so the game has them
// without any audio files. They are made to be played with loop on: every note and every
// stretch of noise runs on across the seam, so the last sample leads into the first.
//
// Making one takes a few tenths of a second of arithmetic: do it away from the frame loop.

#include "platform/audio/audio_clip.h"

namespace ph {

struct LoopClips {
  // "music_loop": eight bars in F major at 80 beats a minute (24 s): soft chords, a round bass,
  // a bell melody and a quiet plucked arpeggio.
  static AudioClip Music();
  // "ambience_loop": a quiet outdoor bed (31 s, so it drifts against the music): wind, the
  // murmur of a distant crowd and now and then a bird.
  static AudioClip Ambience();
};

}  // namespace ph
