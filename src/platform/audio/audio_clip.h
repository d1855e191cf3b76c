#pragma once
// A named sound: mono 16-bit PCM at a sample rate. Copies share the samples, so a clip can be
// handed to any number of sources and kept in settings by value; a default clip is "no clip".

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace ph {

class AudioClip {
 public:
  AudioClip() = default;
  AudioClip(std::string name, int sampleRate, std::vector<int16_t> samples);
  // Samples in [-1, 1]; values beyond are clamped.
  static AudioClip FromFloat(std::string name, int sampleRate, std::span<const float> samples);

  explicit operator bool() const { return _data != nullptr; }
  const std::string& Name() const;
  int SampleRate() const;
  std::span<const int16_t> Samples() const;
  // Seconds at pitch 1.
  double Length() const;

  // Same samples, not equal contents: two copies of one clip are the same clip.
  friend bool operator==(const AudioClip& a, const AudioClip& b) { return a._data == b._data; }

 private:
  friend class AudioDevice;
  struct Data {
    std::string name;
    int sampleRate = 0;
    std::vector<int16_t> samples;
  };
  std::shared_ptr<const Data> _data;
};

}  // namespace ph
