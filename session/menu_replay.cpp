#include "session/menu_replay.h"

#include <charconv>
#include <string>

#include "engine/engine.h"
#include "engine/json_writer.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "menus/coins_manager.h"
#include "menus/main_menu.h"
#include "session/state_dump.h"
#include "values/global_values.h"

namespace {

MainMenu* menu() {
  eng::Node* canvas = GlobalValues::menuCanvas.get();
  return canvas ? canvas->getComponent<MainMenu>() : nullptr;
}

std::string textOf(const eng::Text* text) { return text ? text->text : std::string(); }

/// A label that holds a number as the number, anything else as its text.
void writeCount(eng::JsonWriter& w, const std::string& label) {
  int n = 0;
  auto [end, ec] = std::from_chars(label.data(), label.data() + label.size(), n);
  if (ec == std::errc() && end == label.data() + label.size()) {
    w.value(n);
  } else {
    w.value(label);
  }
}

/// Signed, -180 to 180, so that the two sides of the dial read as such.
float signedDegrees(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

void writeLevelComplete(eng::JsonWriter& w, const MainMenu& m) {
  w.beginObject();
  const eng::Node* panel = m.levelCompletePanel.get();
  w.key("shown").value(panel && panel->activeInHierarchy());
  const eng::RectTransform* water = m.waterFill.get();
  w.key("waterHeight").value(water ? water->sizeDelta.y : 0.0f);
  w.key("label").value(textOf(m.waterFillText.get()));
  int stars = 0;
  if (const eng::Node* slots = m.stars.get())
    for (const auto& slot : slots->children())
      if (const eng::Node* star = slot->child(0); star && star->localScale().x > 0) ++stars;
  w.key("starsShown").value(stars);
  const eng::Node* needle = m.needle.get();
  w.key("needleAngle").value(needle ? signedDegrees(needle->localEulerAngles().z) : 0.0f);
  w.key("baseRewardValue").value(m.baseRewardValue);
  w.key("rewardMultiplier").value(m.rewardMultiplier);
  w.key("rewardAmount").value(textOf(m.rewardAmount.get()));
  w.endObject();
}

void writeMenu(eng::JsonWriter& w) {
  const MainMenu* m = menu();
  if (!m) {
    w.null();
    return;
  }
  w.beginObject();
  w.key("IsPanelActive").value(GlobalValues::IsPanelActive);
  const eng::Node* panel = m->currentPanel.get();
  w.key("panel");
  if (panel && panel->activeInHierarchy()) {
    w.value(panel->name);
  } else {
    w.null();
  }
  w.key("coins").beginObject();
  w.key("stored").value(CoinsManager::Coins());
  w.key("shown");
  const CoinsManager* coins = m->coinsManager.get();
  writeCount(w, textOf(coins ? coins->coinsText.get() : nullptr));
  w.endObject();
  w.key("levelComplete");
  writeLevelComplete(w, *m);
  w.endObject();
}

/// Every button active in the scene, in the order they joined it: what `press NAME` can reach.
void writeButtons(eng::JsonWriter& w) {
  w.beginArray();
  for (eng::Component* c : eng::Engine::current().scene().components()) {
    const auto* button = dynamic_cast<const eng::Button*>(c);
    if (!button || !button->node().activeInHierarchy()) continue;
    const eng::Text* label = button->node().getComponentInChildren<eng::Text>();
    w.beginObject();
    w.key("name").value(button->node().name);
    w.key("label").value(textOf(label));
    w.key("interactable").value(button->isInteractable());
    w.endObject();
  }
  w.endArray();
}

}  // namespace

void registerMenuDump() {
  replay::StateDump::addSection("menu", writeMenu);
  replay::StateDump::addSection("buttons", writeButtons);
}
