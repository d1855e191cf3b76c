/*
 * Makes world labels from templates under the views container. The spawn methods share one
 * function, which hands back a view with its root switched off, or logs the reason and returns
 * null. A station label is also bound to its target here and registered with the container's
 * layout.
 */
#include "ui/ui_manager.h"

#include "platform/core/log.h"
#include "ui/above_target_display.h"
#include "ui/arrow_indicator.h"
#include "ui/counter_view.h"
#include "ui/label_layout.h"
#include "ui/upgrade_label.h"

namespace ui {

template <class T>
T* UIManager::Spawn(const ph::Template& t, const char* what) {
  if (!t.build || !_viewsContainer) {
    ph::log::Error(GetNode().Name() + ": cannot spawn a " + what +
                   ", its template or the views container is not set");
    return nullptr;
  }
  ph::Node& root =
      GetEngine().Instantiate(t, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), _viewsContainer.Get());
  T* view = root.GetComponentInChildren<T>(true);
  if (!view) {
    ph::log::Error(GetNode().Name() + ": the " + what + " template \"" + t.name + "\" has no " +
                   what);
    // Nobody else holds this copy, so it goes before the null return.
    GetEngine().Destroy(root);
    return nullptr;
  }
  // Off until the caller has initialised it, so that an unbound label does not show.
  root.SetActive(false);
  return view;
}

CounterView* UIManager::SpawnCounterView() {
  return Spawn<CounterView>(_counterViewTemplate, "counter view");
}

AboveTargetDisplay* UIManager::SpawnUpgradeText() {
  return Spawn<AboveTargetDisplay>(_upgradeTextTemplate, "upgrade label");
}

park::IArrowIndicator* UIManager::GetArrowIndicator() const {
  return _arrowIndicator.Get();
}

park::IStationLabel* UIManager::SpawnStationLabel(ph::Node& target) {
  AboveTargetDisplay* label = SpawnUpgradeText();
  auto* station = dynamic_cast<UpgradeLabel*>(label);
  if (!station) {
    // The template may hold an AboveTargetDisplay that is no UpgradeLabel. That spawn succeeded,
    // so the label has to be destroyed here.
    if (label) GetEngine().Destroy(label->GetNode());
    return nullptr;
  }
  station->Initialize(ph::Ref<ph::Node>(target), true);
  // A station stands beside its queue; its label must not hide what the queue's marks show,
  // nor the attendant waving under it.
  station->SetKeepsOffGroundMarks(true);
  // The layout is optional: without one the label is still returned, only with no keep-out around
  // the target's figure.
  if (auto* layout = _viewsContainer ? _viewsContainer->GetComponent<LabelLayout>() : nullptr)
    layout->AddFigureKeepOut(ph::Ref<ph::Node>(target));
  return station;
}

}  // namespace ui
