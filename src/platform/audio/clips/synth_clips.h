#pragma once
// The game's built-in sound effects, synthesised from fixed figures so that the game has sound
// without any audio files. A sound designer replaces one by dropping <assets>/audio/<name>.wav
// next to the game; Load prefers that file when it is there and readable.

#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace ph {

struct SynthClips {
  static AudioClip GiveCustomer();      // "give_customer": a soft pop
  static AudioClip TakeCustomer();      // "take_customer": a higher soft pop
  static AudioClip OpenUpgradePanel();  // "open_upgrade_panel": a short whoosh
  static AudioClip BuyObject();         // "buy_object": a bright two-note chime
  static AudioClip CoinA();             // "coin_a": a single coin ring
  static AudioClip CoinB();             // "coin_b": a double coin clink
  static AudioClip Footstep();          // "footstep": a short soft thud
  static AudioClip GiveMoney();         // "give_money": a short paper tick
  static AudioClip BuildAttraction();   // "build_attraction": a heavy build thud

  static const std::vector<std::string_view>& Names();
  // The synthesised clip of that name; no clip for an unknown name.
  static AudioClip Make(std::string_view name);
  // <assetsDir>/audio/<name>.wav when it exists and reads as a clip (named `name`), else the
  // synthesised one. A file that is there but broken is logged and passed over.
  static AudioClip Load(const std::filesystem::path& assetsDir, std::string_view name);
};

}  // namespace ph
