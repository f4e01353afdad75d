/*
 * Opens and closes the menu canvas's panels, slides the home icons, and hands the settings and
 * link buttons on to menu_settings. Two pairs of helpers do the panel work: one scales a box over
 * a fading backdrop, the other slides the box sideways. Both share currentPanel, so opening a
 * panel hides the one before it, and both keep GlobalValues::IsPanelActive up to date. The icon
 * slides are computed from a position that awake records, so awake has to run before any of them.
 */
#include "menus/main_menu.h"

#include <glm/common.hpp>

#include "engine/node.h"
#include "engine/rect_transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "menus/coins_manager.h"
#include "menus/menu_settings.h"
#include "menus/menu_sound.h"
#include "values/global_values.h"

namespace {

// Opening and closing are not mirror images: the box grows from 0.55 to 1 in 0.25 s, but shrinks
// only to 0.8 in 0.15 s before the panel disappears.
constexpr float kBoxOpenScale = 0.55f, kOpenSeconds = 0.25f;
constexpr float kBackdropAlpha = 0.8f;
constexpr float kBoxCloseScale = 0.8f, kCloseSeconds = 0.15f;
constexpr float kSlideInSeconds = 0.35f, kSlideOutSeconds = 0.3f;
constexpr float kMenuButtonSeconds = 0.3f, kMenuButtonStagger = 0.3f;
constexpr float kHomeIconSeconds = 0.4f;
/// Every fifth level start of a run, from the second, asks for a rating.
constexpr int kRateUsEvery = 5, kRateUsAt = 2;

// The box is the panel's first child and is what moves or scales; the panel node itself carries
// the backdrop image and stays in place.
eng::Node* box(eng::Node* panel) { return panel ? panel->child(0) : nullptr; }

}  // namespace

