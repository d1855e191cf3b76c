#pragma once
// ImageSpriteToggle: cross-fades the image on its node between two sprites: the sprite the
// image shows at creation stands for "on", the authored off sprite for "off". Toggle fades
// the image out over half the transition, swaps the sprite and fades it back in. A running
// cross-fade is not stopped by the next one; disabling the component kills it where it stands.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/tween/sequence.h"
#include "platform/ui/sprite.h"

namespace ph::ui {
class Image;
}

namespace ui {

class ImageSpriteToggle : public ph::Component {
 public:
  static constexpr float kDefaultTransitionDuration = 0.3f;

  void Toggle(bool isOn);

  void SetOffSprite(ph::ui::SpritePtr sprite) { _offTogglSprite = std::move(sprite); }
  void SetTransitionDuration(float seconds) { _transitionDuration = seconds; }
  void SetTransitionEase(ph::Ease ease) { _transitionEase = ease; }
  const ph::ui::SpritePtr& OnSprite() const { return _onToggleSprite; }
  const ph::ui::SpritePtr& OffSprite() const { return _offTogglSprite; }
  ph::ui::Image* GetImage() const { return _image.Get(); }
  const ph::Sequence& Seq() const { return _seq; }

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  ph::ui::SpritePtr _offTogglSprite;
  float _transitionDuration = kDefaultTransitionDuration;
  ph::Ease _transitionEase = ph::Ease::OutQuad;
  ph::Ref<ph::ui::Image> _image;
  ph::ui::SpritePtr _onToggleSprite;
  ph::Sequence _seq;
};

}  // namespace ui
