#include "session/screen_dump.h"

#include <cmath>

#include "engine/ad_service.h"
#include "engine/engine.h"
#include "engine/json_writer.h"
#include "engine/node.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/free_area_fit.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_raycast.h"
#include "feedback/toast.h"
#include "game/level_rules.h"
#include "session/screen_places.h"
#include "session/state_dump.h"
#include "tutorial/tutorial.h"

namespace {

using screen_places::Place;

/// Hundredths of a pixel: the dump reads the same from run to run and stays short.
double px(float v) { return std::round(static_cast<double>(v) * 100) / 100; }

void writeRect(eng::JsonWriter& w, const eng::Rect& r) {
  w.beginArray().value(px(r.min.x)).value(px(r.min.y));
  w.value(px(r.max().x)).value(px(r.max().y)).endArray();
}

void writeRect(eng::JsonWriter& w, const std::optional<eng::Rect>& r) {
  if (r) {
    writeRect(w, *r);
  } else {
    w.null();
  }
}

/// The keys of a place, inside an object the caller opened.
void writePlaceKeys(eng::JsonWriter& w, const Place& place) {
  w.key("rect");
  writeRect(w, place.rect);
  w.key("shown").value(place.shown).key("onScreen").value(place.onScreen);
}

void writePlace(eng::JsonWriter& w, const Place& place) {
  w.beginObject();
  writePlaceKeys(w, place);
  w.endObject();
}

void writePlace(eng::JsonWriter& w, const eng::Node* element) {
  if (element) {
    writePlace(w, screen_places::uiPlace(*element));
  } else {
    w.null();
  }
}

void writeBaskets(eng::JsonWriter& w, const LevelRules& gm) {
  w.beginArray();
  const eng::Node* panel = gm.contentPanel.get();
  for (int i = 0; panel && i < panel->childCount(); ++i) {
    const Place cell = screen_places::uiPlace(*panel->child(i));
    w.beginObject();
    w.key("rect");
    writeRect(w, cell.rect);
    const auto point = screen_places::basketPoint(gm, i);
    w.key("point");
    if (point) {
      w.beginArray().value(px(point->x)).value(px(point->y)).endArray();
    } else {
      w.null();
    }
    w.key("inView").value(point && screen_places::insideBarView(gm, *point));
    w.endObject();
  }
  w.endArray();
}

void writeBar(eng::JsonWriter& w, const LevelRules& gm) {
  const eng::ScrollRect* scroll = screen_places::basketScroll(gm);
  w.beginObject();
  w.key("view");
  const eng::RectTransform* view = scroll ? scroll->viewportRect() : nullptr;
  writeRect(w, view ? std::optional(eng::screenRect(*view)) : std::nullopt);
  const double position = scroll ? scroll->horizontalNormalizedPosition() : 0.0;
  w.key("scroll").value(std::round(position * 10000) / 10000);
  w.key("scrolls").value(scroll && scroll->isActiveAndEnabled() && scroll->horizontal);
  w.endObject();
}

void writeHud(eng::JsonWriter& w, const LevelRules& gm) {
  w.beginObject();
  for (const char* name : {"skip", "next", "back", "undo", "hint", "progressBar"}) {
    w.key(name);
    writePlace(w, screen_places::hudControl(gm, name));
  }
  // The progress bar's three stars, which stand out of its side.
  const eng::Node* bar = screen_places::hudControl(gm, "progressBar");
  const eng::Node* frame = bar && bar->childCount() > 0 ? bar->child(0) : nullptr;
  for (int i = 1; i <= 3; ++i) {
    w.key("star" + std::to_string(i));
    writePlace(w, frame && frame->childCount() > i ? frame->child(i) : nullptr);
  }
  w.key("topBar");
  writePlace(w, screen_places::topBar(gm));
  w.key("basketBar");
  writePlace(w, screen_places::basketBar(gm));
  w.endObject();
}

/// Whether a finger at the centre of `element` touches it (or a part of it) first.
bool reachable(const eng::Node& element, const Place& place) {
  if (!place.shown || !place.onScreen) return false;
  for (const eng::Node* n = eng::raycastUi(place.rect.center()); n; n = n->parent())
    if (n == &element) return true;
  return false;
}

/// The viewport of the scroll view nearest above `element` that clips it, on screen; nothing
/// outside every scroll view.
std::optional<eng::Rect> clippingViewport(const eng::Node& element) {
  for (const eng::Node* n = element.parent(); n; n = n->parent()) {
    if (!eng::ScrollRect::isViewport(*n)) continue;
    if (const auto* rt = n->getComponent<eng::RectTransform>()) return eng::screenRect(*rt);
  }
  return std::nullopt;
}

/// The rectangle on the screen that takes `button`'s presses: its own, grown by every active
/// part inside it that catches touches (a text link's wider hit area).
eng::Rect touchRect(const eng::Button& button, const eng::Rect& own) {
  eng::Rect out = own;
  const auto grow = [&out](const eng::Node& n, const auto& self) -> void {
    if (!n.activeSelf()) return;
    const auto* rt = n.getComponent<eng::RectTransform>();
    const auto* graphic = n.getComponent<eng::Graphic>();
    if (rt && graphic && graphic->enabled() && graphic->raycastTarget) {
      const eng::Rect r = eng::screenRect(*rt);
      const eng::Vec2 lo = glm::min(out.min, r.min), hi = glm::max(out.max(), r.max());
      out = {lo, hi - lo};
    }
    for (const auto& child : n.children()) self(*child, self);
  };
  for (const auto& child : button.node().children()) grow(*child, grow);
  return out;
}

/// Every active button, in the order they joined the scene (as the "buttons" section).
void writeButtons(eng::JsonWriter& w) {
  w.beginArray();
  for (eng::Component* c : eng::Engine::current().scene().components()) {
    const auto* button = dynamic_cast<const eng::Button*>(c);
    if (!button || !button->node().activeInHierarchy()) continue;
    const Place place = screen_places::uiPlace(button->node());
    w.beginObject();
    w.key("name").value(button->node().name);
    writePlaceKeys(w, place);
    w.key("touch");
    writeRect(w, touchRect(*button, place.rect));
    w.key("reachable").value(reachable(button->node(), place));
    w.key("clip");
    writeRect(w, clippingViewport(button->node()));
    w.endObject();
  }
  w.endArray();
}

/// Every panel kept inside the free area (eng::FreeAreaFit), by the name of the panel it
/// belongs to (the fit's grandparent: panel, box, fit), with the rectangle its picture covers.
void writePanels(eng::JsonWriter& w) {
  w.beginArray();
  eng::FreeAreaFit::forEachActive([&w](const eng::FreeAreaFit& fit) {
    const eng::Node* box = fit.node().parent();
    const eng::Node* panel = box ? box->parent() : nullptr;
    Place place;
    place.rect = screen_places::fittedRect(fit);
    place.shown = place.rect.size.x > 0 && place.rect.size.y > 0;
    place.onScreen = screen_places::onScreen(place.rect.center());
    w.beginObject();
    w.key("name").value(panel ? panel->name : fit.node().name);
    writePlaceKeys(w, place);
    w.endObject();
  });
  w.endArray();
}

void writeScreen(eng::JsonWriter& w) {
  const eng::Vec2 size = screen_places::screenSize();
  w.beginObject();
  w.key("size").beginArray().value(size.x).value(size.y).endArray();
  w.key("safeArea");
  writeRect(w, eng::Engine::current().safeRect());
  w.key("banner");
  writeRect(w, eng::bannerBand());
  const LevelRules* gm = screen_places::level();
  w.key("closet");
  writeRect(w, gm ? screen_places::closetRect(*gm) : std::nullopt);
  w.key("storages").beginArray();
  for (int i = 0; gm && gm->storages && i < gm->storages->childCount(); ++i)
    writeRect(w, screen_places::storageTapRect(*gm, i));
  w.endArray();
  w.key("basketBar");
  if (gm) {
    writeBar(w, *gm);
  } else {
    w.null();
  }
  w.key("baskets");
  if (gm) {
    writeBaskets(w, *gm);
  } else {
    w.beginArray().endArray();
  }
  w.key("hud");
  if (gm) {
    writeHud(w, *gm);
  } else {
    w.null();
  }
  w.key("buttons");
  writeButtons(w);
  w.key("panels");
  writePanels(w);
  w.key("coinCounter");
  writePlace(w, screen_places::coinCounter());
  // The messages that take no touches: the toast (shown while it is faded in) and, in the
  // tutorial, its instruction line.
  w.key("toast");
  const Toast* toast = Toast::instance.get();
  writePlace(w, toast ? &toast->node() : nullptr);
  w.key("instruction");
  const auto* tutorial = dynamic_cast<const Tutorial*>(gm);
  const eng::Text* line = tutorial ? tutorial->instructionText.get() : nullptr;
  writePlace(w, line ? &line->node() : nullptr);
  w.endObject();
}

}  // namespace

void registerScreenDump() { replay::StateDump::addSection("screen", writeScreen); }
