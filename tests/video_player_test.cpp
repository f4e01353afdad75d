/*
 * Writes tiny videos to a temporary folder as numbered PNG frames, loads them as clips and steps a
 * player through them with frames(). Each picture's grey level is ten times its index, so the
 * pixels shown can be checked against the frame number reported. The fixture's clip has 4 frames
 * at 10 per second and the engine makes 60 steps a second, so a picture lasts 6 steps and the clip
 * 24. Callbacks only bump counters, which show how often each one ran.
 */
#include "engine/media/video_player.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/probe.h"
#include "tests/temp_folder.h"

namespace {

// Writes `count` 2 x 2 frames, frame i filled with grey level i * 10.
void writeFrames(const std::filesystem::path& folder, int count, int size = 2) {
  std::filesystem::create_directories(folder);
  for (int i = 0; i < count; ++i) {
    // Four bytes a pixel, all set to the same value, alpha included. The cast would wrap from
    // frame 26 on; the 12 frames used at most reach 110.
    std::vector<std::uint8_t> px(size * size * 4, static_cast<std::uint8_t>(i * 10));
    char name[16];
    // Zero padding makes name order equal to number order; without it "10.png" would sort before
    // "2.png".
    std::snprintf(name, sizeof name, "%04d.png", i);
    std::string error;
    // A failed ASSERT leaves only this helper, not the calling test, and it requires the function
    // to return void.
    ASSERT_TRUE(eng::writePng(folder / name, size, size, px.data(), &error)) << error;
  }
}

struct Fixture : EngineFixture {
  TempFolder dir;
  // The base class is built first, so node() can already be used in these initialisers.
  eng::VideoPlayer* player = node("screen")->addComponent<eng::VideoPlayer>();
  Probe* owner = node("panel")->addComponent<Probe>();
  int prepared = 0, ended = 0;

  Fixture() {
    writeFrames(dir.path() / "ad", 4);
    std::ofstream(dir.path() / "ad" / "fps.txt") << "10\n";
    std::string error;
    auto clip = eng::loadVideoClip(dir.path() / "ad", &error, "CustomAds/0");
    // EXPECT, because an ASSERT returns from its function and cannot be used in a constructor.
    EXPECT_TRUE(clip) << error;
    player->setClip(clip);
    player->setPreparedCallback(*owner, [this] { ++prepared; });
    player->setEndCallback(*owner, [this] { ++ended; });
  }
  // -1 is no grey level, so a missing picture cannot pass for frame 0, whose grey is 0.
  int shownGrey() { return player->frameImage() ? player->frameImage()->pixels[0] : -1; }
};

}  // namespace

TEST(VideoClip, LoadsFramesInNameOrderWithTheirRate) {
  TempFolder dir;
  writeFrames(dir.path(), 12);
  std::string error;
  auto clip = eng::loadVideoClip(dir.path(), &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->frameCount(), 12);
  EXPECT_EQ(clip->frameRate, 30) << "no fps.txt";
  // Index 10 is past the single digits, where a wrong sort order would show.
  EXPECT_EQ(clip->frames[10].filename(), "0010.png");
  EXPECT_EQ(clip->width, 2);
  EXPECT_EQ(clip->path, dir.path().string());
}

