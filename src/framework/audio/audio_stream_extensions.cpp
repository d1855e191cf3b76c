/*
 * Forwards each call to the AudioStream behind an interface handle, since IAudioStream itself
 * offers no setters. The setters return the pointer they were given, null included, so calls can
 * be chained.
 */
#include "framework/audio/audio_stream_extensions.h"

#include "framework/audio/audio_stream.h"
#include "platform/core/log.h"

namespace basalt::AudioStreamExtensions {
namespace {
AudioStream* Found(IAudioStream* stream) {
  // dynamic_cast turns a null pointer into null, so a null handle and some other IAudioStream
  // class end in the same warning.
  auto* s = dynamic_cast<AudioStream*>(stream);
  if (!s) ph::log::Warning("Stream not found.");
  return s;
}
}  // namespace

IAudioStream* SetID(IAudioStream* stream, std::optional<std::string> id) {
  if (AudioStream* s = Found(stream)) s->SetID(std::move(id));
  return stream;
}

IAudioStream* SetOnComplete(IAudioStream* stream, std::function<void()> onComplete) {
  if (AudioStream* s = Found(stream)) s->SetOnComplete(std::move(onComplete));
  return stream;
}

IAudioStream* SetOverrideGroupFlags(IAudioStream* stream,
                                    OverrideAudioSettingsFlag overrideSettingsFlag) {
  if (AudioStream* s = Found(stream)) s->SetOverrideGroupFlags(overrideSettingsFlag);
  return stream;
}

void Stop(IAudioStream* stream) {
  if (AudioStream* s = Found(stream)) s->Stop();
}

}  // namespace basalt::AudioStreamExtensions
