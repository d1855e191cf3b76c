#include "framework/audio/sfx_manager.h"

#include "framework/audio/audio_group_manager.h"
#include "framework/audio/audio_stream.h"
#include "framework/audio/audio_stream_manager.h"
#include "framework/audio/sfx_settings.h"
#include "platform/core/random.h"

namespace basalt {

// A kind without an entry, or an entry without clips, plays nothing (the configuration says
// so in the log when it is read) and the caller carries on.
IAudioStream* SfxManager::Play(SfxType sfxType) {
  const SfxSettings& settings = SfxSettings::Current();
  const SFXContainer* container = nullptr;
  for (const SFXContainer& c : settings.containers) {
    if (c.sfxType() == sfxType) {
      container = &c;
      break;
    }
  }
  if (!container || container->clips.empty()) return nullptr;

  const auto count = static_cast<int>(container->clips.size());
  const SFXClip& clip = container->clips[static_cast<size_t>(ph::Random::Range(0, count))];

  AudioStream::Builder builder = AudioStreamManager::Instance().GetStreamBuilder();
  builder.SetClip(clip.audioClip);
  // Clip factor first, then kind factor: the draws happen in that order.
  const float clipVolume = clip.volume.GetValue();
  builder.SetVolume(clipVolume * container->volume.GetValue());
  const float clipPitch = clip.pitch.GetValue();
  builder.SetPitch(clipPitch * container->pitch.GetValue());
  builder.SetOverrideGroupFlags(container->overrideAudioSettingsFlag);
  builder.SetLoop(container->loop);
  builder.SetGroup(AudioGroupManager::Instance().GetGroup(ToString(container->sfxGroup)));
  if (!container->id.empty()) builder.SetID(container->id);
  return builder.Play();
}

}  // namespace basalt
