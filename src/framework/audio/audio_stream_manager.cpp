#include "framework/audio/audio_stream_manager.h"

#include <limits>

#include "framework/audio/sfx_settings.h"
#include "platform/core/log.h"

namespace basalt {
namespace {

// Sound effects are not placed in the world: plain 2D, and distance never attenuates.
void MakeFlat(ph::AudioSource& source) {
  source.SetSpatialBlend(0);
  source.SetMaxDistance(std::numeric_limits<float>::max());
  source.SetMinDistance(-std::numeric_limits<float>::max());
}

// A copy gets its own source, set up like the template's, and its own fresh layer.
void BuildStream(ph::Node& root, const ph::Node* templateObject) {
  auto& source = root.AddComponent<AudioSourceComponent>();
  const AudioSourceComponent* model =
      templateObject ? templateObject->GetComponent<AudioSourceComponent>() : nullptr;
  if (model) {
    const ph::AudioSource& from = model->Source();
    source.Source().SetSpatialBlend(from.SpatialBlend());
    source.Source().SetMaxDistance(from.MaxDistance());
    source.Source().SetMinDistance(from.MinDistance());
  } else {
    MakeFlat(source.Source());
  }
  AudioStream::CreateFromSource(source);
}

}  // namespace

void AudioStreamManager::SetUp() {
  ph::Engine& engine = GetEngine();
  ph::Node& templateObject = engine.CreateNode("AudioStream");
  templateObject.SetActive(false);
  auto& source = templateObject.AddComponent<AudioSourceComponent>();
  MakeFlat(source.Source());
  AudioStream::CreateFromSource(source);
  engine.DontDestroyOnLoad(templateObject);
  _templateObject = ph::Ref<ph::Node>(templateObject);

  ph::Ref<ph::Node> model = _templateObject;
  _template =
      ph::Template{"AudioStream", [model](ph::Node& root) { BuildStream(root, model.Get()); }};
  MakePool();
  // The sound-effect clips are synthesised now, while the game boots, and not by the first
  // sound in the middle of play.
  SfxSettings::Current();
}

void AudioStreamManager::MakePool() {
  Pool& pool = Pool::Create(_template, kInitialStreams, kPoolName);
  GetEngine().DontDestroyOnLoad(pool.GetNode());
  _audioStreamPool = ph::Ref<Pool>(pool);
}

AudioStream::Builder AudioStreamManager::GetStreamBuilder() {
  if (!_audioStreamPool) {
    ph::log::Error("AudioStreamManager: the stream pool was destroyed; making a new one");
    MakePool();
  }
  Pool& pool = *_audioStreamPool;
  ph::Node& obj = pool.Get();
  AudioStream* stream = obj.GetComponent<AudioStream>();
  AudioStream::Builder builder(*stream);
  ph::Ref<ph::Node> taken(obj);
  ph::Ref<Pool> owner(pool);
  stream->SetOnComplete([taken, owner] {
    if (taken && owner) owner->Return(*taken);
  });
  return builder;
}

}  // namespace basalt
