/*
 * Builds the boot screen as a tree of UI elements on its own canvas and drives it from Update.
 * Update goes through three stages: it looks for a running scene transition, copies that
 * transition's progress to the bar each frame, and once it is complete fades the whole group and
 * destroys the node. The transition found first is held to the end, so later ones are not
 * followed.
 */
#include "app/loading_screen.h"

#include <algorithm>

#include "framework/scenes/scene_manager.h"
#include "platform/core/node.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace app {

namespace {
const glm::vec4 kBackdrop{0.16f, 0.36f, 0.30f, 1.0f};
const glm::vec4 kTitleColour{1.0f, 0.97f, 0.88f, 1.0f};
const glm::vec4 kTrack{0.08f, 0.20f, 0.17f, 1.0f};
const glm::vec4 kBar{1.0f, 0.78f, 0.22f, 1.0f};
// Above the game's own canvases.
constexpr int kSortOrder = 1000;
}  // namespace

LoadingScreen& LoadingScreen::Create(ph::Engine& engine) {
  ph::ui::Canvas& canvas = ph::ui::Canvas::Create(engine, "LoadingScreen");
  canvas.SetSortOrder(kSortOrder);
  // Without this the canvas would go with the scene it was made in, halfway through the load it
  // reports on.
  engine.DontDestroyOnLoad(canvas.GetNode());
  LoadingScreen& screen = canvas.GetNode().AddComponent<LoadingScreen>();
  // Built here and not on the first Update, so _fill and _group are set by the time the caller has
  // the screen.
  screen.Build();
  return screen;
}

void LoadingScreen::Build() {
  ph::Node& root = GetNode();
  _group = root.AddComponent<ph::ui::CanvasGroup>();

  auto& backdrop = ph::ui::CreateElement(root, "Backdrop");
  backdrop.Stretch();
  // It catches presses too: nothing behind it should be steered while it is up.
  backdrop.GetNode().AddComponent<ph::ui::Image>(kBackdrop);

  auto& title = ph::ui::CreateElement(root, "Title");
  title.Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 90}, {1400, 220});
  auto& text = title.GetNode().AddComponent<ph::ui::Text>(kTitle, 160, kTitleColour);
  text.SetBold(true);

  auto& track = ph::ui::CreateElement(root, "ProgressBar");
  track.Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -140}, {900, 40});
  track.GetNode().AddComponent<ph::ui::Image>(kTrack);
  // A child of the track, so the bar moves and resizes with it.
  auto& fill = ph::ui::CreateElement(track.GetNode(), "Fill");
  fill.Stretch(6);
  _fill = fill.GetNode().AddComponent<ph::ui::Image>(kBar);
  _fill->SetFillMethod(ph::ui::FillMethod::Horizontal);
  _fill->SetFillOrigin(ph::ui::FillOrigin::Left);
  _fill->SetFillAmount(0);
}

float LoadingScreen::Progress() const {
  // The image's fill amount is the one record of progress; before Build there is no image and the
  // answer is 0.
  return _fill ? _fill->FillAmount() : 0.0f;
}

void LoadingScreen::Update() {
  if (!_fill || !_group) return;
  // With kFadeSeconds at 0.3, a frame of 0.03 s takes 0.1 off the alpha, so a full fade lasts
  // about ten such frames.
  if (_fading) {
    // Real time: a game that starts paused must not keep the screen up.
    const float step = GetEngine().GetClock().unscaledDeltaTime / kFadeSeconds;
    _group->SetAlpha(std::max(0.0f, _group->Alpha() - step));
    if (_group->Alpha() <= 0) GetEngine().Destroy(GetNode());
    return;
  }
  // Stored, not Instance(): asking would create the service before the boot does.
  if (!_transition) {
    if (const basalt::SceneManager* scenes = basalt::SceneManager::StoredInstance())
      _transition = scenes->OnGoingSceneTransition();
  }
  // No transition has begun yet: the bar stays at 0 and the next frame looks again.
  if (!_transition) return;
  _fill->SetFillAmount(std::clamp(_transition->LoadPercent(), 0.0f, 1.0f));
  if (_transition->IsComplete()) {
    // The last LoadPercent read may be short of 1, so the bar is filled before the fade begins on
    // the next frame.
    _fill->SetFillAmount(1.0f);
    _fading = true;
    // From here presses reach what lies behind, though the screen is still partly visible.
    _group->SetBlocksRaycasts(false);
  }
}

}  // namespace app
