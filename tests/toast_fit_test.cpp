// The toast's pill on the game's own scene, with the window's font: every message the game, the
// desktop and the browser show on it, the store's troubles too, stays inside the pill, clear of
// its rounded ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/rect_transform.h"
#include "engine/ui/text.h"
#include "feedback/store_trouble_toast.h"
#include "feedback/toast.h"
#include "platform/sdl/desktop_share_sheet.h"
#include "platform/sdl/gl_font.h"
#include "platform/web/web_share_sheet.h"
#include "services/sharing.h"
#include "tests/log_capture.h"
#include "tests/session_fixture.h"

namespace {

/// The pill's corner radius, in its own units (scripts/make_sprites.py draws it).
constexpr float kCornerRadius = 40;

class ToastFit : public SessionTest {};

/// What the desktop's share tells, saved in a data folder as deep as a player's, and when its
/// note cannot be written.
std::vector<std::string> desktopShareToasts(const std::filesystem::path& data) {
  const std::filesystem::path folder = data / "home/player/.local/share/tidy-closet";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "screenshot.png") << "png";
  const LogCapture quiet;
  sdl::DesktopShareSheet sheet;
  std::string saved, failed;
  sheet.share("Tidy Closet", "text", folder / "screenshot.png", &saved);
  std::filesystem::remove(folder / "screenshot.txt");
  std::filesystem::create_directories(folder / "screenshot.txt" / "in the way");
  sheet.share("Tidy Closet", "text", folder / "screenshot.png", &failed);
  return {saved, failed};
}

}  // namespace

TEST_F(ToastFit, EveryMessageStaysInsideThePillClearOfItsRoundedEnds) {
  ASSERT_NO_FATAL_FAILURE(bootSession(3, "all"));
  ASSERT_TRUE(play("wait 1"));
  const Toast* toast = Toast::instance.get();
  ASSERT_NE(toast, nullptr);
  const auto* pill = toast->node().getComponent<eng::RectTransform>();
  const eng::Text* text = toast->toastText.get();
  ASSERT_TRUE(pill && text);
  const auto* box = text->node().getComponent<eng::RectTransform>();
  ASSERT_NE(box, nullptr);
  // The text's rectangle in the pill's units (both are laid out on the same canvas).
  const eng::Rect pillRect = pill->rect();
  const eng::Rect textRect = box->rect();
  const eng::Vec2 offset = eng::Vec2(text->node().localPosition());

  sdl::gl::Font font;
  std::string error;
  ASSERT_TRUE(font.bake(sdl::gl::findUiFont(), &error)) << error;
  std::vector<std::string> messages = desktopShareToasts(data_.path());
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].find('/'), std::string::npos) << "no path is shown: " << messages[0];
  messages.push_back(std::string(Sharing::kNotSavedText));
  messages.push_back("Ad not Available !");
  messages.push_back(std::string(StoreTroubleToast::kNotWritable));
  messages.push_back(std::string(StoreTroubleToast::kNotRead));
  for (const char* told : {web::WebShareSheet::kShared, web::WebShareSheet::kDownloadedAndCopied,
                           web::WebShareSheet::kDownloaded})
    messages.push_back(told);
  for (const std::string& message : messages) {
    SCOPED_TRACE(message);
    std::vector<sdl::gl::GlyphQuad> quads;
    font.layout(message, static_cast<float>(text->fontSize), text->alignment, textRect, quads);
    ASSERT_FALSE(quads.empty());
    eng::Vec2 low = quads[0].min + offset, high = quads[0].max + offset;
    for (const auto& q : quads) {
      low = glm::min(low, q.min + offset);
      high = glm::max(high, q.max + offset);
    }
    EXPECT_GE(low.x, pillRect.min.x + kCornerRadius) << "into the left end";
    EXPECT_LE(high.x, pillRect.max().x - kCornerRadius) << "into the right end";
    EXPECT_GE(low.y, pillRect.min.y) << "below the pill";
    EXPECT_LE(high.y, pillRect.max().y) << "above the pill";
  }
}
