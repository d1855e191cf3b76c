#pragma once
// AudioStreamExtensions: stream operations through a handle that may be null (a kind with
// nothing configured returns none). A null handle logs "Stream not found." and does nothing.

#include <functional>
#include <optional>
#include <string>

#include "framework/audio/i_audio_stream.h"
#include "framework/audio/override_audio_settings_flag.h"

namespace basalt::AudioStreamExtensions {

IAudioStream* SetID(IAudioStream* stream, std::optional<std::string> id);
IAudioStream* SetOnComplete(IAudioStream* stream, std::function<void()> onComplete);
IAudioStream* SetOverrideGroupFlags(IAudioStream* stream,
                                    OverrideAudioSettingsFlag overrideSettingsFlag);
void Stop(IAudioStream* stream);

}  // namespace basalt::AudioStreamExtensions
