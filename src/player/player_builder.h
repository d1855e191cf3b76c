#pragma once
// Builders the level uses to place the player and the camera rig.

#include "platform/core/object.h"

namespace ph {
class Node;
class Animator;
class SpriteRenderer;
}  // namespace ph

namespace player {

class Player;
class CameraController;

// The player's look below `root`: a low-poly jointed figure ("Model", carrying the animator
// and the footstep receiver) and a blob shadow ("Shadow") on the ground.
struct PlayerFigure {
  ph::Ref<ph::Node> model;
  ph::Ref<ph::Animator> animator;
  ph::Ref<ph::SpriteRenderer> shadow;
};
PlayerFigure BuildPlayerFigure(ph::Node& root);

// The whole character on `root` (standing on the ground at its position): character
// controller, TopDownMovement, CharacterAnimatorController and the figure, then Player. The
// crowd and the carried stack are added by the level, which authors their slots.
Player& BuildPlayer(ph::Node& root);

// A rig node that follows `target`, with a child "Camera" (the main camera) looking down at
// it at an angle from its default offset.
CameraController& BuildCameraRig(ph::Node& rig, ph::Ref<ph::Node> target);

}  // namespace player
