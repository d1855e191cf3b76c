/*
 * Binds each new source to the device of the current engine's output.
 */
#include "framework/audio/audio_source_component.h"

#include "framework/audio/audio_output.h"

namespace basalt {

AudioSourceComponent::AudioSourceComponent()
    : _source(AudioOutput::Of(ph::Engine::Current()).Device()) {}

}  // namespace basalt