TEST(VideoClip, BrokenFoldersAreRefusedWithTheReason) {
  struct Case {
    const char* what;
    // The lambdas capture nothing, so they convert to plain function pointers.
    void (*make)(const std::filesystem::path&);
    const char* where;  // relative to the folder, "" for the folder itself
    const char* reason;
  } cases[] = {
      {"no folder", [](const std::filesystem::path&) {}, "", "is not a folder of video frames"},
      {"no frames", [](const std::filesystem::path& d) { std::filesystem::create_directories(d); },
       "", "has no PNG frames"},
      {"bad rate",
       [](const std::filesystem::path& d) {
         writeFrames(d, 1);
         std::ofstream(d / "fps.txt") << "fast";
       },
       "fps.txt", "\"fast\" is not a frame rate"},
      {"zero rate",
       [](const std::filesystem::path& d) {
         writeFrames(d, 1);
         std::ofstream(d / "fps.txt") << "0";
       },
       "fps.txt", "\"0\" is not a frame rate"},
      {"frames of two sizes",
       [](const std::filesystem::path& d) {
         writeFrames(d, 2);
         std::vector<std::uint8_t> px(3 * 3 * 4);
         eng::writePng(d / "0002.png", 3, 3, px.data(), nullptr);
       },
       "0002.png", "is 3 x 3, the first frame 2 x 2"},
      {"broken frame",
       [](const std::filesystem::path& d) {
         writeFrames(d, 1);
         std::ofstream(d / "0001.png") << "junk";
       },
       "0001.png", "not a PNG file"},
  };
  for (const Case& c : cases) {
    TempFolder dir;
    // This subfolder is left for make to create, which is how the first case gets a path that does
    // not exist.
    const auto folder = dir.path() / "video";
    c.make(folder);
    std::string error;
    EXPECT_FALSE(eng::loadVideoClip(folder, &error)) << c.what;
    const std::string where = (*c.where ? folder / c.where : folder).string() + ": ";
    // rfind from position 0 matches only at the start, so the message must begin with the path of
    // the offending file or folder.
    EXPECT_EQ(error.rfind(where, 0), 0u) << c.what << ": " << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
}

TEST(VideoPlayer, PausePreparesTheFirstFrameWithoutPlaying) {
  Fixture f;
  EXPECT_FALSE(f.player->isPrepared());
  f.player->pause();
  EXPECT_TRUE(f.player->isPrepared());
  EXPECT_EQ(f.prepared, 1);
  EXPECT_FALSE(f.player->isPlaying());
  // Half a second, longer than the whole clip: had pause started playback, the frame would have
  // moved.
  f.frames(30);
  EXPECT_EQ(f.player->frame(), 0);
  EXPECT_EQ(f.shownGrey(), 0);
  f.player->play();
  EXPECT_EQ(f.prepared, 1) << "prepared once";
}

TEST(VideoPlayer, FramesFollowTheTimePlayed) {
  Fixture f;
  f.player->play();
  // `frames` is how many steps to run since the previous row, and the rest is the state expected
  // then. The totals are 5, 6, 18, 24 and 84: the picture changes on step 6, playback ends on step
  // 24 with the last picture kept, and the end is not reported again.
  struct Step {
    int frames;
    long frame;
    int grey;
    bool playing;
    int ended;
  } steps[] = {{5, 0, 0, true, 0},
               {1, 1, 10, true, 0},
               {12, 3, 30, true, 0},
               {6, 3, 30, false, 1},
               {60, 3, 30, false, 1}};
  for (const Step& s : steps) {
    f.frames(s.frames);
    EXPECT_EQ(f.player->frame(), s.frame) << "at " << eng::Time::frameCount();
    EXPECT_EQ(f.shownGrey(), s.grey) << "at " << eng::Time::frameCount();
    EXPECT_EQ(f.player->isPlaying(), s.playing) << "at " << eng::Time::frameCount();
    EXPECT_EQ(f.ended, s.ended) << "at " << eng::Time::frameCount();
  }
}

TEST(VideoPlayer, LoopStartsOverAndPauseHolds) {
  Fixture f;
  f.player->loop = true;
  f.player->play();
  // Exactly one pass of the clip: the end is reported once, and playback is back at frame 0
  // without stopping.
  f.frames(24);
  EXPECT_EQ(f.ended, 1);
  EXPECT_TRUE(f.player->isPlaying());
  EXPECT_EQ(f.player->frame(), 0);
  f.frames(12);
  // 12 steps are 0.2 s, two pictures on.
  EXPECT_EQ(f.player->frame(), 2);
  f.player->pause();
  f.frames(30);
  EXPECT_EQ(f.player->frame(), 2);
  f.player->stop();
  // Unlike pause, stop rewinds.
  EXPECT_EQ(f.player->frame(), 0);
}

TEST(VideoPlayer, CallbacksOfAGoneOwnerAreDropped) {
  Fixture f;
  f.engine.destroy(&f.owner->node());
  f.frames(1);
  f.player->play();
  // Past the 24 steps the clip lasts, so both callbacks would have been due. Playback itself runs
  // to its end without the owner.
  f.frames(30);
  EXPECT_EQ(f.prepared, 0);
  EXPECT_EQ(f.ended, 0);
  EXPECT_FALSE(f.player->isPlaying());
}

TEST(VideoPlayer, NewClipUnprepares) {
  Fixture f;
  f.player->play();
  f.frames(12);
  // Setting the very same clip still counts as new. The 12 steps before it brought the player to
  // frame 2, so the 0 below shows a real rewind.
  f.player->setClip(f.player->clip());
  EXPECT_FALSE(f.player->isPrepared());
  EXPECT_FALSE(f.player->isPlaying());
  EXPECT_EQ(f.player->frame(), 0);
}

TEST(VideoPlayer, ItsTargetImageShowsTheCurrentFrameAndEachNewFrameIsANewRevision) {
  Fixture f;
  eng::Image* screen = f.node("image")->addComponent<eng::Image>();
  f.player->targetImage = screen;
  f.player->pause();
  ASSERT_TRUE(screen->sprite) << "the prepared first frame is on the image";
  EXPECT_EQ(screen->sprite->image.pixels[0], 0);
  const std::uint64_t first = screen->sprite->revision;
  f.player->play();
  f.frames(6);  // 0.1 s a frame at 10 fps: frame 1 by now
  ASSERT_EQ(f.player->frame(), 1);
  EXPECT_EQ(screen->sprite->image.pixels[0], 10);
  EXPECT_GT(screen->sprite->revision, first) << "the renderer must upload the new pixels";
  const std::uint64_t second = screen->sprite->revision;
  f.frames(1);
  // Step 7 is still within frame 1, which lasts until step 12; an unchanged revision spares the
  // renderer a needless upload.
  EXPECT_EQ(screen->sprite->revision, second) << "the same frame is not copied again";
}
