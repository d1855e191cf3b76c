/*
 * Answers look-ups over one group's streams by running a predicate along the list in joining
 * order. The public methods turn a null key away, then hand one of three predicates to First,
 * which stops at the first match, or All, which walks the whole list. The list holds plain
 * pointers, so a stream has to be removed before it dies.
 */
#include "framework/audio/audio_group.h"

#include <algorithm>

namespace basalt {
namespace {

// A stream without an ID matches no key, not even an empty string.
bool HasId(const IAudioStream& s, std::string_view id) {
  return s.ID() && *s.ID() == id;
}
bool HasClip(const IAudioStream& s, const ph::AudioClip& clip) {
  return s.Clip() == clip;
}
// The clip is tested first, so a stream with no clip never matches by name.
bool HasClipNamed(const IAudioStream& s, std::string_view name) {
  return s.Clip() && s.Clip().Name() == name;
}

template <class Pred>
IAudioStream* First(const AudioStreamList& streams, Pred pred) {
  auto it = std::find_if(streams.begin(), streams.end(), [&](IAudioStream* s) { return pred(*s); });
  return it == streams.end() ? nullptr : *it;
}

// The result is a separate list, so a caller may regroup streams while walking it without
// disturbing _streams.
template <class Pred>
AudioStreamList All(const AudioStreamList& streams, Pred pred) {
  AudioStreamList out;
  for (IAudioStream* s : streams)
    if (pred(*s)) out.push_back(s);
  return out;
}

}  // namespace

IAudioStream* AudioGroup::GetStream(std::optional<std::string_view> id) const {
  if (!id) return nullptr;
  return First(_streams, [&](const IAudioStream& s) { return HasId(s, *id); });
}

IAudioStream* AudioGroup::GetStreamByClip(const ph::AudioClip& clip) const {
  if (!clip) return nullptr;
  return First(_streams, [&](const IAudioStream& s) { return HasClip(s, clip); });
}

IAudioStream* AudioGroup::GetStreamByClip(std::optional<std::string_view> clipName) const {
  if (!clipName) return nullptr;
  return First(_streams, [&](const IAudioStream& s) { return HasClipNamed(s, *clipName); });
}

std::optional<AudioStreamList> AudioGroup::GetStreams(std::optional<std::string_view> id) const {
  if (!id) return std::nullopt;
  return All(_streams, [&](const IAudioStream& s) { return HasId(s, *id); });
}

std::optional<AudioStreamList> AudioGroup::GetStreamsByClip(const ph::AudioClip& clip) const {
  if (!clip) return std::nullopt;
  return All(_streams, [&](const IAudioStream& s) { return HasClip(s, clip); });
}

std::optional<AudioStreamList> AudioGroup::GetStreamsByClip(
    std::optional<std::string_view> clipName) const {
  if (!clipName) return std::nullopt;
  return All(_streams, [&](const IAudioStream& s) { return HasClipNamed(s, *clipName); });
}

// Compares addresses, not IDs, so a stream sharing its ID with another is still told apart.
// Erasing keeps the others in order, which decides whom First finds.
bool AudioGroup::Remove(const IAudioStream& stream) {
  auto it = std::find(_streams.begin(), _streams.end(), &stream);
  if (it == _streams.end()) return false;
  _streams.erase(it);
  return true;
}

}  // namespace basalt
