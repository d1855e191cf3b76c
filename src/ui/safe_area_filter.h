#pragma once
// SafeAreaFilter: fits a full-screen UI rectangle into the part of the screen free of notches
// and rounded corners, once, when it is made (later changes of orientation are not followed).

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/render/camera_math.h"

namespace ui {

class SafeAreaFilter : public ph::Component {
 public:
  struct Anchors {
    glm::vec2 min{0.0f};
    glm::vec2 max{1.0f};
  };
  // The safe area (pixels, bottom-left origin) as anchors of a screen-sized parent.
  static Anchors SafeAreaAnchors(const ph::Rect& safeArea, glm::ivec2 screenSize);

 protected:
  void Awake() override;
};

}  // namespace ui
