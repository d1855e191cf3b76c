/*
 * Turns a WAVE file into a mono 16-bit clip. LoadWav reads the file under a size limit and hands
 * the bytes to DecodeWav, which lets SDL decode them, checks the format and rate SDL reports, and
 * averages the channels of each frame. A failure at either step comes back as text in an error
 * string, which LoadWav logs with the file's path; DecodeWav itself logs nothing.
 */
#include "platform/audio/wav_reader.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/core/bounded_file.h"
#include "platform/core/log.h"

namespace ph {

namespace {

// A sound effect is seconds long; anything far bigger is not what this reader is for.
constexpr size_t kMaxFileBytes = 256u << 20;

// One sample of SDL's decoded buffer as a fraction of full scale. SDL hands 24-bit PCM over
// as 32-bit, and ADPCM, A-law and mu-law as 16-bit.
double SampleAt(const uint8_t* p, SDL_AudioFormat format) {
  switch (format) {
    case AUDIO_U8:
      // Unsigned 8-bit audio rests at 128, so 0 becomes -1 and 255 just under 1.
      return (p[0] - 128) / 128.0;
    case AUDIO_S16LSB: {
      int16_t v;
      std::memcpy(&v, p, sizeof v);
      return v / 32768.0;
    }
    case AUDIO_S32LSB: {
      int32_t v;
      std::memcpy(&v, p, sizeof v);
      return v / 2147483648.0;
    }
    default: {  // AUDIO_F32LSB
      float f;
      std::memcpy(&f, p, sizeof f);
      // A NaN would pass through the later clamp and leave the rounding without a defined result.
      return std::isfinite(f) ? f : 0.0;
    }
  }
}

// SDL frees its buffer on every way out.
struct SdlWav {
  Uint8* data = nullptr;
  SdlWav() = default;
  // A copy would free the same buffer twice.
  SdlWav(const SdlWav&) = delete;
  SdlWav& operator=(const SdlWav&) = delete;
  ~SdlWav() { SDL_FreeWAV(data); }
};

}  // namespace

std::optional<AudioClip> DecodeWav(std::span<const uint8_t> bytes, std::string name,
                                   std::string& error) {
  if (bytes.empty()) {
    error = "it is empty";
    return std::nullopt;
  }
  if (bytes.size() > kMaxFileBytes) {
    error = "it is too large for a sound clip";
    return std::nullopt;
  }
  // The size check above also keeps this cast to int in range.
  SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_AudioSpec spec{};
  SdlWav wav;
  Uint32 length = 0;
  // The 1 has SDL close the stream, whether or not the load works.
  if (!in || !SDL_LoadWAV_RW(in, 1, &spec, &wav.data, &length)) {
    error = std::string("SDL cannot read it: ") + SDL_GetError();
    return std::nullopt;
  }
  const SDL_AudioFormat format = spec.format;
  // Another format would fall to SampleAt's default case and be read as float.
  if (format != AUDIO_U8 && format != AUDIO_S16LSB && format != AUDIO_S32LSB &&
      format != AUDIO_F32LSB) {
    error = "its sample format is not supported";
    return std::nullopt;
  }
  if (spec.freq <= 0 || spec.freq > 768000) {
    error = "its sample rate (" + std::to_string(spec.freq) + ") is not usable";
    return std::nullopt;
  }
  const size_t bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
  const size_t frameBytes = bytesPerSample * spec.channels;
  // A partial frame at the end is dropped: 10 bytes of 16-bit stereo, at 4 bytes a frame, make 2
  // frames.
  const size_t frames = frameBytes == 0 ? 0 : length / frameBytes;
  if (frames == 0) {
    error = "it holds no samples";
    return std::nullopt;
  }
  std::vector<int16_t> mono(frames);
  for (size_t i = 0; i < frames; ++i) {
    const uint8_t* frame = wav.data + i * frameBytes;
    double sum = 0;
    for (int c = 0; c < spec.channels; ++c) sum += SampleAt(frame + c * bytesPerSample, format);
    const double x = std::clamp(sum / spec.channels, -1.0, 1.0);
    // Full scale, 1.0, comes to 32768, one more than 16 bits hold, so it is brought down to 32767;
    // -1.0 fits as it is.
    mono[i] = static_cast<int16_t>(std::clamp(std::lround(x * 32768.0), -32768L, 32767L));
  }
  return AudioClip(std::move(name), spec.freq, std::move(mono));
}

std::optional<AudioClip> LoadWav(const std::filesystem::path& file, std::string name) {
  if (name.empty()) name = file.stem().string();
  auto fail = [&](const std::string& why) {
    log::Error("Cannot load audio clip \"" + file.string() + "\": " + why);
    return std::nullopt;
  };
  std::string error;
  const std::optional<std::string> bytes = ReadBoundedFile(file, kMaxFileBytes, error);
  if (!bytes) return fail(error);
  // The span only borrows from bytes, which outlives the call.
  auto clip = DecodeWav(std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()),
                        std::move(name), error);
  if (!clip) return fail(error);
  return clip;
}

}  // namespace ph
