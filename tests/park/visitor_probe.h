#pragma once
// What a test may ask of a visitor's animator without including the animation headers: the
// engine's physics joints and the figure's joint names cannot share one translation unit.
// Defined in customer_moving_test.cpp.

namespace ph {
class Node;
}

namespace park::test {

// The "MoveState" of the first animator at or below `root`; -1 without one.
float MoveStateOf(const ph::Node& root);
bool AnimatorEnabledOf(const ph::Node& root);
bool CarryingOf(const ph::Node& root);

}  // namespace park::test
