#pragma once
// The sound check behind `parkhand --play-sfx KIND`: plays one sound effect through the whole
// audio stack (sound-effect service, stream pool, the three layers, the stored settings) and
// steps the engine until that sound has completed.
//
// Call it after the boot's services exist, or on an engine with the preference store and the
// assets folder already installed: the services it needs that are still missing (JSON, data,
// the three audio services) are created first, in boot order, as the boot would. With a real
// output device the engine is stepped in real time, since the device plays in real time; on a
// silent device it steps 1/60 s frames as fast as it can.
//
// Returns 0 when the sound completed. An unknown kind prints the kinds and returns 2; a kind
// with nothing to play, or a sound that does not end within `limitSeconds` (a looping one), is
// reported and returns 1. Messages go to `out` and `err`.

#include <iosfwd>
#include <string_view>

namespace ph {
class Engine;
}

namespace basalt {

int PlaySfxCheck(ph::Engine& engine, std::string_view kind, std::ostream& out, std::ostream& err,
                 double limitSeconds = 10);
// To the standard streams.
int PlaySfxCheck(ph::Engine& engine, std::string_view kind);

}  // namespace basalt
