#pragma once
// Reads WAVE files into clips through SDL_LoadWAV: integer PCM of 8, 16, 24 or 32 bits, 32-bit
// float, plain or WAVE_FORMAT_EXTENSIBLE, IMA and MS ADPCM, A-law and mu-law; any number of
// channels mixed down to mono, 16 bits.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "platform/audio/audio_clip.h"

namespace ph {

// A file that cannot be read as a clip logs an error saying why and gives no clip.
// The clip is named after the file's stem unless a name is given.
std::optional<AudioClip> LoadWav(const std::filesystem::path& file, std::string name = {});

// The same from bytes in memory; on failure `error` says why.
std::optional<AudioClip> DecodeWav(std::span<const uint8_t> bytes, std::string name,
                                   std::string& error);

}  // namespace ph
