/*
 * Covers the two caches of outside resources, pictures and sounds, as far as they can be seen
 * without a screen or speaker. Picture sizes are read from file headers, then textures are loaded,
 * dropped and loaded again while search paths and files change beneath them. Asynchronous loads
 * pass through a read step and then a frame that delivers their callbacks. Sounds run against a
 * recording device whose list of calls is compared with what was asked. Both engines are shared by
 * the whole process, so each fixture empties its own before and after a test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <thread>

#include "ContentTestUtil.h"
#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/ImageSize.h"
#include "engine/Log.h"
#include "engine/ParsedCache.h"
#include "engine/TextureCache.h"

using namespace engine;

namespace {

class TextureCacheTest : public qmtest::ContentScene {
 protected:
  void SetUp() override {
    ContentScene::SetUp();
    // Reads still under way are finished before the cache is emptied, so that every test starts
    // counting from zero.
    TextureCache::getInstance()->waitForQuit();
    TextureCache::getInstance()->removeAllTextures();
  }
  void TearDown() override {
    TextureCache::getInstance()->waitForQuit();
    ContentScene::TearDown();
    // Comes after the base TearDown, so textures are dropped once the scene side has been taken
    // down.
    TextureCache::getInstance()->removeAllTextures();
  }
};

TEST(ImageSize, ReadsPngAndJpegHeaders) {
  struct Case {
    const char* file;
    bool ok;
    int w, h;
  } cases[] = {{"images/sample.png", true, 8, 8},
               {"images/sample.jpg", true, 40, 24},
               {"tmx/terrain.png", true, 64, 16},
               {"images/not_an_image.png", false, 0, 0},
               {"images/absent.png", false, 0, 0}};
  for (auto& c : cases) {
    int w = 0, h = 0;
    EXPECT_EQ(imageSizeOfFile(qmtest::fixtures() + c.file, w, h), c.ok) << c.file;
    // For a file that can't be read only the return value counts; the sizes are not looked at.
    if (c.ok) {
      EXPECT_EQ(w, c.w) << c.file;
      EXPECT_EQ(h, c.h) << c.file;
    }
  }
  // The eight signature bytes and two more. A PNG's width starts at byte 16, so the reader must
  // notice the end instead of reading past it.
  const uint8_t truncated[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0};
  int w, h;
  EXPECT_FALSE(imageSizeFromBytes(truncated, sizeof truncated, w, h));
}

TEST_F(TextureCacheTest, SyncLoadsAreCachedAndUnusedOnesRemoved) {
  auto* cache = TextureCache::getInstance();
  Texture2D* t = cache->addImage("images/sample.png");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->getPixelsWide(), 8);
  EXPECT_EQ(cache->addImage("images/sample.png"), t);
  EXPECT_EQ(cache->getTextureCount(), 1u);
  Texture2D* j = cache->addImage("images/sample.jpg");
  ASSERT_NE(j, nullptr);
  // Only the PNG gets an owner here. The JPEG is held by nobody but the cache, so the removal
  // below leaves one texture.
  RefPtr<Texture2D> held(t);
  cache->removeUnusedTextures();
  EXPECT_EQ(cache->getTextureCount(), 1u);
  EXPECT_EQ(cache->getTextureForKey(t->getPath()), t);
  LogCapture capture;
  EXPECT_EQ(cache->addImage("images/absent.png"), nullptr);
  EXPECT_EQ(cache->addImage("images/not_an_image.png"), nullptr);
  // Each of the two failed loads logs once.
  EXPECT_EQ(capture.messages("texture").size(), 2u);
}

TEST_F(TextureCacheTest, ANameResolvesAgainWhenTheSearchPathsChange) {
  auto* cache = TextureCache::getInstance();
  auto* files = FileUtils::getInstance();
  // "sample.png" exists only under images/: missing until that folder is searched.
  EXPECT_EQ(cache->addImage("sample.png", false), nullptr);
  // The miss just before must not be remembered past this call, or the name would stay missing.
  files->addSearchPath("images");
  Texture2D* found = cache->addImage("sample.png", false);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->getPixelsWide(), 8);
  files->setContentRoot(qmtest::fixtures() + "tmx/");
  // The reverse case: a name that was found has to be looked up afresh once the content root moves
  // to a folder without it.
  EXPECT_EQ(cache->addImage("sample.png", false), nullptr);
}

TEST_F(TextureCacheTest, ADroppedPictureIsMadeAgainAndARewrittenOneReadAfterAPurge) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("qm_textures_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  fs::copy_file(qmtest::fixtures() + "images/sample.png", root / "pic.png");
  FileUtils::getInstance()->setContentRoot(root.string() + "/");
  auto* cache = TextureCache::getInstance();
  ASSERT_NE(cache->addImage("pic.png"), nullptr);
  // Nothing holds the texture, so the cache lets it go and the count falls to zero.
  cache->removeUnusedTextures();
  EXPECT_EQ(cache->getTextureCount(), 0u);
  // The name is remembered; the texture it gave is gone and is made anew.
  Texture2D* again = cache->addImage("pic.png");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(cache->getTextureCount(), 1u);
  EXPECT_EQ(cache->getTextureForKey(again->getPath()), again);
  EXPECT_EQ(again->getPixelsWide(), 8);
  // Content rewritten by a test (40 x 24 now): purging parsed content
  // forgets the remembered size too.
  fs::copy_file(qmtest::fixtures() + "images/sample.jpg", root / "pic.png", fs::copy_options::overwrite_existing);
  // The texture is dropped as well as the parsed content, so the next request has to make a new
  // one from the rewritten file.
  cache->removeUnusedTextures();
  purgeParsedContent();
  Texture2D* rewritten = cache->addImage("pic.png");
  ASSERT_NE(rewritten, nullptr);
  // The file now has JPEG bytes under a .png name, so the width of 40 also shows that the format
  // is taken from the content and not the ending.
  EXPECT_EQ(rewritten->getPixelsWide(), 40);
  cache->removeAllTextures();
  fs::remove_all(root);
}

TEST_F(TextureCacheTest, AsyncCallbacksArriveOnTheMainThreadInALaterFrame) {
  auto* cache = TextureCache::getInstance();
  const auto mainThread = std::this_thread::get_id();
  // Noted inside the callback, because the frame and thread can't be told afterwards.
  struct Result {
    unsigned frame;
    bool onMain;
    Texture2D* texture;
  };
  // The callbacks write here by reference, so they all have to arrive before the test returns.
  std::vector<Result> results;
  unsigned requested = Director::getInstance()->getTotalFrames();
  for (const char* f : {"images/sample.png", "images/absent.png", "images/sample.png"})
    cache->addImageAsync(f, [&](Texture2D* t) {
      results.push_back({Director::getInstance()->getTotalFrames(), std::this_thread::get_id() == mainThread, t});
    });
  EXPECT_TRUE(results.empty()) << "never inside the request";
  cache->waitForQuit();  // reads done; completions still wait for a frame
  EXPECT_TRUE(results.empty());
  frames(1);
  // The missing file gets its callback too, and the picture asked for twice gets two.
  ASSERT_EQ(results.size(), 3u);
  for (auto& r : results) {
    EXPECT_TRUE(r.onMain);
    EXPECT_GE(r.frame, requested);
  }
  EXPECT_NE(results[0].texture, nullptr);
  EXPECT_EQ(results[1].texture, nullptr);
  // Results come in the order of the requests, and both requests for the same picture share one
  // texture.
  EXPECT_EQ(results[2].texture, results[0].texture);
  frames(3);
  EXPECT_EQ(results.size(), 3u) << "each callback exactly once";
}

// ------------------------------------------------------------------ audio

class AudioTest : public qmtest::ContentScene {
 protected:
  void SetUp() override {
    ContentScene::SetUp();
    // Called before and after each test, so that no playing sound or recorded call carries over
    // into the next.
    AudioEngine::end();
  }
  void TearDown() override {
    AudioEngine::end();
    ContentScene::TearDown();
  }
};

TEST_F(AudioTest, PlayStopStateAndRecordedCalls) {
  int id = AudioEngine::play2d("images/sample.png", true, 0.5f);  // any existing file stands for a sound
  ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
  EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::PLAYING);
  AudioEngine::pauseAll();
  EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::PAUSED);
  AudioEngine::resumeAll();
  EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::PLAYING);
  AudioEngine::stop(id);
  // A stopped sound's id is no longer known, and ERROR is the answer for such an id.
  EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::ERROR);
  auto calls = AudioEngine::getRecordingDevice()->calls();
  // Play, pause, resume and stop; asking for the state is not recorded.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].op, "play");
  EXPECT_TRUE(calls[0].loop);
  EXPECT_FLOAT_EQ(calls[0].volume, 0.5f);
  EXPECT_EQ(calls[1].op, "pause");
  EXPECT_EQ(calls[2].op, "resume");
  EXPECT_EQ(calls[3].op, "stop");
}

TEST_F(AudioTest, LimitOfSimultaneousSoundsAndFinishedOnes) {
  std::vector<int> ids;
  // Fills every place, so the next request is refused with the invalid id and no older sound is
  // pushed out.
  for (int i = 0; i < AudioEngine::kMaxInstances; ++i) ids.push_back(AudioEngine::play2d("images/sample.png"));
  EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 64);
  EXPECT_EQ(AudioEngine::play2d("images/sample.png"), AudioEngine::INVALID_AUDIO_ID);
  // A one-shot that ends frees its place.
  AudioEngine::getRecordingDevice()->finish(ids[3]);
  EXPECT_EQ(AudioEngine::getState(ids[3]), AudioEngine::AudioState::ERROR);
  EXPECT_NE(AudioEngine::play2d("images/sample.png"), AudioEngine::INVALID_AUDIO_ID);
  // A limit above the built-in maximum doesn't raise it: the value stays 64.
  AudioEngine::setMaxAudioInstance(1000);
  EXPECT_EQ(AudioEngine::getMaxAudioInstance(), 64);
}

TEST_F(AudioTest, MissingFilesAreRefusedAndPreloadReports) {
  LogCapture capture;
  EXPECT_EQ(AudioEngine::play2d("sounds/absent.ogg"), AudioEngine::INVALID_AUDIO_ID);
  // Starts as true so that the later check proves the callback ran, with false, before preload
  // returned.
  bool reported = true;
  EXPECT_FALSE(AudioEngine::preload("sounds/absent.ogg", [&](bool ok) { reported = ok; }));
  EXPECT_FALSE(reported);
  EXPECT_TRUE(AudioEngine::preload("images/sample.png"));
  // One message from the refused play and one from the failed preload; the successful preload adds
  // none.
  EXPECT_EQ(capture.messages("audio").size(), 2u);
}

}  // namespace
