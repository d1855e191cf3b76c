#pragma once
// Icons: the game's pictograms, drawn here from circles, boxes, polygons and strokes and baked
// once into textures: "coin", "banknote", "person", "arrow" (pointing right), "speaker_on",
// "speaker_off", "vibration_on", "vibration_off", "gear", "bus", "ticket", "queue". Coin and
// banknote are in colour; the rest are white, so an image's colour tints them.
//
//   image.SetSprite(ph::ui::Icons::Get("coin"));

#include <string>
#include <string_view>
#include <vector>

#include "platform/render/image.h"
#include "platform/ui/sprite.h"

namespace ph::ui {

class Icons {
 public:
  // Baked on first use and kept; null (logged) for an unknown name.
  static SpritePtr Get(std::string_view name);
  static const std::vector<std::string>& Names();
  // The picture itself, `size` pixels square, without caching.
  static ph::Image Draw(std::string_view name, int size = 128);
};

}  // namespace ph::ui
