/*
 * Puts the three audio managers into the caller's service list by type, so callers need none of
 * the managers' headers.
 */
#include "framework/audio/register_audio_services.h"

#include "framework/audio/audio_group_manager.h"
#include "framework/audio/audio_settings_manager.h"
#include "framework/audio/audio_stream_manager.h"

namespace basalt {

void RegisterAudioServices(ServiceList& services) {
  services.Set<AudioGroupManager>();
  services.Set<AudioSettingsManager>();
  services.Set<AudioStreamManager>();
}

}  // namespace basalt
