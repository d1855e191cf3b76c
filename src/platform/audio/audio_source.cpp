/*
 * Plays one clip per source along one of two paths, chosen by whether `al` holds an OpenAL voice.
 * With a voice, OpenAL owns the play state and position, and they are queried from it. Without
 * one, they live in the Impl and move on when the device's Update calls AdvanceSimulated. Settings
 * are stored in the Impl on both paths and also sent to the voice if there is one. The device
 * knows a source by the address of its Impl, which stays the same when the source is moved.
 */
#include "platform/audio/audio_source.h"

#include <AL/alext.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/audio/detail/audio_impl.h"
#include "platform/core/log.h"

namespace ph {

namespace {
// Frame times summed in floating point land a hair short of a clip's length; a sound that
// has under a microsecond left is over.
constexpr double kEndTolerance = 1e-6;

ALint StateOf(ALuint al) {
  // Preset so that a failed query reads as stopped.
  ALint state = AL_STOPPED;
  alGetSourcei(al, AL_SOURCE_STATE, &state);
  return state;
}
}  // namespace

// With distances 1 and 10, a source 4 away gets 0.25 and one 20 away gets 0.1. A maximum below the
// minimum is raised to it, so the result never exceeds 1.
float AudioSource::Impl::Attenuation() const {
  if (minDistance <= 0) return 1;
  const glm::vec3 listener = device ? device->listenerPosition : glm::vec3(0);
  const float distance = glm::length(position - listener);
  if (distance <= minDistance) return 1;
  return minDistance / std::min(distance, std::max(maxDistance, minDistance));
}

// The blend weighs unattenuated against attenuated sound: volume 0.8, blend 0.5 and attenuation
// 0.25 give 0.8 * (0.5 + 0.125) = 0.5.
float AudioSource::Impl::Gain() const {
  if (mute) return 0;
  return volume * (1 - spatialBlend + spatialBlend * Attenuation());
}

void AudioSource::Impl::ApplySpatial() const {
  // Past this check `device` is set as well, because the device clears both together when it goes.
  if (!al) return;
  alSourcef(al, AL_GAIN, Gain());
  glm::vec3 placed(0);
  float radius = 0;
  if (spatialBlend > 0) {
    // The engine is left-handed with +z ahead; OpenAL's listener looks down -z.
    const glm::vec3 local =
        glm::inverse(device->listenerRotation) * (position - device->listenerPosition);
    // Within this block `al` is the direction vector and hides the voice handle, so the OpenAL
    // calls wait until after it.
    const glm::vec3 al(local.x, local.y, -local.z);
    // A source right at the listener has no direction and stays at the origin, avoiding a division
    // by zero. Otherwise a blend of 0.25 puts it 0.25 away with a radius of 0.75.
    const float length = glm::length(al);
    // Distance does no attenuation here (the gain has it), so a unit direction is enough;
    // a partial blend pulls the source in and spreads it round the listener.
    if (length > 1e-6f) placed = al / length * spatialBlend;
    radius = 1 - spatialBlend;
  }
  alSource3f(al, AL_POSITION, placed.x, placed.y, placed.z);
  if (device->hasSourceRadius) alSourcef(al, AL_SOURCE_RADIUS, radius);
}

// Clip time runs at `pitch` times frame time. In a looping clip of 1 s at 0.9, a frame of 0.2 s at
// pitch 2 reaches 1.3 and wraps to 0.3; a long frame may wrap several times. A clip without length
// stops even when looping, as there is nothing to divide by.
void AudioSource::Impl::AdvanceSimulated(double seconds) {
  if (state != PlayState::Playing) return;
  const double length = clip.Length();
  time += seconds * pitch;
  if (time + kEndTolerance < length) return;
  if (loop && length > 0) {
    time -= length * std::floor((time + kEndTolerance) / length);
    // The tolerance can wrap slightly early: 0.9999995 in a 1 s clip would become -0.0000005.
    time = std::max(0.0, time);
  } else {
    state = PlayState::Stopped;
    time = 0;
  }
}

AudioSource::AudioSource(AudioDevice& device) : _impl(std::make_unique<Impl>()) {
  AudioDevice::Impl& d = *device._impl;
  _impl->device = &d;
  // Registered before a voice is requested, so a source that gets none is still moved on by
  // Update.
  d.sources.push_back(_impl.get());
  if (!d.IsReal()) return;
  alGetError();
  alGenSources(1, &_impl->al);
  if (alGetError() != AL_NO_ERROR) {
    // Zero selects the simulated path in all the methods below.
    _impl->al = 0;
    if (!d.warnedOutOfVoices) {
      log::Error("Audio: OpenAL has no voice left; further sources play without sound");
      d.warnedOutOfVoices = true;
    }
    return;
  }
  // Positions are relative to the listener, which is why ApplySpatial works out the offset itself
  // and the OpenAL listener is never moved.
  alSourcei(_impl->al, AL_SOURCE_RELATIVE, AL_TRUE);
  alSourcef(_impl->al, AL_PITCH, 1);
  _impl->ApplySpatial();
}

AudioSource::~AudioSource() {
  // A moved-from source has no Impl, and one whose device is gone has nothing to unregister.
  if (!_impl || !_impl->device) return;
  auto& list = _impl->device->sources;
  list.erase(std::remove(list.begin(), list.end(), _impl.get()), list.end());
  if (_impl->al) {
    alSourceStop(_impl->al);
    alDeleteSources(1, &_impl->al);
  }
}

// The registered Impl address survives the move. The source left behind may only be destroyed or
// assigned to, since its other methods would dereference null.
AudioSource::AudioSource(AudioSource&&) noexcept = default;

AudioSource& AudioSource::operator=(AudioSource&& other) noexcept {
  if (this != &other) {
    // Takes over the old Impl so that its destructor unregisters it and deletes the voice;
    // overwriting the pointer directly would leave a dangling entry in the device's list.
    AudioSource dropped(std::move(*this));
    _impl = std::move(other._impl);
  }
  return *this;
}

const AudioClip& AudioSource::Clip() const {
  return _impl->clip;
}

void AudioSource::SetClip(AudioClip clip) {
  // OpenAL rejects a buffer change on a playing or paused source.
  Stop();
  if (_impl->al && _impl->device) {
    alSourcei(_impl->al, AL_BUFFER, static_cast<ALint>(_impl->device->BufferFor(clip)));
  }
  _impl->clip = std::move(clip);
}

bool AudioSource::Loop() const {
  return _impl->loop;
}

void AudioSource::SetLoop(bool loop) {
  _impl->loop = loop;
  if (_impl->al) alSourcei(_impl->al, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

float AudioSource::Volume() const {
  return _impl->volume;
}

void AudioSource::SetVolume(float volume) {
  // NaN is tested separately because std::clamp would let it through.
  _impl->volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  _impl->ApplySpatial();
}

bool AudioSource::Mute() const {
  return _impl->mute;
}

void AudioSource::SetMute(bool mute) {
  _impl->mute = mute;
  _impl->ApplySpatial();
}

float AudioSource::Pitch() const {
  return _impl->pitch;
}

void AudioSource::SetPitch(float pitch) {
  _impl->pitch = std::isnan(pitch) ? 1.0f : std::max(kMinimumPitch, pitch);
  if (_impl->al) alSourcef(_impl->al, AL_PITCH, _impl->pitch);
}

float AudioSource::SpatialBlend() const {
  return _impl->spatialBlend;
}

void AudioSource::SetSpatialBlend(float blend) {
  _impl->spatialBlend = std::isnan(blend) ? 0.0f : std::clamp(blend, 0.0f, 1.0f);
  _impl->ApplySpatial();
}

float AudioSource::MinDistance() const {
  return _impl->minDistance;
}

void AudioSource::SetMinDistance(float distance) {
  _impl->minDistance = distance;
  _impl->ApplySpatial();
}

float AudioSource::MaxDistance() const {
  return _impl->maxDistance;
}

void AudioSource::SetMaxDistance(float distance) {
  _impl->maxDistance = distance;
  _impl->ApplySpatial();
}

const glm::vec3& AudioSource::Position() const {
  return _impl->position;
}

void AudioSource::SetPosition(const glm::vec3& position) {
  _impl->position = position;
  // A 2D source only stores the position; SetSpatialBlend applies it if the blend is raised later.
  if (_impl->spatialBlend > 0) _impl->ApplySpatial();
}

void AudioSource::Play() {
  Impl& s = *_impl;
  if (s.al) {
    // Rewinding first makes a paused source start over instead of resuming.
    alSourceRewind(s.al);
    alSourcePlay(s.al);
    return;
  }
  // An empty clip, or a source whose device is gone, never enters Playing, so IsPlaying is false
  // straight after Play.
  const bool hasSound = s.clip && !s.clip.Samples().empty() && s.device;
  s.state = hasSound ? PlayState::Playing : PlayState::Stopped;
  s.time = 0;
}

void AudioSource::Stop() {
  if (_impl->al) {
    alSourceStop(_impl->al);
    return;
  }
  _impl->state = PlayState::Stopped;
  _impl->time = 0;
}

void AudioSource::Pause() {
  if (_impl->al) {
    if (StateOf(_impl->al) == AL_PLAYING) alSourcePause(_impl->al);
    return;
  }
  if (_impl->state == PlayState::Playing) _impl->state = PlayState::Paused;
}

void AudioSource::UnPause() {
  if (_impl->al) {
    // The check matters because alSourcePlay would restart a playing source and start a stopped
    // one.
    if (StateOf(_impl->al) == AL_PAUSED) alSourcePlay(_impl->al);
    return;
  }
  if (_impl->state == PlayState::Paused) _impl->state = PlayState::Playing;
}

bool AudioSource::IsPlaying() const {
  if (_impl->al) return StateOf(_impl->al) == AL_PLAYING;
  return _impl->state == PlayState::Playing;
}

bool AudioSource::IsPaused() const {
  if (_impl->al) return StateOf(_impl->al) == AL_PAUSED;
  return _impl->state == PlayState::Paused;
}

double AudioSource::Time() const {
  if (_impl->al) {
    ALfloat seconds = 0;
    // This offset counts seconds of the clip rather than of real time, matching the simulated
    // clock, which is already multiplied by pitch.
    alGetSourcef(_impl->al, AL_SEC_OFFSET, &seconds);
    return seconds;
  }
  return _impl->time;
}

float AudioSource::EffectiveGain() const {
  // Worked out from the stored settings, so it also answers for sources without a voice.
  return _impl->Gain();
}

}  // namespace ph
