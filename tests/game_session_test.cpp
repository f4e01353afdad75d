// The session between the game and its front end: what the game asks of the platform reaches the
// front end's services, and the dump lists it whichever front end runs.

#include "session/game_session.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/headless/headless_platform.h"
#include "session/level_replay.h"
#include "session/recording_haptics.h"
#include "session/replay_runner.h"
#include "session/replay_script.h"
#include "session/state_dump.h"
#include "tests/temp_folder.h"

namespace {

TEST(GameSession, ARefusedSwipeVibratesTheFrontEndsHapticsAndTheDumpListsThePulse) {
  registerLevelTargets();
  TempFolder data;
  headless::HeadlessPlatform platform;
  RecordingHaptics device;  // stands for the front end's own haptics
  FrontEnd frontEnd = platform.frontEnd();
  frontEnd.services.haptics = &device;
  std::string error;
  auto session =
      GameSession::boot({data.path(), CLOSET_SOURCE_DIR "/content", 1}, frontEnd, &error);
  ASSERT_TRUE(session) << error;
  // Closet 1, storage 0 focused and a swipe with no basket selected: refused with a vibration.
  auto script = replay::parse(
      "wait 1\ntap @closet\nwait 1.5\ntap @storage:0\nwait 1.5\n"
      "swipe @cell:0:0,0,0 @cell:0:1,0,0 0.3",
      "test", &error);
  ASSERT_TRUE(script) << error;
  ASSERT_TRUE(replay::Runner(*session).run(*script, "test", &error)) << error;

  ASSERT_FALSE(device.pulses().empty()) << "the vibration never reached the device";
  EXPECT_EQ(session->haptics().pulses().size(), device.pulses().size());
  const auto dump = nlohmann::json::parse(replay::StateDump::write(session->engine()));
  ASSERT_EQ(dump["haptics"].size(), device.pulses().size());
  EXPECT_FLOAT_EQ(dump["haptics"][0]["intensity"].get<float>(), device.pulses()[0].intensity);
}

TEST(GameSession, AFrontEndWithoutClockInputOrAudioIsRefused) {
  TempFolder data;
  headless::HeadlessPlatform platform;
  FrontEnd frontEnd = platform.frontEnd();
  frontEnd.services.audio = nullptr;
  std::string error;
  EXPECT_EQ(GameSession::boot({data.path(), CLOSET_SOURCE_DIR "/content", 1}, frontEnd, &error),
            nullptr);
  EXPECT_NE(error.find("audio"), std::string::npos) << error;
}

}  // namespace
