/*
 * Keeps the groups in one vector in creation order and answers stream look-ups by asking them in
 * turn. Single look-ups stop at the first group that has an answer, while the plural ones join the
 * lists of all groups. Init makes the two built-in groups through the same GetGroup path that
 * serves later requests.
 */
#include "framework/audio/audio_group_manager.h"

namespace basalt {

// Starting from an empty registry, "Music" comes first in the vector, so an ID present in both
// groups is found in "Music".
void AudioGroupManager::Init() {
  _musicGroup = GetGroup(MusicGroupID);
  _defaultGroup = GetGroup(DefaultGroupID);
}

// The name must match exactly: "music" makes a second group beside "Music". Each group has its own
// allocation, so pointers handed out stay valid when the vector grows.
IAudioGroup* AudioGroupManager::GetGroup(std::optional<std::string_view> id) {
  if (!id) return nullptr;
  for (auto& group : _groups)
    if (group->ID() == *id) return group.get();
  _groups.push_back(std::make_unique<AudioGroup>(std::string(*id)));
  return _groups.back().get();
}

std::vector<AudioGroup*> AudioGroupManager::Groups() const {
  std::vector<AudioGroup*> out;
  for (auto& group : _groups) out.push_back(group.get());
  return out;
}

IAudioStream* AudioGroupManager::GetStream(std::optional<std::string_view> id) const {
  if (!id) return nullptr;
  for (auto& group : _groups)
    if (IAudioStream* s = group->GetStream(id)) return s;
  return nullptr;
}

IAudioStream* AudioGroupManager::GetStreamByClip(const ph::AudioClip& clip) const {
  if (!clip) return nullptr;
  for (auto& group : _groups)
    if (IAudioStream* s = group->GetStreamByClip(clip)) return s;
  return nullptr;
}

IAudioStream* AudioGroupManager::GetStreamByClip(std::optional<std::string_view> clipName) const {
  if (!clipName) return nullptr;
  for (auto& group : _groups)
    if (IAudioStream* s = group->GetStreamByClip(clipName)) return s;
  return nullptr;
}

namespace {
// A null part adds nothing. If the first group answers [a, b] and the second [c], the result is
// [a, b, c].
template <class Ask>
AudioStreamList Concatenate(const std::vector<std::unique_ptr<AudioGroup>>& groups, Ask ask) {
  AudioStreamList out;
  for (auto& group : groups) {
    std::optional<AudioStreamList> part = ask(*group);
    if (part) out.insert(out.end(), part->begin(), part->end());
  }
  return out;
}
}  // namespace

AudioStreamList AudioGroupManager::GetStreams(std::optional<std::string_view> id) const {
  if (!id) return {};
  return Concatenate(_groups, [&](const AudioGroup& g) { return g.GetStreams(id); });
}

AudioStreamList AudioGroupManager::GetStreamsByClip(const ph::AudioClip& clip) const {
  if (!clip) return {};
  return Concatenate(_groups, [&](const AudioGroup& g) { return g.GetStreamsByClip(clip); });
}

AudioStreamList AudioGroupManager::GetStreamsByClip(
    std::optional<std::string_view> clipName) const {
  if (!clipName) return {};
  return Concatenate(_groups, [&](const AudioGroup& g) { return g.GetStreamsByClip(clipName); });
}

}  // namespace basalt
