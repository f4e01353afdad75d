/*
 * Publishes the state and operations of Animations under string names, so that they can be reached
 * without a direct C++ call. The fields cover both the references to scene elements and the
 * progress, arrow and appreciation state. The operations start an animation or take one value of a
 * running one: SelectBasket, for example, gives its scroll tween the name moveBasketScroller, and
 * the operation registered here under that name receives the positions.
 */
#include "feedback/animations.h"

#include "engine/media/particle_system.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"

const eng::TypeInfo& Animations::Type() {
  // Built once, on the first call. The strings are looked up by name, so a rename must also reach
  // their users: moveBasketScroller has to match the text passed to onUpdate in SelectBasket, and
  // appriciationImg keeps the spelling of its member.
  static const eng::TypeInfo type =
      eng::describe<Animations>("Animations")
          .field("backBtn", &Animations::backBtn)
          .field("undoBtn", &Animations::undoBtn)
          .field("progressBar", &Animations::progressBar)
          .field("progressFillImage", &Animations::progressFillImage)
          .field("progressStars", &Animations::progressStars)
          .field("nextBtn", &Animations::nextBtn)
          .field("skipBtn", &Animations::skipBtn)
          .field("starsEarned", &Animations::starsEarned)
          .field("isSkipBtnActive", &Animations::isSkipBtnActive)
          .field("isNextBtnActive", &Animations::isNextBtnActive)
          .field("appreciationTexts", &Animations::appreciationTexts)
          .field("appreciationSprites", &Animations::appreciationSprites)
          .field("appriciationImg", &Animations::appriciationImg)
          .field("basketScroller", &Animations::basketScroller)
          .field("isArrowActive", &Animations::isArrowActive)
          .field("prevIndex", &Animations::prevIndex)
          .field("currIndex", &Animations::currIndex)
          // Operations whose parameters content can write (none, or one flag, number or text);
          // the ones that take scene nodes are called by the level controller in code.
          .op("hideBackBtn", &Animations::hideBackBtn)
          .op("hideUndoBtn", &Animations::hideUndoBtn)
          .op("ScaleUndoButton", &Animations::ScaleUndoButton)
          .op("ShowSkipBtn", &Animations::ShowSkipBtn)
          .op("HideSkipBtn", &Animations::HideSkipBtn)
          .op("ShowNextBtn", &Animations::ShowNextBtn)
          .op("HideNextBtn", &Animations::HideNextBtn)
          .op("HideProgressBar", &Animations::HideProgressBar)
          .op("AnimateProgressBar", &Animations::AnimateProgressBar)
          .op("BackBtnPosition", &Animations::BackBtnPosition)
          .op("UndoBtnPosition", &Animations::UndoBtnPosition)
          .op("updateSkipButtonPosition", &Animations::updateSkipButtonPosition)
          .op("NextBtnPosition", &Animations::NextBtnPosition)
          .op("ProgressBarPosition", &Animations::ProgressBarPosition)
          .op("ShowAnimatedText", &Animations::ShowAnimatedText)
          .op("moveBasketScroller", &Animations::moveBasketScroller);
  return type;
}
