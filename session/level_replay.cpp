/*
 * Writes the parts of the state dump that describe a level in play: the board, the tutorial, the
 * toast and the recorded sounds, analytics, ads and haptics. registerLevelDump() hands StateDump
 * one writer per section. The level, tutorial and toast writers look their objects up each time
 * they run, so they hold no pointer across a scene change, and write null when the object is
 * missing. The other sections replay the session's recorders entry by entry. Writers only read the
 * game's state, and each leaves exactly one complete JSON value behind.
 */
#include "session/level_replay.h"

#include <charconv>
#include <cmath>
#include <string>

#include "closet/basket.h"
#include "closet/grid_cell.h"
#include "closet/storage.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/json_writer.h"
#include "engine/media/mesh_renderer.h"
#include "engine/node.h"
#include "engine/physics.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "feedback/animations.h"
#include "feedback/cell_outlines.h"
#include "feedback/hud_children.h"
#include "feedback/toast.h"
#include "game/game_manager.h"
#include "game/level_rules.h"
#include "session/screen_places.h"
#include "session/session_records.h"
#include "session/state_dump.h"
#include "tutorial/tutorial.h"

namespace {

using screen_places::level;

// One letter per cell, in child order. A placed cell, a free one and a switched-off unsupported
// one read "PUx".
std::string cellRows(const eng::Node& rowNode) {
  std::string row;
  for (int c = 0; c < rowNode.childCount(); ++c) {
    const eng::Node& cell = *rowNode.child(c);
    // 'U' is the catch-all: a cell with any tag other than these three reads as free.
    char letter = cell.tag == cell_tag::kPlaced        ? 'P'
                  : cell.tag == cell_tag::kPrefilled   ? 'N'
                  : cell.tag == cell_tag::kUnsupported ? 'X'
                                                       : 'U';
    // Lower case marks a cell whose own node is switched off: 'P' becomes 'p'. Only the cell's own
    // flag counts, so a hidden parent does not change the letter.
    if (!cell.activeSelf()) letter = static_cast<char>(letter - 'A' + 'a');
    row += letter;
  }
  return row;
}

// A basket is known in the dump by the position of its panel cell, whose child 0 it is: the basket
// in the third cell gives 2. Without a panel or a basket, or when the basket is no longer in the
// panel, the answer is -1.
int basketIndex(const LevelRules& gm, const Basket* basket) {
  const eng::Node* panel = gm.contentPanel.get();
  for (int i = 0; panel && basket && i < panel->childCount(); ++i)
    if (panel->child(i)->child(0) == &basket->node()) return i;
  return -1;
}

/// The cells outlined for the player while the storage is focused: the layer being filled (-1
/// when none) and each cell whose outline shows or is still fading, with how strongly it shows
/// (0 to 1) and whether it is on its way in (`outlined`) or out.
void writeOutlines(eng::JsonWriter& w, const Storage& s) {
  const auto* outlines = s.node().getComponent<CellOutlines>();
  w.key("outlines");
  if (!outlines) {
    w.null();
    return;
  }
  w.beginObject();
  w.key("layer").value(outlines->layerBeingFilled());
  w.key("cells").beginArray();
  // The axes are x for columns, y for layers and z for rows, which is why the loops run y, z, x
  // and the address below is built as {c, l, r}.
  const eng::IVec3 d = outlines->dims();
  for (int l = 0; l < d.y; ++l)
    for (int r = 0; r < d.z; ++r)
      for (int c = 0; c < d.x; ++c) {
        const eng::IVec3 a{c, l, r};
        // Both tests are needed. A cell just outlined may still have alpha 0 and is written; one
        // no longer outlined but at alpha 0.3 is written as fading out; only a cell that is
        // neither is left out.
        if (!outlines->outlined(a) && outlines->alpha(a) <= 0) continue;
        w.beginObject();
        w.key("cell").beginArray().value(c).value(l).value(r).endArray();
        w.key("outlined").value(outlines->outlined(a));
        w.key("alpha").value(outlines->alpha(a));
        w.endObject();
      }
  w.endArray();
  w.endObject();
}

void writeStorage(eng::JsonWriter& w, const LevelRules& gm, const Storage& s) {
  w.beginObject();
  w.key("kind").value(s.type().name);
  w.key("storageType").value(static_cast<int>(s.storageType));
  w.key("clickBehaviour").value(static_cast<int>(s.clickBehaviour));
  w.key("capacity").value(s.capacity);
  w.key("totalCapacity").value(s.totalCapacity);
  w.key("gridCells")
      .beginArray()
      .value(s.gridCells.x)
      .value(s.gridCells.y)
      .value(s.gridCells.z)
      .endArray();
  w.key("cells").beginArray();
  // The map comes from the grid's nodes, not from gridCells, so it shows what the scene really
  // holds. Layers hold rows and rows hold cells: two layers of one row with three free cells give
  // [["UUU"],["UUU"]]. A storage without a grid gives an empty array.
  if (const eng::Node* grid = s.gridRoot())
    for (const auto& layerNode : grid->children()) {
      w.beginArray();
      for (const auto& rowNode : layerNode->children()) w.value(cellRows(*rowNode));
      w.endArray();
    }
  w.endArray();
  w.key("items").beginArray();
  for (const ItemInfo& item : s.itemInfoList) {
    w.beginObject();
    // An item whose basket handle is empty gets -1 here.
    w.key("basket").value(basketIndex(gm, item.basket.get()));
    w.key("points").beginArray();
    for (eng::IVec3 p : item.points) w.beginArray().value(p.x).value(p.y).value(p.z).endArray();
    w.endArray();
    w.endObject();
  }
  w.endArray();
  writeOutlines(w, s);
  w.endObject();
}

// A missing button, or one without the component asked for, still gives both keys, with x 0 and
// interactable false, so the shape of the dump stays the same.
void writeHudButton(eng::JsonWriter& w, eng::Node* button) {
  w.beginObject();
  const eng::RectTransform* rect = button ? button->getComponent<eng::RectTransform>() : nullptr;
  const eng::Button* b = button ? button->getComponent<eng::Button>() : nullptr;
  w.key("x").value(rect ? rect->anchoredPosition.x : 0.0f);
  w.key("interactable").value(b && b->interactable);
  w.endObject();
}

// Cells as [x, y, z] triples in the order given, shared by the hint's move and its items to take
// back.
void writeCells(eng::JsonWriter& w, const std::vector<eng::IVec3>& cells) {
  w.beginArray();
  for (eng::IVec3 c : cells) w.beginArray().value(c.x).value(c.y).value(c.z).endArray();
  w.endArray();
}

/// The hint's hand: whether it shows, what it points at and where, in screen pixels, and the
/// rectangle its picture covers in the pose it takes.
void writeHintGuide(eng::JsonWriter& w, const HintGuide* guide) {
  // The key is written here, not by the caller, so this must be called inside an open object;
  // writeHint() does so.
  w.key("guide").beginObject();
  // True only with a guide present, so the branches on `shown` below may use the pointer without
  // another test.
  const bool shown = guide && guide->shown();
  w.key("shown").value(shown);
  w.key("pointsAt");
  if (shown) {
    w.value(guide->pointsAt());
  } else {
    w.null();
  }
  // Written even while the hand is hidden; only a missing guide gives 0, 0.
  const eng::Vec2 at = guide ? guide->screenPoint() : eng::Vec2(0);
  w.key("screen").beginArray().value(at.x).value(at.y).endArray();
  // The hand's picture and its pose, null while it is hidden.
  w.key("hand");
  if (shown) {
    // Both rectangles are written as two corners, [min x, min y, max x, max y], not as a corner
    // and a size.
    const eng::Rect r = guide->handRect();
    w.beginObject();
    w.key("rect").beginArray().value(r.min.x).value(r.min.y).value(r.max().x).value(r.max().y);
    w.endArray();
    const eng::Rect ring = guide->ringRect();
    w.key("ring").beginArray().value(ring.min.x).value(ring.min.y).value(ring.max().x);
    w.value(ring.max().y).endArray();
    w.key("turn").value(guide->pose().turn);
    w.key("mirrored").value(guide->pose().mirrored);
    w.key("scale").value(guide->pose().scale);
    w.endObject();
  } else {
    w.null();
  }
  w.endObject();
}

/// The last hint: shown, the coins paid, the move or the items to take back first, the hand.
void writeHint(eng::JsonWriter& w, const GameManager& gm) {
  const GameManager::ShownHint& hint = gm.hint;
  w.key("hint").beginObject();
  w.key("shown").value(hint.shown);
  w.key("cost").value(hint.cost);
  w.key("move");
  // The move is optional: null means the hint proposes none, for example when it only lists items
  // to take back.
  if (hint.move) {
    w.beginObject();
    w.key("storage").value(hint.move->storage).key("basket").value(hint.move->basket);
    w.key("hit")
        .beginArray()
        .value(hint.move->hit.x)
        .value(hint.move->hit.y)
        .value(hint.move->hit.z);
    w.endArray();
    w.key("cells");
    writeCells(w, hint.move->cells);
    w.endObject();
  } else {
    w.null();
  }
  w.key("takeBack").beginArray();
  for (const PlacedItem& item : hint.takeBack) {
    w.beginObject().key("storage").value(item.storage).key("cells");
    writeCells(w, item.cells);
    w.endObject();
  }
  w.endArray();
  writeHintGuide(w, gm.hintGuide.get());
  w.endObject();
}

void writeLevel(eng::JsonWriter& w) {
  // Null outside a level, which makes the whole section null.
  LevelRules* gm = level();
  if (!gm) {
    w.null();
    return;
  }
  w.beginObject();
  w.key("closet").value(gm->closetNumber);
  w.key("isClosetOpen").value(gm->isClosetOpen);
  w.key("isClosetDetectable").value(gm->isClosetDetectable);
  w.key("detectingPlacement").value(gm->detectingPlacement);
  w.key("isUndoActive").value(gm->isUndoActive);
  w.key("isLevelOver").value(gm->isLevelOver);
  w.key("placedItems").value(gm->placedItems);
  w.key("totalItems").value(gm->totalItems);
  // The position among all siblings, with -1 for no focused storage. The "storages" list below
  // leaves out nodes without a Storage, so its positions match this one only when no such node
  // comes earlier.
  int storageIndex = -1;
  if (const Storage* cur = gm->currentStorage.get()) storageIndex = cur->node().siblingIndex();
  w.key("currentStorage").value(storageIndex);
  w.key("currentBasket").value(basketIndex(*gm, gm->currentBasket.get()));
  w.key("timeSinceLastAd").value(gm->timeSinceLastAd);
  // May be missing; the stars, the appreciation and the progress fill then read as 0 or inactive.
  const Animations* a = gm->animations.get();
  w.key("starsEarned").value(a ? a->starsEarned : 0);
  const eng::Image* cheer = a ? a->appriciationImg.get() : nullptr;
  w.key("appreciation").beginObject();
  w.key("active").value(cheer && cheer->node().activeSelf());
  w.key("entry").value(a ? a->currIndex : 0);
  w.endObject();
  w.key("storages").beginArray();
  if (const eng::Node* list = gm->storages.get())
    for (const auto& n : list->children())
      if (const Storage* s = n->getComponent<Storage>()) writeStorage(w, *gm, *s);
  w.endArray();
  w.key("baskets").beginArray();
  if (const eng::Node* panel = gm->contentPanel.get())
    for (const auto& cell : panel->children()) {
      const eng::Node* bn = cell->child(0);
      const Basket* b = bn ? bn->getComponent<Basket>() : nullptr;
      // A cell without a basket leaves no entry, not even a null, although basketIndex() counts
      // it: with the first cell empty, the basket of index 1 is entry 0 here.
      if (!b) continue;
      w.beginObject();
      w.key("itemType").value(static_cast<int>(b->itemType));
      w.key("itemSize")
          .beginArray()
          .value(b->itemSize.x)
          .value(b->itemSize.y)
          .value(b->itemSize.z)
          .endArray();
      w.key("itemCount").value(b->itemCount);
      w.key("selected").value(gm->currentBasket.get() == b);
      const eng::BoxCollider* box = bn->getComponent<eng::BoxCollider>();
      // Needs the collider present, enabled and on an active node, since any of these missing
      // keeps a touch from hitting it.
      w.key("tappable").value(box && box->isActiveAndEnabled());
      const eng::Vec3 turn = bn->localEulerAngles();
      w.key("rotation").beginArray().value(turn.x).value(turn.y).value(turn.z).endArray();
      // The body's colour: its own, or a refusal's flash.
      const eng::MeshRenderer* body = bn->getComponent<eng::MeshRenderer>();
      // The first material's colour, or Color(1) when the body has no renderer or no material, so
      // that four numbers can be written either way.
      const eng::Color colour =
          body && !body->materials.empty() ? body->materials[0].color : eng::Color(1);
      w.key("colour").beginArray();
      for (int i = 0; i < 4; ++i) w.value(colour[i]);
      w.endArray();
      // The hint arrow sits on the sticker, the basket's child 0.
      const eng::Node* sticker = bn->child(0);
      const eng::Node* hint = sticker ? sticker->child(0) : nullptr;
      // Asks the whole chain of parents, so an arrow under a hidden sticker or basket counts as
      // not shown.
      w.key("arrowShown").value(hint && hint->activeInHierarchy());
      w.endObject();
    }
  w.endArray();
  w.key("hud").beginObject();
  // Each name serves both as the JSON key and as the name hudControl() looks the button up by, so
  // renaming one changes both.
  for (const char* name : {"back", "undo", "next", "skip"}) {
    w.key(name);
    writeHudButton(w, screen_places::hudControl(*gm, name));
  }
  const eng::Node* hintButton = screen_places::hudControl(*gm, "hint");
  w.key("hintShown").value(hintButton && hintButton->activeInHierarchy());
  const eng::Image* fill = a ? a->progressFillImage.get() : nullptr;
  w.key("progressFill").value(fill ? fill->fillAmount() : 0.0f);
  w.endObject();
  // The rules in play need not be a GameManager. The "hint" key is then absent, not null, which a
  // reader of the dump has to allow for.
  if (const auto* game = dynamic_cast<const GameManager*>(gm)) writeHint(w, *game);
  w.endObject();
}

/// The tutorial's guidance: its step, its stage's target, the hand and the instruction line.
void writeTutorial(eng::JsonWriter& w) {
  // The tutorial is looked for on the main camera's node; without a camera or without the
  // component there, the section is null.
  eng::Camera* cam = eng::Engine::current().mainCamera();
  const Tutorial* t = cam ? cam->node().getComponent<Tutorial>() : nullptr;
  if (!t) {
    w.null();
    return;
  }
  w.beginObject();
  w.key("step").value(std::string(tutorialStateName(t->tutorialState)));
  w.key("stepValue").value(static_cast<int>(t->tutorialState));
  w.key("allowedStorage").value(t->allowedStorage);
  const eng::Node* hand = t->hand.get();
  // The hand is the picture and its parent the pointer that carries it. Visibility and position
  // are read from the parent, the mirroring from the hand itself.
  const eng::Node* pointer = hand ? hand->parent() : nullptr;
  w.key("hand").beginObject();
  w.key("shown").value(pointer && pointer->activeInHierarchy());
  const eng::Vec3 at = pointer ? pointer->position() : eng::Vec3(0);
  w.key("x").value(at.x).key("y").value(at.y);
  // Mirrored for the buttons on the right: turned half round about y.
  const bool flipped = hand && std::abs(hand->localEulerAngles().y - 180) < 1;
  w.key("flipped").value(flipped);
  w.endObject();
  const eng::Text* line = t->instructionText.get();
  w.key("instruction").beginObject();
  w.key("shown").value(line && line->node().activeInHierarchy());
  w.key("text").value(line ? line->text : std::string());
  w.endObject();
  const eng::ScrollRect* bar = t->itemScroller.get();
  w.key("basketBarScrolls").value(bar && bar->horizontal);
  w.endObject();
}

void writeToast(eng::JsonWriter& w) {
  const Toast* toast = Toast::instance.get();
  if (!toast) {
    w.null();
    return;
  }
  w.beginObject();
  w.key("text").value(toast->message);
  const eng::CanvasGroup* group = toast->canvasGroup.get();
  // The current opacity, 0 without a canvas group. The "shown" list below is separate: it gives
  // each recorded toast with its frame and duration, whatever is visible now.
  w.key("alpha").value(group ? group->alpha : 0.0f);
  w.key("shown").beginArray();
  for (const Toast::Shown& s : toast->shown) {
    w.beginObject();
    w.key("frame").value(s.frame).key("text").value(s.text).key("seconds").value(s.seconds);
    w.endObject();
  }
  w.endArray();
  w.endObject();
}

}  // namespace

