#include "feedback/store_trouble_toast.h"

#include <string>

#include "engine/prefs.h"
#include "feedback/toast.h"

namespace StoreTroubleToast {
namespace {

constexpr int kToldSeconds = 3;  // longer than most: it is news the player should not miss

}  // namespace

void tellOnce() {
  switch (eng::Prefs::untoldTrouble()) {
    case eng::Prefs::Trouble::None:
      return;
    case eng::Prefs::Trouble::NotWritable:
      Toast::Show(std::string(kNotWritable), kToldSeconds);
      return;
    case eng::Prefs::Trouble::NotRead:
      Toast::Show(std::string(kNotRead), kToldSeconds);
      return;
  }
}

}  // namespace StoreTroubleToast
