#include "menus/main_menu.h"

#include "engine/node.h"
#include "engine/rect_transform.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "menus/coins_manager.h"
#include "menus/menu_sound.h"
#include "values/global_values.h"

const eng::TypeInfo& MainMenu::Type() {
  static const eng::TypeInfo type =
      eng::describe<MainMenu>("MainMenu")
          .field("shopPanel", &MainMenu::shopPanel)
          .field("currentPanel", &MainMenu::currentPanel)
          .field("coinsManager", &MainMenu::coinsManager)
          .field("levelCompletePanel", &MainMenu::levelCompletePanel)
          .field("waterFill", &MainMenu::waterFill)
          .field("waterFillText", &MainMenu::waterFillText)
          .field("stars", &MainMenu::stars)
          .field("needle", &MainMenu::needle)
          .field("rewardAmount", &MainMenu::rewardAmount)
          .field("collectRewardBtn", &MainMenu::collectRewardBtn)
          .field("multiplyRewardBtn", &MainMenu::multiplyRewardBtn)
          .field("baseRewardValue", &MainMenu::baseRewardValue)
          .field("rewardMultiplier", &MainMenu::rewardMultiplier)
          .op("OpenShopPanel", &MainMenu::OpenShopPanel)
          .op("CloseShopPanel", &MainMenu::CloseShopPanel)
          .op("openandAnimationCompletePanel", &MainMenu::openandAnimationCompletePanel)
          .op("OnClickCollectRewardBtn", &MainMenu::OnClickCollectRewardBtn)
          .op("WatchAdToMultiplyLevelReward", &MainMenu::WatchAdToMultiplyLevelReward)
          .op("MultiplyLevelReward", &MainMenu::MultiplyLevelReward)
          .op("LoadNextLevel", &MainMenu::LoadNextLevel)
          .op("WaterFillValue", &MainMenu::WaterFillValue);
  return type;
}

void MainMenu::awake() {
  if (!coinsManager) coinsManager = node().getComponent<CoinsManager>();
}

void MainMenu::OpenShopPanel() {
  openPanel(shopPanel.get());
  menuSound(SoundType::click);
}

void MainMenu::CloseShopPanel() {
  closePanel(shopPanel.get());
  menuSound(SoundType::click);
}

void MainMenu::openPanel(eng::Node* panel) {
  if (!panel) return;
  GlobalValues::IsPanelActive = true;
  if (eng::Node* before = currentPanel.get()) before->setActive(false);
  currentPanel = panel;
  panel->setActive(true);
  panel->setLocalScale(eng::Vec3(1));
}

void MainMenu::closePanel(eng::Node* panel) {
  GlobalValues::IsPanelActive = false;
  if (panel) panel->setActive(false);
}
