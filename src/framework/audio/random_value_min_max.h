#pragma once
// RandomValueMinMax: a configured number that is either fixed or drawn afresh, uniformly
// between a minimum and a maximum (both included), each time it is read. The two kinds only
// label the value and give the range an editor would offer; playback reads neither.

#include <string_view>
#include <utility>

namespace basalt {

class RandomValueMinMax {
 public:
  virtual ~RandomValueMinMax() = default;

  bool isRandom = false;
  float value = 1;
  // Minimum, then maximum.
  std::pair<float, float> randomMinMax{1.0f, 1.0f};

  virtual std::string_view Label() const { return "Value"; }
  virtual float From() const { return 0; }
  virtual float To() const { return 1; }

  // `value`, or a draw from the game's shared random source.
  float GetValue() const;
  // The lowest value GetValue can give.
  float Lowest() const;

  bool operator==(const RandomValueMinMax& o) const {
    return isRandom == o.isRandom && value == o.value && randomMinMax == o.randomMinMax;
  }
};

class RandomValueMinMaxVolume : public RandomValueMinMax {
 public:
  std::string_view Label() const override { return "Volume"; }
  float From() const override { return 0; }
  float To() const override { return 1; }
};

class RandomValueMinMaxPitch : public RandomValueMinMax {
 public:
  std::string_view Label() const override { return "Pitch"; }
  float From() const override { return -3; }
  float To() const override { return 3; }
};

}  // namespace basalt
