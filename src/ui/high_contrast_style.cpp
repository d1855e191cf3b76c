/*
 * Prepares both looks once in Start and then only switches between them. Start collects the texts
 * below the node, remembers the colour of a text's own shadow and adds eight disabled outline
 * shadows per text; Apply toggles these and recolours the original. Texts added after Start are
 * not styled.
 */
#include "ui/high_contrast_style.h"

#include "platform/core/node.h"
#include "platform/ui/shadow_effect.h"
#include "platform/ui/text.h"
#include "ui/accessibility_settings.h"

namespace ui {

void HighContrastStyle::Start() {
  // The label is complete by its first frame: its texts are all there.
  for (ph::ui::Text* text : GetNode().GetComponentsInChildren<ph::ui::Text>(true)) {
    Styled s;
    s.text = ph::Ref<ph::ui::Text>(text);
    ph::Node& node = text->GetNode();
    // Looked up before the rings are added, as a ring is a ShadowEffect too.
    if (auto* shadow = node.GetComponent<ph::ui::ShadowEffect>()) {
      s.shadow = ph::Ref<ph::ui::ShadowEffect>(shadow);
      s.shadowColor = shadow->EffectColor();
    }
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        if (dx == 0 && dy == 0) continue;
        // Offsets run from (-3, -3) to (3, 3), so the corner shadows lie about 4.24 units out.
        auto& ring =
            node.AddComponent<ph::ui::ShadowEffect>(kOutline, glm::vec2(dx, dy) * kOutlineWidth);
        ring.SetEnabled(false);
        s.outline.emplace_back(ring);
      }
    }
    _styled.push_back(std::move(s));
  }
  AccessibilitySettings& settings = AccessibilitySettings::Of(GetEngine());
  _onChanged = settings.OnChanged().Subscribe(
      [this] { Apply(AccessibilitySettings::Of(GetEngine()).HighContrast()); });
  Apply(settings.HighContrast());
}

void HighContrastStyle::Apply(bool on) {
  _applied = on;
  for (Styled& s : _styled) {
    if (ph::ui::ShadowEffect* shadow = s.shadow.Get())
      shadow->SetEffectColor(on ? kOutline : s.shadowColor);
    for (auto& ring : s.outline)
      if (ring) ring->SetEnabled(on);
  }
}

}  // namespace ui