// The records are captured by value because boot() passes a temporary: a closure holding a
// reference to the parameter would outlive it and dangle when the dump is written.
void registerLevelDump(const SessionRecords& records) {
  using replay::StateDump;
  StateDump::addSection("level", writeLevel);
  StateDump::addSection("tutorial", writeTutorial);
  StateDump::addSection("toast", writeToast);
  StateDump::addSection("sounds", [records](eng::JsonWriter& w) {
    w.beginArray();
    for (const auto& p : records.sounds.played()) {
      w.beginObject();
      w.key("frame").value(p.frame).key("clip").value(p.clip).key("source").value(p.source);
      w.endObject();
    }
    w.endArray();
  });
  StateDump::addSection("analytics", [records](eng::JsonWriter& w) {
    w.beginArray();
    for (const auto& e : records.analytics.events()) {
      w.beginObject();
      w.key("frame").value(e.frame);
      // An event without a name is a design event and has only its text; a named one has a
      // parameter as well, and its text is written as "value".
      if (e.name.empty()) {
        w.key("design").value(e.text);
      } else {
        w.key("event").value(e.name).key("parameter").value(e.parameter).key("value").value(e.text);
      }
      w.endObject();
    }
    w.endArray();
  });
  StateDump::addSection("ads", [records](eng::JsonWriter& w) {
    w.beginArray();
    for (const auto& r : records.ads.requests()) {
      w.beginObject();
      w.key("frame").value(r.frame).key("format").value(r.format).key("ready").value(r.ready);
      // A negative `closed` means no closing has been recorded, so the key is left out; frame 0
      // would still be written. An empty outcome is left out in the same way.
      if (r.closed >= 0) w.key("closed").value(r.closed);
      if (!r.outcome.empty()) w.key("outcome").value(r.outcome);
      w.endObject();
    }
    w.endArray();
  });
  StateDump::addSection("haptics", [records](eng::JsonWriter& w) {
    w.beginArray();
    for (const auto& p : records.haptics.pulses()) {
      w.beginObject();
      // `fallback` repeats the flag passed with the request; it does not say whether a fallback
      // was used.
      w.key("frame").value(p.frame).key("intensity").value(p.intensity);
      w.key("sharpness").value(p.sharpness).key("fallback").value(p.allowFallback);
      w.endObject();
    }
    w.endArray();
  });
}
