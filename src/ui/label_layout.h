#pragma once
// LabelLayout: keeps the world labels readable. It sits on the container of the world labels
// (which spans the screen) and runs after every label has taken its anchor for the frame. Each
// label's anchor stays where the world puts it; the layout only nudges the rectangle (its
// anchored position) so that:
//   - no two shown labels overlap (a queue's "4/4" never reads into the crowd's "4/10"),
//   - no label lies under a panel of the HUD (the money counter, the settings bar, the
//     upgrade panel, the game speed),
//   - no label is cut at an edge of the screen,
//   - no station label ("UPGRADE") covers a queue's slot marks, which show what the queue's
//     count means (the counts themselves stand at their queue's end and may), nor a station's
//     attendant, who waves to say the same as the label.
// Labels are placed in the container's order; a label that collides goes to the nearest free
// place beside whatever is in its way, so it still sits next to what it counts. Hidden labels
// (switched off, hiding, or faded out off the screen) take no room. A label that steps back when
// crowded (a pile's amount) fades out while no place near its point is free; any label but the
// goal arrow fades out while there is no free place at all and its own lies under a panel.

#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/object.h"
#include "platform/ui/layout_controller.h"

namespace ph::ui {
class RectTransform;
}

namespace park {
class CustomerQueue;
}

namespace ui {

class LabelLayout : public ph::ui::LayoutController {
 public:
  // An axis-aligned box in canvas units.
  struct Box {
    glm::vec2 min{0.0f}, max{0.0f};
    bool Overlaps(const Box& o) const {
      return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
    Box Moved(const glm::vec2& d) const { return {min + d, max + d}; }
  };

  // Space kept between two labels and between a label and a panel or the screen's edge.
  static constexpr float kGap = 6.0f;

  // A panel of the HUD that labels keep out from while it is active (on any canvas).
  void AddKeepOut(ph::Ref<ph::ui::RectTransform> panel) { _keepOuts.push_back(panel); }
  // A queue whose slot marks (those of its bought levels) station labels keep off while it is
  // active.
  void AddGroundKeepOut(ph::Ref<park::CustomerQueue> queue) { _queues.push_back(queue); }
  // A figure standing at `figure` (an attendant) that station labels keep off while it is
  // active: an upright box of kFigureHeight, kFigureHalfWidth either side of it.
  void AddFigureKeepOut(ph::Ref<ph::Node> figure) { _figures.push_back(figure); }
  static constexpr float kFigureHeight = 1.9f;
  static constexpr float kFigureHalfWidth = 0.45f;

  void ApplyLayout() override;

  // What a wanted box may do beyond keeping clear of the labels before it and the panels.
  struct Rules {
    // It keeps clear of the ground's boxes too.
    bool keepsOffGround = false;
    // The farthest it may be moved; with no free place that near it steps back: it takes no
    // room and is shown nowhere, rather than stand far from what it labels.
    float maxMove = std::numeric_limits<float>::infinity();
    // With no free place anywhere, it still shows where it is, even under a panel (the goal
    // arrow); any other label then steps back rather than lie under a panel (a wide upgrade
    // panel at a large UI scale can leave no free place at all).
    bool alwaysShown = false;
  };
  struct Placed {
    glm::vec2 move{0.0f};
    bool steppedBack = false;
  };

  // The placement itself: each wanted box in turn, moved by the least that keeps it clear of
  // `obstacles`, of the boxes placed before it, and inside `bounds`, under its `rules` (by
  // index; none: the defaults).
  static std::vector<Placed> Place(const std::vector<Box>& wanted,
                                   const std::vector<Box>& obstacles, const Box& bounds,
                                   const std::vector<Box>& ground = {},
                                   const std::vector<Rules>& rules = {});
  // The box a rectangle covers in its canvas's units (rotation and scale included).
  static Box CanvasBox(const ph::ui::RectTransform& rect);

 private:
  // The screen boxes of the active queues' slot marks and figures, in canvas units.
  std::vector<Box> GroundBoxes(const glm::mat3& toCanvas, const glm::vec2& areaMin,
                               const glm::vec2& areaSize) const;

  std::vector<ph::Ref<ph::ui::RectTransform>> _keepOuts;
  std::vector<ph::Ref<park::CustomerQueue>> _queues;
  std::vector<ph::Ref<ph::Node>> _figures;
};

}  // namespace ui
