/*
 * Drives one audio source from three settings layers: the stream's own, its group's and the
 * master's. An event from any of them triggers a recompute, which combines the layers and writes
 * the result to the source. Update notices when the sound is over and runs the completion
 * callbacks. A Builder configures a stream and starts it; Reset clears it for the next sound, and
 * _uses tells one use from another.
 */
#include "framework/audio/audio_stream.h"

#include "framework/audio/audio_group_manager.h"
#include "framework/audio/audio_settings_manager.h"
#include "framework/audio/audio_stream_manager.h"
#include "framework/pools/pool_interfaces.h"
#include "platform/core/node.h"

namespace basalt {
namespace {
// Clip() returns a reference, so it needs a lasting empty clip to refer to when there is no
// source.
const ph::AudioClip kNoClip;
}  // namespace

AudioStream::~AudioStream() {
  // Normally done in OnDestroy; an engine that goes away as a whole runs no callbacks.
  if (AudioGroup* group = _group.Get()) group->Remove(*this);
}

// --- Properties -------------------------------------------------------------------------

bool AudioStream::Loop() const {
  return _source && _source->Source().Loop();
}

void AudioStream::SetLoop(bool loop) {
  if (_source) _source->Source().SetLoop(loop);
}

const ph::AudioClip& AudioStream::Clip() const {
  return _source ? _source->Source().Clip() : kNoClip;
}

void AudioStream::SetClip(ph::AudioClip clip) {
  if (_source) _source->Source().SetClip(std::move(clip));
}

float AudioStream::Pitch() const {
  return _source ? _source->Source().Pitch() : 1.0f;
}

void AudioStream::SetPitch(float pitch) {
  if (_source) _source->Source().SetPitch(pitch);
}

// Recomputing at once makes the new flags heard on a sound that is already playing.
void AudioStream::SetOverrideGroupFlags(OverrideAudioSettingsFlag flags) {
  _overrideGroupFlags = flags;
  RecomputeAll();
}

// --- Playing ----------------------------------------------------------------------------

void AudioStream::Play() {
  if (_source) _source->Source().Play();
}

// The callbacks run inside this call, not at the next Update. Once they have run the list is
// empty, so later Updates of the stopped stream find nothing to call.
void AudioStream::Stop() {
  if (_source) _source->Source().Stop();
  Complete();
}

void AudioStream::SetOnComplete(std::function<void()> onComplete) {
  _onComplete.push_back(std::move(onComplete));
}

// A stream whose source is gone also counts as finished.
void AudioStream::Update() {
  // A paused source is not playing either; only the pause keeps the sound from being over.
  if (!_pause && !(_source && _source->Source().IsPlaying())) Complete();
}

void AudioStream::Complete() {
  // A callback that stops this same sound again must not run the callbacks a second time.
  if (_completingUse == _uses) return;
  // Say the use is 7. A nested Stop sees _completingUse equal to 7 and returns. If a callback
  // resets the stream, _uses becomes 8: the rest of the snapshot still runs, but the list is left
  // alone, and the leftover 7 does not keep use 8 from completing.
  const uint64_t use = _uses;
  _completingUse = use;
  // Callbacks may add to or clear _onComplete, which would break a loop running over the list
  // itself.
  const std::vector<std::function<void()>> snapshot = _onComplete;
  for (const auto& callback : snapshot)
    if (callback) callback();
  // A pooled stream was given back (and reset, which emptied the list) by its first callback;
  // if a later callback took it again for a new sound, the list now belongs to that sound.
  if (_uses == use) {
    _onComplete.clear();
    _completingUse.reset();
  }
}

// --- Layers -----------------------------------------------------------------------------

const IAudioSettingsLayer& AudioStream::MasterLayer() {
  return AudioSettingsManager::Instance().Settings();
}

// Attaching to the layer already linked does nothing, so Play can attach again after Reset without
// doubling the subscriptions. The handlers ignore the value they are given, because the result
// depends on the other layers too. Attaching does not recompute; that is left to the caller.
void AudioStream::Attach(LayerLink& link, const IAudioSettingsLayer& layer) {
  if (link.IsTo(layer)) return;
  Detach(link);
  link.layer = &layer;
  link.volume = layer.AddOnVolumeChanged([this](float) { RecomputeVolume(); });
  link.mute = layer.AddOnMute([this](bool) { RecomputeMute(); });
  link.pause = layer.AddOnPause([this](bool) { RecomputePause(); });
  link.pitch = layer.AddOnPitchChanged([this](float) { RecomputePitch(); });
}

// Clearing the pointer along with the tokens lets a later Attach to the same layer subscribe
// again.
void AudioStream::Detach(LayerLink& link) {
  link.volume.Unsubscribe();
  link.mute.Unsubscribe();
  link.pause.Unsubscribe();
  link.pitch.Unsubscribe();
  link.layer = nullptr;
}

void AudioStream::AttachToOwnAndMaster() {
  Attach(_ownLink, _settings);
  Attach(_masterLink, MasterLayer());
}

void AudioStream::DetachFromOwnAndMaster() {
  Detach(_ownLink);
  Detach(_masterLink);
}

// Null, or a group that is not an AudioGroup, leaves the stream in no group. Rejoining the same
// group puts the stream at the end of its order. The source is not updated here; Reset and
// Builder::Play recompute afterwards.
void AudioStream::MoveToGroup(IAudioGroup* group) {
  Detach(_groupLink);
  if (AudioGroup* old = _group.Get()) old->Remove(*this);
  _group = ph::Ref<AudioGroup>(dynamic_cast<AudioGroup*>(group));
  if (AudioGroup* joined = _group.Get()) {
    joined->Add(*this);
    Attach(_groupLink, joined->Settings());
  }
}

// Null means the group has no say in this value, either because there is no group or because its
// flag is overridden. The own and master layers cannot be overridden this way.
const IAudioSettingsLayer* AudioStream::GroupLayerFor(OverrideAudioSettingsFlag flag) const {
  const AudioGroup* group = _group.Get();
  if (!group || HasFlag(_overrideGroupFlags, flag)) return nullptr;
  return &group->Settings();
}

// With own 0.5, master 0.8 and group 0.5 the source gets 0.2; with the Volume flag set the group
// drops out and it gets 0.4.
void AudioStream::RecomputeVolume() {
  float volume = _settings.Volume() * MasterLayer().Volume();
  if (auto* group = GroupLayerFor(OverrideAudioSettingsFlag::Volume)) volume *= group->Volume();
  if (_source) _source->Source().SetVolume(volume);
}

// One muted layer is enough to silence the stream; no other layer can undo it.
void AudioStream::RecomputeMute() {
  bool mute = _settings.Mute() || MasterLayer().Mute();
  if (auto* group = GroupLayerFor(OverrideAudioSettingsFlag::Mute)) mute = mute || group->Mute();
  if (_source) _source->Source().SetMute(mute);
}

void AudioStream::RecomputePause() {
  bool pause = _settings.Pause() || MasterLayer().Pause();
  if (auto* group = GroupLayerFor(OverrideAudioSettingsFlag::Pause))
    pause = pause || group->Pause();
  if (_source) {
    if (pause)
      _source->Source().Pause();
    else
      _source->Source().UnPause();
  }
  // This is the combined state, so a pause on the group or master also keeps Update from
  // completing the sound.
  _pause = pause;
}

void AudioStream::RecomputePitch() {
  float pitch = _settings.Pitch() * MasterLayer().Pitch();
  if (auto* group = GroupLayerFor(OverrideAudioSettingsFlag::Pitch)) pitch *= group->Pitch();
  if (_source) _source->Source().SetPitch(pitch);
}

void AudioStream::RecomputeAll() {
  RecomputeVolume();
  RecomputeMute();
  RecomputePause();
  RecomputePitch();
}

// --- Reset and teardown -----------------------------------------------------------------

// The order matters: the own layer is reset while the stream does not hear it, so the reset
// raises no recomputation half-way; the stream then listens again and recomputes once.
void AudioStream::Reset() {
  // Tells a Complete still in progress that the sound it was finishing is over.
  ++_uses;
  DetachFromOwnAndMaster();
  MoveToGroup(nullptr);
  _pause = false;
  _id.reset();
  _settings.Reset();
  // Dropped without being called: a stream reset in mid-sound reports no completion.
  _onComplete.clear();
  if (_source) {
    ph::AudioSource& source = _source->Source();
    source.SetLoop(false);
    source.SetClip({});
    source.SetPitch(1);
  }
  // Set directly, because SetOverrideGroupFlags would recompute before the layers are attached
  // again.
  _overrideGroupFlags = OverrideAudioSettingsFlag::None;
  AttachToOwnAndMaster();
  RecomputeAll();
}

void AudioStream::OnDisable() {
  // Being given back to the pool. A stream on its way out is torn down instead.
  if (!IsDestroyRequested()) Reset();
}

void AudioStream::OnDestroy() {
  // Unlike Reset, this does not attach again, so no layer keeps a handler pointing at the dying
  // stream and no group keeps its address.
  DetachFromOwnAndMaster();
  MoveToGroup(nullptr);
}

// --- Making streams ---------------------------------------------------------------------

AudioStream& AudioStream::CreateFromSource(AudioSourceComponent& source) {
  // The stream is a component of the source's own node and so shares that node's life.
  AudioStream& stream = source.GetNode().AddComponent<AudioStream>();
  stream._source = ph::Ref<AudioSourceComponent>(source);
  return stream;
}

AudioStream::Builder AudioStream::GetBuilder(AudioSourceComponent& source) {
  return Builder(static_cast<IAudioStream&>(CreateFromSource(source)));
}

AudioStream::Builder AudioStream::GetBuilder() {
  return AudioStreamManager::Instance().GetStreamBuilder();
}

// Options left unset are not passed on, so the stream keeps the value it has; an explicit false
// for loop, mute or pause is passed on. Without a group, Builder::Play falls back to the default
// one.
IAudioStream* AudioStream::Play(const ph::AudioClip& clip, const PlayOptions& options) {
  Builder builder = options.source ? GetBuilder(*options.source) : GetBuilder();
  builder.SetClip(clip);
  if (options.group) builder.SetGroup(options.group);
  if (options.id) builder.SetID(options.id);
  if (options.loop) builder.SetLoop(*options.loop);
  if (options.volume) builder.SetVolume(*options.volume);
  if (options.mute) builder.SetMute(*options.mute);
  if (options.pause) builder.SetPause(*options.pause);
  if (options.pitch) builder.SetPitch(*options.pitch);
  if (options.overrideGroupFlags) builder.SetOverrideGroupFlags(*options.overrideGroupFlags);
  if (options.onComplete) builder.SetOnComplete(options.onComplete);
  return builder.Play();
}

// --- Builder ----------------------------------------------------------------------------

AudioStream::Builder::Builder(IAudioStream& stream)
    : _stream(ph::Ref<AudioStream>(dynamic_cast<AudioStream*>(&stream))) {
  // Removes whatever an earlier use left behind. If the cast gave null, the builder is empty: its
  // setters do nothing and Play returns null.
  if (AudioStream* s = _stream.Get()) s->Reset();
}

// No Reset is needed for a new stream; Builder::Play attaches its layers.
AudioStream::Builder::Builder(AudioSourceComponent& source)
    : _stream(ph::Ref<AudioStream>(CreateFromSource(source))) {}

AudioStream::Builder::Builder(Builder&& other) noexcept : _stream(std::move(other._stream)) {
  // Only one builder may hold the stream, or disposing of the other could give it back to the
  // pool.
  other._stream.Reset();
}

AudioStream::Builder& AudioStream::Builder::operator=(Builder&& other) noexcept {
  if (this != &other) {
    // The stream held so far goes back to its pool before the new one takes its place.
    Dispose();
    _stream = std::move(other._stream);
    other._stream.Reset();
  }
  return *this;
}

AudioStream::Builder& AudioStream::Builder::SetClip(ph::AudioClip clip) {
  if (AudioStream* s = _stream.Get()) s->SetClip(std::move(clip));
  return *this;
}

AudioStream::Builder& AudioStream::Builder::SetLoop(bool loop) {
  if (AudioStream* s = _stream.Get()) s->SetLoop(loop);
  return *this;
}

AudioStream::Builder& AudioStream::Builder::SetGroup(IAudioGroup* group) {
  if (AudioStream* s = _stream.Get()) s->MoveToGroup(group);
  return *this;
}

AudioStream::Builder& AudioStream::Builder::SetID(std::optional<std::string> id) {
  if (AudioStream* s = _stream.Get()) s->SetID(std::move(id));
  return *this;
}

AudioStream::Builder& AudioStream::Builder::SetVolume(float volume) {
  if (AudioStream* s = _stream.Get()) s->_settings.SetVolume(volume);
  return *this;
}

// Writes the own layer, since a pitch set on the source alone would be replaced by the next
// RecomputePitch.
AudioStream::Builder& AudioStream::Builder::SetPitch(float pitch) {
  if (AudioStream* s = _stream.Get()) s->_settings.SetPitch(pitch);
  return *this;
}

AudioStream::Builder& AudioStream::Builder::SetMute(bool mute) {
  if (AudioStream* s = _stream.Get()) s->_settings.SetMute(mute);
  return *this;
}

AudioStream::Builder& AudioStream::Builder::SetPause(bool pause) {
  if (AudioStream* s = _stream.Get()) s->_settings.SetPause(pause);
  return *this;
}

AudioStream::Builder& AudioStream::Builder::SetOverrideGroupFlags(
    OverrideAudioSettingsFlag overrideSettingsFlag) {
  if (AudioStream* s = _stream.Get()) s->SetOverrideGroupFlags(overrideSettingsFlag);
  return *this;
}

AudioStream::Builder& AudioStream::Builder::SetOnComplete(std::function<void()> onComplete) {
  if (AudioStream* s = _stream.Get()) s->SetOnComplete(std::move(onComplete));
  return *this;
}

IAudioStream* AudioStream::Builder::Play() {
  AudioStream* s = _stream.Get();
  if (!s) return nullptr;
  if (!s->_group) s->MoveToGroup(AudioGroupManager::Instance().DefaultGroup());
  s->AttachToOwnAndMaster();
  s->Play();
  // Comes after Play so that a pause from any layer acts on the sound just started.
  s->RecomputeAll();
  // Letting go here keeps a later Dispose from returning a playing stream, and makes a second Play
  // return null.
  _stream.Reset();
  return s;
}

// A stream whose node has no IPoolable is simply let go. Calling this twice does no harm, as the
// reference is empty by then.
void AudioStream::Builder::Dispose() {
  if (AudioStream* s = _stream.Get()) {
    if (auto* poolable = s->GetNode().GetComponent<IPoolable>()) poolable->Return();
  }
  _stream.Reset();
}

}  // namespace basalt
