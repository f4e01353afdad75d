// The link rule every front end opens links by.

#include "engine/web_address.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "services/publisher.h"

namespace {

using testing::HasSubstr;

TEST(WebAddress, RefusesWhatDoesNotShowWhereItGoes) {
  struct Case {
    std::string url;
    const char* why;
  } cases[] = {
      {"market://details?id=com.quorvane.toolbox", "not a web address"},
      {"HTTPS://quorvane.example/", "not a web address"},
      {"https://", "its host is empty"},
      {"https:///etc/passwd", "its host is empty"},
      {"https://?q=1", "its host is empty"},
      // Cyrillic "а" and "р" in place of the Latin letters.
      {"https://\xd0\xb0\xd1\x80ple.com/", "beyond ASCII"},
      // A right-to-left override turns "gnp.exe" round on screen.
      {"https://quorvane.example/\xe2\x80\xaegnp.exe", "beyond ASCII"},
      // A zero-width space inside the host.
      {"https://quor\xe2\x80\x8bvane.example/", "beyond ASCII"},
      {"https://quorvane.example/\x7f", "control character"},
      {"https://play.google.com@evil.example/", "its host holds '@'"},
      {"https://quorvane_example/", "its host holds '_'"},
      {"https://quorvane.example:x@evil.example/", "its port is not a number"},
      {"https://quorvane.example:/", "its port is not a number"},
      {"https://quorvane.example/" + std::string(8 << 20, 'a'), "longer than 2000 characters"},
      {"https://quorvane.example/" + std::string(2000 - 25 + 1, 'a'),
       "longer than 2000 characters"},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so a reason left by the previous address can't satisfy the check below.
    std::string why;
    EXPECT_FALSE(eng::isOpenableWebAddress(c.url, &why)) << eng::shownWebAddress(c.url);
    EXPECT_THAT(why, HasSubstr(c.why)) << eng::shownWebAddress(c.url);
  }
}

TEST(WebAddress, OpensThePublishersLinksAndPlainAddresses) {
  // The last entry is exactly 2000 characters (25 + 1975), the longest address accepted.
  const std::string cases[] = {
      std::string(publisher::kStoreWebDetails) + "com.tidycloset.game",
      std::string(publisher::kStoreWebSearch) + std::string(publisher::kDeveloperName),
      std::string(publisher::kFacebookWeb),
      std::string(publisher::kYoutubeWeb),
      std::string(publisher::kInstagramWeb),
      std::string(publisher::kPrivacyPolicy),
      "http://quorvane.example/tidy-closet/terms",
      "https://quorvane.example:8443/a?b=c%20d#top",
      "https://quorvane.example",
      "https://quorvane.example/" + std::string(2000 - 25, 'a'),
  };
  for (const std::string& url : cases) {
    std::string why;
    // Cut to 80 characters so that a failure on the 2000-character address stays readable.
    EXPECT_TRUE(eng::isOpenableWebAddress(url, &why)) << url.substr(0, 80) << ": " << why;
  }
}

TEST(WebAddress, ShowsARefusedAddressOnOneShortLine) {
  // The newline becomes the four characters \x0a, and the right-to-left override is escaped byte
  // by byte, so neither can break or reorder the line.
  EXPECT_EQ(eng::shownWebAddress("https://a/\n\xe2\x80\xae"), "https://a/\\x0a\\xe2\\x80\\xae");
  const std::string shown =
      eng::shownWebAddress("https://quorvane.example/" + std::string(500, 'a'));
  // The 525-character address is cut to 80 characters plus the three dots.
  EXPECT_EQ(shown.size(), 83u);
  EXPECT_TRUE(shown.ends_with("..."));
}

}  // namespace
