// The desktop's analytics file: one whole JSON line per event, and a full disk said once.

#include "platform/sdl/json_lines_analytics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/log_capture.h"
#include "tests/temp_folder.h"

using testing::HasSubstr;

TEST(JsonLinesAnalytics, AFullDiskIsSaidOnceAndEventsAreDropped) {
  TempFolder data;
  // On Linux each write to /dev/full fails with "No space left on device", so the link gives a
  // full disk without filling one.
  std::filesystem::create_symlink("/dev/full", data.path() / "analytics.jsonl");
  const LogCapture log;
  {
    sdl::JsonLinesAnalytics analytics(data.path());
    analytics.initialise();
    for (int i = 0; i < 3; ++i) analytics.designEvent("Level:Start:" + std::to_string(i));
  }
  // Read after the inner block, so a warning logged while the writer is destroyed would be counted
  // too.
  const auto warnings = log.of(eng::LogLevel::Warn);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("analytics.jsonl (No space left on device)"));
  EXPECT_THAT(warnings[0], HasSubstr("events are dropped"));
}

TEST(JsonLinesAnalytics, ALineCutShortEarlierIsEndedBeforeTheNextOne) {
  TempFolder data;
  // The second record stops mid-key with no newline, as an interrupted write leaves it.
  std::ofstream(data.path() / "analytics.jsonl")
      << "{\"time\":1,\"design\":\"a\"}\n{\"time\":2,\"des";
  {
    sdl::JsonLinesAnalytics analytics(data.path());
    analytics.designEvent("Level:Start:3");
    analytics.namedEvent("share", "closet", "3");
  }
  std::ifstream in(data.path() / "analytics.jsonl");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // One whole line, the torn one and two new events. Without a newline added first, the first
  // event would join the torn text and only three lines would come back.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], "{\"time\":2,\"des");
  EXPECT_EQ(nlohmann::json::parse(lines[2]).at("design"), "Level:Start:3");
  EXPECT_EQ(nlohmann::json::parse(lines[3]).at("event"), "share");
}
