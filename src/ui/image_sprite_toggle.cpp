/*
 * Builds the cross-fade as one tween sequence on the image's colour, with the sprite swap as a
 * callback between two half-length fades, when the alpha has reached zero.
 */
#include "ui/image_sprite_toggle.h"

#include "platform/core/node.h"
#include "platform/tween/tweens.h"
#include "platform/ui/image.h"

namespace ui {

void ImageSpriteToggle::Awake() {
  _image = ph::Ref<ph::ui::Image>(GetNode().GetComponent<ph::ui::Image>());
  if (auto* image = _image.Get()) _onToggleSprite = image->GetSprite();
}

void ImageSpriteToggle::OnDisable() {
  _seq.Kill();
}

void ImageSpriteToggle::Toggle(bool isOn) {
  ph::ui::Image* image = _image.Get();
  if (!image) return;
  ph::ui::SpritePtr target = isOn ? _onToggleSprite : _offTogglSprite;
  // The closures hold a Ref and test it on each call, because the image may be gone before the
  // sequence ends.
  ph::Ref<ph::ui::Image> ref = _image;
  auto get = [ref] { return ref.Get() ? ref.Get()->Color() : glm::vec4(0.0f); };
  auto set = [ref](glm::vec4 c) {
    if (auto* i = ref.Get()) i->SetColor(c);
  };
  const float half = _transitionDuration * 0.5f;
  _seq = ph::CreateSequence(GetEngine());
  _seq.SetTarget(ph::Ref<ph::Object>(image));
  _seq.Append(ph::FadeTo(get, set, 0.0f, half, image).SetEase(_transitionEase))
      .AppendCallback([ref, target] {
        if (auto* i = ref.Get()) i->SetSprite(target);
      })
      .Append(ph::FadeTo(get, set, 1.0f, half, image).SetEase(_transitionEase));
}

}  // namespace ui