// The compiler does not tie these strings to the names passed elsewhere, such as "changeFade" in
// openPanel or "LoadNextLevel" in LoadNextLevelAfter, so renaming an operation has to cover both
// places.
const eng::TypeInfo& MainMenu::Type() {
  static const eng::TypeInfo type =
      eng::describe<MainMenu>("MainMenu")
          .field("coinsManager", &MainMenu::coinsManager)
          .field("settingsPanel", &MainMenu::settingsPanel)
          .field("rateUsPanel", &MainMenu::rateUsPanel)
          .field("shopPanel", &MainMenu::shopPanel)
          .field("levelSelectionPanel", &MainMenu::levelSelectionPanel)
          .field("currentPanel", &MainMenu::currentPanel)
          .field("pointForAnimation", &MainMenu::pointForAnimation)
          .field("panelImage", &MainMenu::panelImage)
          .field("panelColor", &MainMenu::panelColor)
          .field("menuIcons", &MainMenu::menuIcons)
          .field("homeIcons", &MainMenu::homeIcons)
          .field("homeiconXPositionStart", &MainMenu::homeiconXPositionStart)
          .field("musicOn", &MainMenu::musicOn)
          .field("musicOff", &MainMenu::musicOff)
          .field("soundOn", &MainMenu::soundOn)
          .field("soundOff", &MainMenu::soundOff)
          .field("vibrationOn", &MainMenu::vibrationOn)
          .field("vibrationOff", &MainMenu::vibrationOff)
          .field("levelsGrid", &MainMenu::levelsGrid)
          .field("unLockedCellBG", &MainMenu::unLockedCellBG)
          .field("unlockedCellTextColor", &MainMenu::unlockedCellTextColor)
          .field("levelsBases", &MainMenu::levelsBases)
          .field("starFill", &MainMenu::starFill)
          .field("levelCompletePanel", &MainMenu::levelCompletePanel)
          .field("waterFill", &MainMenu::waterFill)
          .field("waterFillText", &MainMenu::waterFillText)
          .field("itemsPlacedText", &MainMenu::itemsPlacedText)
          .field("stars", &MainMenu::stars)
          .field("needle", &MainMenu::needle)
          .field("rewardAmount", &MainMenu::rewardAmount)
          .field("collectRewardBtn", &MainMenu::collectRewardBtn)
          .field("multiplyRewardBtn", &MainMenu::multiplyRewardBtn)
          .field("baseRewardValue", &MainMenu::baseRewardValue)
          .field("rewardMultiplier", &MainMenu::rewardMultiplier)
          .op("OpenSettingsPanel", &MainMenu::OpenSettingsPanel)
          .op("CloseSettingsPanel", &MainMenu::CloseSettingsPanel)
          .op("OpenShopPanel", &MainMenu::OpenShopPanel)
          .op("CloseShopPanel", &MainMenu::CloseShopPanel)
          .op("OpenLevelSelectionPanel", &MainMenu::OpenLevelSelectionPanel)
          .op("CloseLevelSelectionPanel", &MainMenu::CloseLevelSelectionPanel)
          .op("OpenRateUsPanel", &MainMenu::OpenRateUsPanel)
          .op("CloseRateUsPanel", &MainMenu::CloseRateUsPanel)
          .op("RateUs", &MainMenu::RateUs)
          .op("changeFade", &MainMenu::changeFade)
          .op("PanelPopUps", &MainMenu::PanelPopUps)
          .op("animateMenuButtons", &MainMenu::animateMenuButtons)
          .op("showHomeIcons", &MainMenu::showHomeIcons)
          .op("hideHomeScreenIcons", &MainMenu::hideHomeScreenIcons)
          .op("OnClickBgMusicBtn", &MainMenu::OnClickBgMusicBtn)
          .op("OnClickSoundBtn", &MainMenu::OnClickSoundBtn)
          .op("OnClickVibrationBtn", &MainMenu::OnClickVibrationBtn)
          .op("Facebook", &MainMenu::Facebook)
          .op("Youtube", &MainMenu::Youtube)
          .op("Instagram", &MainMenu::Instagram)
          .op("PrivacyPolicy", &MainMenu::PrivacyPolicy)
          .op("TermsOfuse", &MainMenu::TermsOfuse)
          .op("OnClickLevelSelectionBtn", &MainMenu::OnClickLevelSelectionBtn)
          .op("openandAnimationCompletePanel", &MainMenu::openandAnimationCompletePanel)
          .op("OnClickCollectRewardBtn", &MainMenu::OnClickCollectRewardBtn)
          .op("WatchAdToMultiplyLevelReward", &MainMenu::WatchAdToMultiplyLevelReward)
          .op("MultiplyLevelReward", &MainMenu::MultiplyLevelReward)
          .op("LoadNextLevel", &MainMenu::LoadNextLevel)
          .op("WaterFillValue", &MainMenu::WaterFillValue);
  return type;
}

void MainMenu::awake() {
  // A manager set beforehand is kept; otherwise the one on this same node is used.
  if (!coinsManager) coinsManager = node().getComponent<CoinsManager>();
  showSettings();
  // Taken before any slide has moved the icons. showHomeIcons subtracts its offset from this x and
  // hideHomeScreenIcons returns to it, so a value read from a shifted icon would displace both
  // ends.
  eng::Node* icons = homeIcons ? homeIcons->child(1) : nullptr;
  if (eng::Node* first = icons ? icons->child(0) : nullptr)
    homeiconXPositionStart = first->localPosition();
  // The bound is inclusive, so the cell at index totalClosets is covered too. Each of these cells
  // gets the unlocked look whatever the stored progress; the progress shows only in the stars and
  // the ring.
  for (int closet = 0; closet <= GlobalValues::totalClosets; ++closet)
    checkLevel(levelCell(closet), closet);
  markCurrentLevel();
}

// ---- panels
// --------------------------------------------------------------------------------------

void MainMenu::OpenSettingsPanel() {
  openPanel(settingsPanel.get());
  menuSound(SoundType::click);
}

void MainMenu::CloseSettingsPanel() {
  closePanel(settingsPanel.get());
  menuSound(SoundType::click);
}

void MainMenu::OpenShopPanel() {
  openPanel(shopPanel.get());
  menuSound(SoundType::click);
}

