#include "ui/hud_builder.h"

#include <string>

#include "platform/ui/canvas.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/icons.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/shadow_effect.h"
#include "platform/ui/text.h"
#include "ui/above_target_display.h"
#include "ui/arrow_indicator.h"
#include "ui/counter_view.h"
#include "ui/high_contrast_style.h"
#include "ui/label_layout.h"
#include "ui/money_count_view.h"
#include "ui/safe_area_filter.h"
#include "ui/settings_bar_builder.h"
#include "ui/settings_panel.h"
#include "ui/ui_manager.h"
#include "ui/ui_scale_follower.h"
#include "ui/upgrade_label.h"
#include "ui/upgrade_panel.h"
#include "ui/upgrade_panel_builder.h"

namespace ui {

namespace {

constexpr glm::vec4 kTextShadow{0.0f, 0.0f, 0.0f, 0.55f};

ph::ui::Text& AddShadowedText(ph::Node& node, std::string text, float size) {
  auto& t = node.AddComponent<ph::ui::Text>(std::move(text), size);
  t.SetBold(true);
  node.AddComponent<ph::ui::ShadowEffect>(kTextShadow, glm::vec2(3, -4));
  return t;
}

}  // namespace

ph::Template CounterViewTemplate(std::string_view name) {
  return {std::string(name), [](ph::Node& root) {
            auto& rect = root.AddComponent<ph::ui::RectTransform>();
            rect.SetSizeDelta({230, 84});
            auto& row = root.AddComponent<ph::ui::HorizontalLayoutGroup>();
            row.SetSpacing(10);
            row.SetChildAlignment(ph::ui::TextAnchor::MiddleCenter);

            auto& icon = ph::ui::CreateElement(root, "Icon").SetSizeDelta({64, 64});
            auto& image = icon.GetNode().AddComponent<ph::ui::Image>(ph::ui::Icons::Get("person"));
            image.SetPreserveAspect(true);
            image.SetRaycastTarget(false);  // labels must not catch the joystick's presses

            auto& count = ph::ui::CreateElement(root, "Count").SetSizeDelta({150, 70});
            auto& text = AddShadowedText(count.GetNode(), "0/0", 56);
            text.SetAlignment(ph::ui::TextAnchor::MiddleLeft);

            root.AddComponent<HighContrastStyle>();
            auto& view = root.AddComponent<CounterView>();
            // Just over a visitor's head: higher, this camera puts it a queue's length away.
            view.SetOffset({0, 2.0f, 0});
            // Crowded (a wide view at a large UI size) or pushed out from under the HUD, a
            // count fades out rather than stand a label's width or more from its queue.
            view.SetStepsBackWhenCrowded(true);
            view.SetCountDisplay(text);
            view.SetIcon(image);
          }};
}

ph::Template UpgradeTextTemplate(std::string_view name) {
  return {std::string(name), [](ph::Node& root) {
            root.AddComponent<ph::ui::RectTransform>().SetSizeDelta({320, 70});
            AddShadowedText(root, "UPGRADE", 48);
            root.AddComponent<HighContrastStyle>();
            auto& label = root.AddComponent<UpgradeLabel>();
            label.SetOffset({0, 3.2f, 0});
            label.SetDoNotGoBeyondTheScreen(true);
            // A station just out of view still shows at the edge; one well out of view does
            // not, or a wide view piles their labels up along the edge.
            label.SetOffScreenReach(0.1f);
          }};
}

ArrowIndicator& BuildArrowIndicator(ph::Node& views) {
  auto& rect = ph::ui::CreateElement(views, "ArrowIndicator").SetSizeDelta({150, 150});
  ph::Node& root = rect.GetNode();
  // The icon points along +x; turned a quarter it points up, the way a rotation of 0 means.
  auto& arrow = ph::ui::CreateElement(root, "Arrow");
  arrow.Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {130, 130});
  arrow.GetNode().SetLocalEulerAngles({0, 0, 90});
  auto& image = arrow.GetNode().AddComponent<ph::ui::Image>(ph::ui::Icons::Get("arrow"));
  image.SetColor({1.0f, 0.84f, 0.2f, 1.0f});
  image.SetPreserveAspect(true);
  image.SetRaycastTarget(false);
  auto& indicator = root.AddComponent<ArrowIndicator>();
  indicator.SetArrow(ph::Ref<ph::Node>(arrow.GetNode()));
  indicator.SetDoNotGoBeyondTheScreen(true);
  root.SetActive(false);
  return indicator;
}

Hud BuildHud(ph::Engine& engine) {
  Hud hud;
  hud.canvas = &ph::ui::Canvas::Create(engine, "HUD");
  ph::Node& root = hud.canvas->GetNode();
  root.AddComponent<UiScaleFollower>();

  // The labels' container spans the whole screen (not the safe area), so a viewport anchor is
  // the matching screen point; it comes first so the fixed overlay draws over the labels, and
  // its layout keeps the labels apart and out from under the overlay's panels.
  ph::Node& views = ph::ui::CreateElement(root, "WorldViews").Stretch().GetNode();
  auto& labelLayout = views.AddComponent<LabelLayout>();
  ph::Node& safe = ph::ui::CreateElement(root, "SafeArea").Stretch().GetNode();
  safe.AddComponent<SafeAreaFilter>();

  auto& counter = ph::ui::CreateElement(safe, "MoneyCounter");
  counter.Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0, -36}, {420, 110});
  counter.GetNode().AddComponent<ph::ui::Image>(glm::vec4(0.08f, 0.1f, 0.16f, 0.55f));
  auto& coin = ph::ui::CreateElement(counter.GetNode(), "Coin");
  coin.Place({0, 0.5f}, {0, 0.5f}, {18, 0}, {86, 86});
  coin.GetNode().AddComponent<ph::ui::Image>(ph::ui::Icons::Get("coin")).SetPreserveAspect(true);
  auto& amount = ph::ui::CreateElement(counter.GetNode(), "Amount");
  amount.Place({0, 0.5f}, {0, 0.5f}, {124, 0}, {280, 90});
  auto& amountText = AddShadowedText(amount.GetNode(), "0", 68);
  amountText.SetAlignment(ph::ui::TextAnchor::MiddleLeft);
  counter.GetNode().AddComponent<HighContrastStyle>();
  auto& money = counter.GetNode().AddComponent<MoneyCountView>();
  money.SetMoneyIcon(coin.GetNode());
  money.SetCountDisplay(amountText);
  hud.moneyCount = &money;
  labelLayout.AddKeepOut(&counter);

  hud.settings = &BuildSettingsBar(safe);
  labelLayout.AddKeepOut(hud.settings->GetNode().GetComponent<ph::ui::RectTransform>());

  // The upgrade panel lies over everything else, at the bottom of the safe area.
  UpgradePanel& panel = BuildUpgradePanel(safe);
  labelLayout.AddKeepOut(panel.GetNode().GetComponent<ph::ui::RectTransform>());

  hud.ui = &root.AddComponent<UIManager>();
  hud.ui->SetArrowIndicator(ph::Ref<ArrowIndicator>(BuildArrowIndicator(views)));
  hud.ui->SetUpgradePanel(ph::Ref<UpgradePanel>(panel));
  hud.ui->SetViewsContainer(views);
  hud.ui->SetCounterViewTemplate(CounterViewTemplate());
  hud.ui->SetUpgradeTextTemplate(UpgradeTextTemplate());
  return hud;
}

}  // namespace ui
