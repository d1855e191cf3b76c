#include "platform/audio/wav_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/core/log.h"

namespace ph {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// A sound effect is seconds long; anything far bigger is not what this reader is for.
constexpr uintmax_t kMaxFileBytes = 256u << 20;

// Bytes 2..15 of the KSDATAFORMAT_SUBTYPE GUIDs; the first two hold the plain format tag.
constexpr std::array<uint8_t, 14> kSubtypeTail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                  0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

uint16_t U16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// One sample as a fraction of full scale.
double SampleAt(const uint8_t* p, uint16_t format, uint16_t bits) {
  if (format == kFormatFloat) {
    float f;
    const uint32_t u = U32(p);
    std::memcpy(&f, &u, sizeof f);
    return std::isfinite(f) ? f : 0.0;
  }
  switch (bits) {
    case 8:
      return (p[0] - 128) / 128.0;
    case 16:
      return static_cast<int16_t>(U16(p)) / 32768.0;
    case 24: {
      int32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
      if (v & 0x800000) v -= 0x1000000;
      return v / 8388608.0;
    }
    default:
      return static_cast<int32_t>(U32(p)) / 2147483648.0;
  }
}

struct Format {
  uint16_t tag = 0;
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  uint16_t blockAlign = 0;
  uint16_t bits = 0;
};

bool ReadFormat(std::span<const uint8_t> chunk, Format& f, std::string& error) {
  if (chunk.size() < 16) {
    error = "its fmt chunk is too short";
    return false;
  }
  f.tag = U16(&chunk[0]);
  f.channels = U16(&chunk[2]);
  f.sampleRate = U32(&chunk[4]);
  f.blockAlign = U16(&chunk[12]);
  f.bits = U16(&chunk[14]);
  if (f.tag == kFormatExtensible) {
    if (chunk.size() < 40) {
      error = "its extensible fmt chunk is too short";
      return false;
    }
    if (!std::equal(kSubtypeTail.begin(), kSubtypeTail.end(), chunk.begin() + 26)) {
      error = "its sample format is not PCM or float";
      return false;
    }
    f.tag = U16(&chunk[24]);
  }
  if (f.tag != kFormatPcm && f.tag != kFormatFloat) {
    error = "its sample format (" + std::to_string(f.tag) + ") is not PCM or float";
    return false;
  }
  const bool bitsOk = f.tag == kFormatFloat
                          ? f.bits == 32
                          : (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
  if (!bitsOk) {
    error = std::to_string(f.bits) + "-bit samples are not supported";
    return false;
  }
  if (f.channels == 0) {
    error = "it has no channels";
    return false;
  }
  if (f.sampleRate == 0 || f.sampleRate > 768000) {
    error = "its sample rate (" + std::to_string(f.sampleRate) + ") is not usable";
    return false;
  }
  if (f.blockAlign != f.channels * (f.bits / 8)) {
    error = "its block size does not match its channels and bits";
    return false;
  }
  return true;
}

}  // namespace

std::optional<AudioClip> DecodeWav(std::span<const uint8_t> bytes, std::string name,
                                   std::string& error) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = "it is not a RIFF WAVE file";
    return std::nullopt;
  }
  // Chunk sizes are trusted only as far as the bytes go: writers that were cut off leave
  // sizes that run past the end, and the RIFF size is often wrong.
  std::optional<Format> format;
  std::span<const uint8_t> data;
  bool haveData = false;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const uint8_t* header = bytes.data() + at;
    const size_t declared = U32(header + 4);
    const size_t available = bytes.size() - (at + 8);
    const auto body = bytes.subspan(at + 8, std::min(declared, available));
    if (std::memcmp(header, "fmt ", 4) == 0 && !format) {
      Format f;
      if (!ReadFormat(body, f, error)) return std::nullopt;
      format = f;
    } else if (std::memcmp(header, "data", 4) == 0 && !haveData) {
      data = body;
      haveData = true;
    }
    if (declared >= available) break;
    at += 8 + declared + (declared & 1);  // chunks are padded to even sizes
  }
  if (!format) {
    error = "it has no fmt chunk";
    return std::nullopt;
  }
  if (!haveData) {
    error = "it has no data chunk";
    return std::nullopt;
  }
  const Format& f = *format;
  const size_t frames = data.size() / f.blockAlign;
  if (frames == 0) {
    error = "it holds no samples";
    return std::nullopt;
  }
  const size_t bytesPerSample = f.bits / 8;
  std::vector<int16_t> mono(frames);
  for (size_t i = 0; i < frames; ++i) {
    const uint8_t* frame = data.data() + i * f.blockAlign;
    double sum = 0;
    for (uint16_t c = 0; c < f.channels; ++c) {
      sum += SampleAt(frame + c * bytesPerSample, f.tag, f.bits);
    }
    const double x = std::clamp(sum / f.channels, -1.0, 1.0);
    mono[i] = static_cast<int16_t>(std::clamp(std::lround(x * 32768.0), -32768L, 32767L));
  }
  return AudioClip(std::move(name), static_cast<int>(f.sampleRate), std::move(mono));
}

std::optional<AudioClip> LoadWav(const std::filesystem::path& file, std::string name) {
  if (name.empty()) name = file.stem().string();
  auto fail = [&](const std::string& why) {
    log::Error("Cannot load audio clip \"" + file.string() + "\": " + why);
    return std::nullopt;
  };
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) return fail("the file cannot be read (" + ec.message() + ")");
  if (size > kMaxFileBytes) return fail("the file is too large for a sound clip");
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    return fail("the file cannot be read");
  }
  std::string error;
  auto clip = DecodeWav(bytes, std::move(name), error);
  if (!clip) return fail(error);
  return clip;
}

}  // namespace ph