void MainMenu::CloseShopPanel() {
  closePanel(shopPanel.get());
  menuSound(SoundType::click);
}

void MainMenu::OpenLevelSelectionPanel() {
  menuSound(SoundType::click);
  openPanelSlideAnimation(levelSelectionPanel.get());
}

void MainMenu::CloseLevelSelectionPanel() {
  menuSound(SoundType::click);
  closePanelSlideAnimation(levelSelectionPanel.get());
}

void MainMenu::OpenRateUsPanel() {
  // Once RateUs has set the flag, this does nothing, for PanelPopUps as for any other caller.
  if (!GlobalValues::IsRated()) openPanel(rateUsPanel.get());
}

void MainMenu::CloseRateUsPanel() {
  menuSound(SoundType::click);
  closePanel(rateUsPanel.get());
}

void MainMenu::openPanel(eng::Node* panel) {
  if (!panel) return;
  GlobalValues::IsPanelActive = true;
  // The previous panel is hidden before the new one is shown, so reopening the panel that is still
  // current leaves it visible.
  if (eng::Node* before = currentPanel.get()) before->setActive(false);
  currentPanel = panel;
  panel->setActive(true);
  panel->setLocalScale(eng::Vec3(1));
  // panelImage and panelColor belong to whichever panel was opened this way last; changeFade
  // writes through them. A panel without an image leaves the handle empty, and the fade then has
  // nothing to draw on.
  panelImage = panel->getComponent<eng::Image>();
  if (eng::Image* backdrop = panelImage.get()) {
    // Copying the colour first keeps the panel's own red, green and blue, as only alpha changes
    // afterwards. The immediate changeFade(0) makes the backdrop transparent before the first step
    // of the tween.
    panelColor = backdrop->color;
    changeFade(0);
  }
  if (eng::Node* content = box(panel)) {
    content->setLocalScale(eng::Vec3(kBoxOpenScale));
    eng::Tweener::scale(*content, eng::Vec3(1), kOpenSeconds).ease(eng::Ease::Linear);
  }
  // Lasts as long as the box's growth, so both end together. The backdrop finishes at alpha 0.8
  // whatever alpha its image had before.
  eng::Tweener::value(node(), 0, kBackdropAlpha, kOpenSeconds)
      .ease(eng::Ease::Linear)
      .onUpdate(*this, "changeFade");
}

void MainMenu::changeFade(float alpha) {
  panelColor.w = alpha;
  if (eng::Image* backdrop = panelImage.get()) backdrop->color = panelColor;
}

// The panel-active flag drops at once, while the panel itself stays visible for the 0.15 s of the
// shrink. currentPanel goes on pointing at it, so opening another panel during that time hides it
// immediately.
void MainMenu::closePanel(eng::Node* panel) {
  GlobalValues::IsPanelActive = false;
  eng::Node* content = box(panel);
  // Without a box there is no tween whose end could hide the panel, so it is hidden here.
  if (!content) {
    if (panel) panel->setActive(false);
    return;
  }
  // The handle is resolved only when the tween ends; if the panel is gone by then it gives null,
  // which deactiveObject accepts.
  const eng::Handle<eng::Node> closing(panel);
  eng::Tweener::scale(*content, eng::Vec3(kBoxCloseScale), kCloseSeconds)
      .ease(eng::Ease::Linear)
      .onComplete(*this, [this, closing] { deactiveObject(closing.get()); });
}

void MainMenu::deactiveObject(eng::Node* panel) {
  if (panel) panel->setActive(false);
}

