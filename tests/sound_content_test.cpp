// The committed sound content: the sound manager prefab binds a clip to every sound type, the
// clips are what the game expects of them, and there is an appreciation badge per voice line.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/media/texture.h"
#include "engine/prefab.h"
#include "engine/resources.h"
#include "feedback/sound_manager.h"
#include "session/game_types.h"
#include "tests/content_folder.h"
#include "tests/probe.h"

namespace {

const std::filesystem::path kContent = std::filesystem::path(CLOSET_SOURCE_DIR) / "content";

// Loading goes through process-wide state, so the constructor points it at the committed content
// and drops errors left by earlier tests; without that, the checks for an empty error list could
// fail for a reason outside this content. The destructor sets the root back to the relative
// "content" folder and clears the errors again, so that later tests in the same run start clean.
struct SoundContent : EngineFixture {
  SoundContent() {
    registerGameTypes();
    eng::Resources::setContentRoot(kContent);
    eng::Resources::clearContentErrors();
  }
  ~SoundContent() {
    eng::Resources::setContentRoot("content");
    eng::Resources::clearContentErrors();
  }
};

TEST(SoundContent, TheSoundManagerPrefabBindsEveryClip) {
  SoundContent f;
  auto prefab = eng::Resources::Load<eng::Prefab>("prefabs/SoundManager");
  ASSERT_TRUE(prefab);
  EXPECT_TRUE(eng::Resources::contentErrors().empty());
  eng::Node* root = f.engine.instantiate(prefab->root());
  auto* sm = root->getComponent<SoundManager>();
  ASSERT_NE(sm, nullptr);
  // Walks the enum by number, from 0 through refusal. A sound type numbered above refusal would go
  // unchecked, so the bound must move when one is added there.
  for (int t = 0; t <= static_cast<int>(SoundType::refusal); ++t) {
    auto clip = sm->GetAudioClip(static_cast<SoundType>(t));
    ASSERT_TRUE(clip) << "sound type " << t;
    EXPECT_LT(clip->lengthSeconds(), 1.0) << clip->path;
    EXPECT_EQ(clip->channels(), 1) << clip->path;
  }
  for (auto* source : {sm->doorsAudioSource.get(), sm->musicAudioSource.get(),
                       sm->soundsAudioSource.get(), sm->pimsaAudioSource.get()}) {
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->playOnAwake) << source->node().name;  // the manager starts them
    // The sources must belong to the prefab's own tree, as an instance brings along nothing
    // outside it.
    EXPECT_TRUE(source->node().isDescendantOf(root));
  }
  const auto& music = sm->musicAudioSource->clip;
  ASSERT_TRUE(music);
  EXPECT_TRUE(sm->musicAudioSource->loop);
  EXPECT_GE(music->lengthSeconds(), 8.0);
  EXPECT_LE(music->lengthSeconds(), 16.0);
  EXPECT_EQ(music->sampleRate(), 22050);
  ASSERT_GE(sm->pimsaClips.size(), 3u);
  for (size_t i = 0; i < sm->pimsaClips.size(); ++i) {
    ASSERT_TRUE(sm->pimsaClips[i]) << "voice line " << i;
    EXPECT_GT(sm->pimsaClips[i]->lengthSeconds(), 0.3) << "voice line " << i;
    // One badge per voice line, as the scene's appreciation entries need.
    EXPECT_TRUE(eng::Resources::Load<eng::Texture>("sprites/appreciation/" + std::to_string(i)))
        << "badge " << i;
  }
  // Checked a second time because the badge textures are loaded after the first check.
  EXPECT_TRUE(eng::Resources::contentErrors().empty());
}

// Sums the regular files in all subfolders and keeps them under 2 MiB, that is 2,097,152 bytes.
TEST(SoundContent, TheSoundFolderStaysSmall) {
  std::uintmax_t bytes = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(kContent / "sounds"))
    if (e.is_regular_file()) bytes += e.file_size();
  EXPECT_LT(bytes, 2u * 1024 * 1024);
}

TEST(SoundContent, ABrokenClipOrPictureIsAContentErrorNamingTheFileOnce) {
  EngineFixture f;  // the loaders come with the engine's types
  ContentFolder content;
  // The length is passed because the literal holds zero bytes: measured as a C string it would end
  // after 5 characters. The header announces 16 bytes after its size field, but just the 4 of
  // "WAVE" follow.
  content.write("sounds/cut.wav", std::string_view("RIFF\x10\0\0\0WAVE", 12));
  content.write("sprites/garbled.png", "not a picture");
  EXPECT_FALSE(eng::Resources::Load<eng::AudioClip>("sounds/cut"));
  EXPECT_FALSE(eng::Resources::Load<eng::Texture>("sprites/garbled"));
  ASSERT_EQ(content.errors().size(), 2u);
  const std::string files[] = {content.shown("sounds/cut.wav"),
                               content.shown("sprites/garbled.png")};
  // Errors are expected in the order of the loads, the clip first.
  for (int i = 0; i < 2; ++i) {
    const std::string& error = content.errors()[i];
    // rfind at position 0 tests for a prefix; the search from position 1 below then finds any
    // second mention of the path.
    EXPECT_EQ(error.rfind(files[i] + ": ", 0), 0u) << error;
    EXPECT_EQ(error.find(files[i], 1), std::string::npos) << error;  // not twice
  }
}

}  // namespace
