/*
 * Opens the process's OpenAL output or, failing that, stays silent with no handles stored. The
 * device keeps raw pointers to its registered sources and a cache of OpenAL buffers keyed by clip
 * data. Update moves simulated sources on and then drops buffers whose clips have died, while
 * SetListener makes placed sources recompute their gain and direction. On destruction the sources
 * are detached first, so that they can still be destroyed afterwards.
 */
#include "platform/audio/audio_device.h"

#include <AL/alext.h>

#include <algorithm>

#include "platform/audio/detail/audio_impl.h"
#include "platform/core/log.h"

namespace ph {

namespace {
// OpenAL's current context belongs to the whole process, so only one device may own it.
AudioDevice::Impl* gRealDevice = nullptr;

std::string Quoted(const std::string& s) {
  return "\"" + s + "\"";
}
}  // namespace

AudioDevice::AudioDevice(AudioDeviceOptions options) : _impl(std::make_unique<Impl>()) {
  if (options.silent) {
    log::Info("Audio: silent device; playback follows the frame clock");
    return;
  }
  if (gRealDevice) {
    log::Warning("Sound is off: another audio device (" + Quoted(gRealDevice->name) +
                 ") is already open");
    return;
  }
  // A null name asks OpenAL for the default output.
  const char* wanted = options.deviceName.empty() ? nullptr : options.deviceName.c_str();
  ALCdevice* device = alcOpenDevice(wanted);
  if (!device) {
    log::Warning(wanted ? "Sound is off: the audio device " + Quoted(options.deviceName) +
                              " could not be opened"
                        : std::string("Sound is off: no audio output device could be opened"));
    return;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    // The context has to go before its device, since OpenAL will not close a device that still has
    // one.
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    log::Warning("Sound is off: the audio device gave no usable context");
    return;
  }
  _impl->device = device;
  _impl->context = context;
  // Distance attenuation is computed by the sources themselves (the silent device needs the
  // same figures); OpenAL only places them.
  alDistanceModel(AL_NONE);
  alDopplerFactor(0);
  _impl->hasSourceRadius = alIsExtensionPresent("AL_EXT_SOURCE_RADIUS") == AL_TRUE;
  const ALCchar* specifier = alcGetString(device, ALC_DEVICE_SPECIFIER);
  _impl->name = specifier ? specifier : "OpenAL";
  ALCint frequency = 0;
  alcGetIntegerv(device, ALC_FREQUENCY, 1, &frequency);
  log::Info("Audio: " + _impl->name + " at " + std::to_string(frequency) + " Hz");
  // Claimed only after everything has succeeded, so a failed open leaves the slot free for a later
  // device.
  gRealDevice = _impl.get();
}

AudioDevice::~AudioDevice() {
  // Voices are deleted before the buffers because OpenAL refuses to delete a buffer still attached
  // to a source. Clearing `al` and `device` also tells each source's destructor that nothing is
  // left to release or unregister.
  for (AudioSource::Impl* s : _impl->sources) {
    if (s->al) {
      alSourceStop(s->al);
      alDeleteSources(1, &s->al);
      s->al = 0;
    }
    s->state = PlayState::Stopped;
    s->device = nullptr;
  }
  if (!_impl->IsReal()) return;
  for (auto& [key, buffer] : _impl->buffers) alDeleteBuffers(1, &buffer.id);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(_impl->context);
  alcCloseDevice(_impl->device);
  gRealDevice = nullptr;
}

bool AudioDevice::IsSilent() const {
  return !_impl->IsReal();
}

const std::string& AudioDevice::Name() const {
  return _impl->name;
}

void AudioDevice::Update(double unscaledDeltaSeconds) {
  // Negative time counts as 0, and so does NaN with the arguments in this order.
  const double dt = std::max(0.0, unscaledDeltaSeconds);
  for (AudioSource::Impl* s : _impl->sources) {
    if (s->IsSimulated()) s->AdvanceSimulated(dt);
  }
  _impl->ReleaseUnusedBuffers();
}

void AudioDevice::SetListener(const glm::vec3& position, const glm::quat& rotation) {
  _impl->listenerPosition = position;
  _impl->listenerRotation = rotation;
  for (AudioSource::Impl* s : _impl->sources) {
    // At blend 0 neither gain nor placement depends on the listener, so those sources are skipped.
    if (s->spatialBlend > 0) s->ApplySpatial();
  }
}

// Uploads a clip's samples once and hands the same buffer to every copy of it. Returns 0, OpenAL's
// "no buffer", when there is nothing to play or the upload fails. Failures are not cached, so the
// next call tries again.
ALuint AudioDevice::Impl::BufferFor(const AudioClip& clip) {
  if (!IsReal() || !clip || clip.Samples().empty()) return 0;
  const void* key = clip._data.get();
  if (auto it = buffers.find(key); it != buffers.end()) {
    if (!it->second.owner.expired()) return it->second.id;
    // The address came back for a new clip: the old buffer is stale.
    alDeleteBuffers(1, &it->second.id);
    buffers.erase(it);
  }
  // Clears any earlier error, so that the checks below see only their own calls.
  alGetError();
  ALuint id = 0;
  alGenBuffers(1, &id);
  if (alGetError() != AL_NO_ERROR) {
    log::Error("Audio: OpenAL gave no buffer for clip " + Quoted(clip.Name()));
    return 0;
  }
  const auto samples = clip.Samples();
  alBufferData(id, AL_FORMAT_MONO16, samples.data(),
               static_cast<ALsizei>(samples.size() * sizeof(int16_t)), clip.SampleRate());
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &id);
    log::Error("Audio: OpenAL refused the samples of clip " + Quoted(clip.Name()));
    return 0;
  }
  // The weak pointer lets the cache notice a clip's death without keeping its samples alive.
  buffers.emplace(key, Buffer{std::weak_ptr<const void>(clip._data), id});
  return id;
}

// Each source holds a copy of its clip, so a buffer still attached to a voice has a living owner
// and is kept.
void AudioDevice::Impl::ReleaseUnusedBuffers() {
  for (auto it = buffers.begin(); it != buffers.end();) {
    if (it->second.owner.expired()) {
      alDeleteBuffers(1, &it->second.id);
      it = buffers.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace ph