void MainMenu::openPanelSlideAnimation(eng::Node* panel) {
  if (!panel) return;
  GlobalValues::IsPanelActive = true;
  if (eng::Node* before = currentPanel.get()) before->setActive(false);
  currentPanel = panel;
  eng::Node* content = box(panel);
  // The first child of pointForAnimation marks where the box rests, the second where it waits out
  // of the way.
  eng::Node* rest = pointForAnimation ? pointForAnimation->child(0) : nullptr;
  eng::Node* away = pointForAnimation ? pointForAnimation->child(1) : nullptr;
  // Placed before the panel is activated, so the box is not seen at its old position first. This
  // copies the whole position but the tween changes x alone, so the box keeps the y of the waiting
  // point.
  if (content && away) content->setPosition(away->position());
  panel->setActive(true);
  if (content && rest)
    eng::Tweener::move(*content, eng::Axis::X, rest->position().x, kSlideInSeconds)
        .ease(eng::Ease::Linear);
}

void MainMenu::closePanelSlideAnimation(eng::Node* panel) {
  GlobalValues::IsPanelActive = false;
  eng::Node* content = box(panel);
  eng::Node* away = pointForAnimation ? pointForAnimation->child(1) : nullptr;
  // With no box or no waiting point there is nothing to slide, and so no completion to hide the
  // panel; it is hidden directly.
  if (!content || !away) {
    if (panel) panel->setActive(false);
    return;
  }
  const eng::Handle<eng::Node> closing(panel);
  eng::Tweener::move(*content, eng::Axis::X, away->position().x, kSlideOutSeconds)
      .ease(eng::Ease::Linear)
      .onComplete(*this, [this, closing] { deactiveObject(closing.get()); });
}

void MainMenu::PanelPopUps() {
  // True at counts 2, 7, 12 and so on: 7 % 5 = 2.
  if (GlobalValues::currentSessionCount % kRateUsEvery == kRateUsAt) OpenRateUsPanel();
}

// ---- home icons and menu buttons
// -----------------------------------------------------------------

void MainMenu::animateMenuButtons(float delay) {
  eng::Node* buttons = menuIcons.get();
  for (int i = 0; buttons && i < buttons->childCount(); ++i) {
    eng::Node& button = *buttons->child(i);
    // Set to zero at once rather than when the tween starts, so a button still waiting for its
    // turn is not visible. With a delay of 0.5, the third button starts at 0.5 + 0.3 * 2 = 1.1 s.
    button.setLocalScale(eng::Vec3(0));
    eng::Tweener::scale(button, eng::Vec3(1), kMenuButtonSeconds)
        .ease(eng::Ease::Spring)
        .delay(delay + kMenuButtonStagger * static_cast<float>(i));
  }
}

void MainMenu::showHomeIcons() {
  // Showing and hiding use the same sequence name, so each stops the other's loop before starting
  // its own; otherwise two loops would send the icons to different places.
  stopSequence("slideHomeIcons");
  startSequence(slideHomeIcons(homeiconXPositionStart.x - kHomeIconsShownOffset), "slideHomeIcons");
}

void MainMenu::hideHomeScreenIcons() {
  stopSequence("slideHomeIcons");
  startSequence(slideHomeIcons(homeiconXPositionStart.x), "slideHomeIcons");
}

// Starts the icons one frame apart, which gives the row a slight stagger. Each icon's earlier
// tween is stopped first, so a change of direction carries on from where the icon is.
eng::Sequence MainMenu::slideHomeIcons(float x) {
  eng::Node* icons = homeIcons ? homeIcons->child(1) : nullptr;
  for (int i = 0; icons && i < icons->childCount(); ++i) {
    const eng::Handle<eng::Node> icon(icons->child(i));
    eng::Tweener::stop(*icon);
    co_await eng::nextFrame();
    // The icon may have been destroyed during the frame just waited, so the handle is tested again
    // before use.
    if (!icon) continue;
    // Only x travels: y is kept as it is, and z goes to 0.
    eng::Tweener::moveLocal(*icon, {x, icon->localPosition().y, 0}, kHomeIconSeconds)
        .ease(eng::Ease::Linear);
  }
}

