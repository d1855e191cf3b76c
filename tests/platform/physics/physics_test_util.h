/*
 * Steps an engine in equal frames and records trigger notifications as strings in order of
 * arrival, so that a test can compare a whole sequence of events at once.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/trigger_listener.h"

namespace phtest {

// At 60 frames a second, StepFrames(e, 30) advances the engine by half a second.
constexpr double kFrame = 1.0 / 60.0;

// Writes "enter:<other node>" / "exit:<other node>" for every notification it gets.
class TriggerLog : public ph::Component, public ph::ITriggerListener {
 public:
  std::vector<std::string> events;
  void OnTriggerEnter(ph::Collider& other) override {
    events.push_back("enter:" + other.GetNode().Name());
  }
  void OnTriggerExit(ph::Collider& other) override {
    events.push_back("exit:" + other.GetNode().Name());
  }
};

inline void StepFrames(ph::Engine& e, int frames) {
  for (int i = 0; i < frames; ++i) e.Step(kFrame);
}

}  // namespace phtest
