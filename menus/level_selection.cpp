// Level selection of MainMenu: the grid's cells, each with its closet's best stars, and the
// press of a cell, which plays that closet.

#include <string>

#include "engine/engine.h"
#include "engine/node.h"
#include "engine/prefs.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "menus/main_menu.h"
#include "menus/menu_sound.h"
#include "services/ad_manager.h"
#include "values/global_values.h"
#include "values/pref_keys.h"
#include "values/scene_index.h"

namespace {

/// A cell's star row: child 1 (the base), its child 0.
eng::Node* starRow(const eng::Node* cell) {
  eng::Node* base = cell ? cell->child(1) : nullptr;
  return base ? base->child(0) : nullptr;
}

}  // namespace

// A cell's place in the grid is its closet number; OnClickLevelSelectionBtn relies on the same
// rule the other way round.
eng::Node* MainMenu::levelCell(int closet) const {
  return levelsGrid ? levelsGrid->child(closet) : nullptr;
}

// Only fills stars and never empties them, which suits callers that pass the best count, as that
// does not fall. A count beyond the row's length is cut off.
void MainMenu::fillStars(eng::Node* cell, int count) {
  eng::Node* row = starRow(cell);
  for (int i = 0; row && i < count && i < row->childCount(); ++i)
    if (eng::Image* star = row->child(i)->getComponent<eng::Image>()) star->sprite = starFill;
}

void MainMenu::checkLevel(eng::Node* Level, int Index) {
  if (!Level) return;
  if (eng::Image* background = Level->getComponent<eng::Image>())
    background->sprite = unLockedCellBG;
  if (eng::Node* label = Level->child(0)) {
    label->setActive(true);
    if (eng::Text* text = label->getComponent<eng::Text>()) text->color = unlockedCellTextColor;
  }
  eng::Node* base = Level->child(1);
  if (!base) return;
  // The pictures repeat along the grid: with 4 of them, cell 6 takes 6 % 4 = 2. The check for an
  // empty list also prevents a division by zero.
  if (eng::Image* picture = base->getComponent<eng::Image>(); picture && !levelsBases.empty())
    picture->sprite = levelsBases[Level->siblingIndex() % levelsBases.size()];
  // Showing this row also makes the cell playable, since the press handler tests whether it is
  // active.
  if (eng::Node* row = base->child(0)) row->setActive(true);
  if (eng::Node* lock = base->child(1)) lock->setActive(false);
  fillStars(Level, eng::Prefs::GetInt(PrefKeys::StarsEarned.forCloset(Index),
                                      PrefKeys::StarsEarned.intDefault));
}

void MainMenu::markCurrentLevel() {
  const eng::Node* grid = levelsGrid.get();
  // Visits the whole grid, so the old ring goes off in the same pass that lights the new one.
  for (int i = 0; grid && i < grid->childCount(); ++i)
    if (eng::Node* ring = grid->child(i)->child(2))
      ring->setActive(i == GlobalValues::CurrentCloset());
}

void MainMenu::OnClickLevelSelectionBtn() {
  menuSound(SoundType::click);
  eng::EventSystem* events = eng::EventSystem::current();
  eng::Node* cell = events ? events->currentSelected() : nullptr;
  eng::Node* row = starRow(cell);
  // A cell whose star row is hidden does nothing beyond the click sound. A missing cell gives no
  // row either, so `cell` is valid below.
  if (!row || !row->activeInHierarchy()) return;
  const int closet = cell->siblingIndex();
  // Set before markCurrentLevel, which reads it to place the ring.
  GlobalValues::setCurrentCloset(closet);
  markCurrentLevel();
  ++GlobalValues::currentSessionCount;
  AdManager::ShowInterstitial();
  GlobalValues::IsPanelActive = false;
  if (eng::Node* panel = levelSelectionPanel.get()) panel->setActive(false);
  eng::Engine::current().loadScene(closet == 0 ? kTutorialScene : kGameScene);
}