namespace {

/// Adds to `room` the screen rectangle of every UI element in `n`'s subtree, moved by `along`.
void addScreenRects(const eng::Node& n, eng::Vec2 along, std::optional<eng::Rect>& room) {
  // `room` stays empty until the first rectangle, which it then takes over whole; later ones widen
  // it. Corners (0,0)-(10,10) joined with (5,5)-(20,8) give (0,0)-(20,10). The result is stored as
  // a corner and a size, hence hi - lo.
  if (const auto* rect = n.getComponent<eng::RectTransform>()) {
    const eng::Rect r = eng::screenRect(*rect);
    const eng::Vec2 lo = room ? glm::min(room->min, r.min + along) : r.min + along;
    const eng::Vec2 hi = room ? glm::max(room->max(), r.max() + along) : r.max() + along;
    room = eng::Rect{lo, hi - lo};
  }
  // An inactive child is left out with its whole subtree. The activity of `n` itself is not tested
  // here; homeIconsShownRect does that for each icon.
  for (const auto& child : n.children())
    if (child->activeSelf()) addScreenRects(*child, along, room);
}

}  // namespace

// Gives the area the icons cover once slid in, and the answer is the same whether they are now
// out, moving or in. Empty when there is no canvas, the icons are hidden, or no active element has
// a rectangle.
std::optional<eng::Rect> MainMenu::homeIconsShownRect() const {
  const eng::Node* icons = homeIcons ? homeIcons->child(1) : nullptr;
  const eng::Canvas* canvas = icons ? eng::Canvas::rootOf(*icons) : nullptr;
  if (!canvas || !icons->activeInHierarchy()) return std::nullopt;
  std::optional<eng::Rect> room;
  for (const auto& icon : icons->children()) {
    if (!icon->activeSelf()) continue;
    // Laid out where the icon is now; slid in, it lies that much further along x.
    const eng::Vec3 now = icon->localPosition();
    const eng::Vec3 shown{homeiconXPositionStart.x - kHomeIconsShownOffset, now.y, now.z};
    // The shift is the difference between two projected points, so the scale of the parents and of
    // the canvas is included; the plain local offset would be in the wrong units for a screen
    // rectangle.
    const eng::Vec2 along = canvas->worldToScreen(icons->transformPoint(shown)) -
                            canvas->worldToScreen(icons->transformPoint(now));
    addScreenRects(*icon, along, room);
  }
  return room;
}

// ---- settings, rate-us and links (menu_settings.h) ---------------------------------------------

void MainMenu::showSettings() {
  menu_settings::showToggle(musicOn.get(), musicOff.get(), GlobalValues::IsBgMusicOn());
  menu_settings::showToggle(soundOn.get(), soundOff.get(), GlobalValues::IsSoundOn());
  menu_settings::showToggle(vibrationOn.get(), vibrationOff.get(), GlobalValues::IsVibrationOn());
}

void MainMenu::OnClickBgMusicBtn() {
  // The switch shows what the toggle returns, so display and setting change in one step; the sound
  // and vibration buttons work the same way.
  menu_settings::showToggle(musicOn.get(), musicOff.get(), menu_settings::toggleMusic());
}

void MainMenu::OnClickSoundBtn() {
  menu_settings::showToggle(soundOn.get(), soundOff.get(), menu_settings::toggleSound());
}

void MainMenu::OnClickVibrationBtn() {
  menu_settings::showToggle(vibrationOn.get(), vibrationOff.get(),
                            menu_settings::toggleVibration());
}

void MainMenu::RateUs() {
  // Set when the button is pressed, before the page opens, so the panel does not ask again whether
  // or not a rating follows.
  GlobalValues::setIsRated(true);
  closePanel(rateUsPanel.get());
  menu_settings::openPage(menu_settings::Page::RateUs);
}

void MainMenu::Facebook() { menu_settings::openPage(menu_settings::Page::Facebook); }
void MainMenu::Youtube() { menu_settings::openPage(menu_settings::Page::Youtube); }
void MainMenu::Instagram() { menu_settings::openPage(menu_settings::Page::Instagram); }
void MainMenu::PrivacyPolicy() { menu_settings::openPage(menu_settings::Page::PrivacyPolicy); }
void MainMenu::TermsOfuse() { menu_settings::openPage(menu_settings::Page::TermsOfUse); }
