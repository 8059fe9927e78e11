#include "app/AppEntry.h"

#include <string>
#include <vector>

#include "app/Audio.h"
#include "common/GameRandom.h"
#include "common/Singleton.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

// The level scene and the loaders it needs come with the gameplay modules;
// until they are part of the build the entry shows the preview scene.
#if __has_include("gameplay/SceneGameplay.h") && __has_include("board/ConfiguratorLevelData.h") && \
    __has_include("board/LevelCheck.h") && __has_include("player/PlayerSupport.h") && \
    __has_include("board/LevelSceneLauncher.h")
#define QM_HAVE_LEVEL_SCENE 1
#include "board/ConfiguratorLevelData.h"
#include "board/LevelCheck.h"
#include "board/LevelSceneLauncher.h"
#include "board/TileForm.h"
#include "data/ConfigLoader.h"
#include "data/Multilanguage.h"
#include "gameplay/SceneGameplay.h"
#include "player/PlayerSupport.h"
#include "player/UserData.h"
#endif

namespace {

using engine::Vec2;

#ifdef QM_HAVE_LEVEL_SCENE
// What the loading screen loads before any level (tables, texts, cell
// shapes, the profile), then the level itself through the normal level
// start. False when the content or the level is not there.
bool StartLevelDirectly(const std::string& levelId) {
  auto* files = engine::FileUtils::getInstance();
  if (!files->isFileExist("config/general.csv")) return false;
  Singleton<ConfigLoader>::GetInstance()->Load();
  Singleton<Multilanguage>::GetInstance()->LoadFromExcelXml("language/language.xml");
  TileForm::GetInstance()->Load("tile_forms/forms.tmx");
  UserData* user = Singleton<UserData>::GetInstance();
  user->ApplyStartValues(PlayerSupport::General());
  user->Load();
  if (user->GetSelectedRoleNames().empty()) {
    UserData::IdSet names;
    for (auto& [id, role] : user->GetOwnedRoles()) names.insert(id);
    user->SetSelectedRoleNames(names);
  }
  LevelCheck::Prepare();
  SceneGameplay::InstallLauncher();
  // The level starts from an empty scene, as after the loading screen.
  if (auto* empty = engine::create<engine::Scene>()) engine::Director::getInstance()->replaceSceneNow(empty);
  if (ConfiguratorLevelData::StartLevel(levelId)) return true;
  // A start the energy refuses still opens the level the player asked
  // for on the command line, without spending anything.
  if (!ConfiguratorLevelData::ConfigLevel(levelId)) return false;
  engine::logInfo("app", "not enough energy for level " + levelId + "; starting it without spending");
  LevelSceneLauncher::Launch(levelId);
  return true;
}
#endif

const char* const kPieces[] = {"pictures/pieces/red.png", "pictures/pieces/green.png", "pictures/pieces/blue.png",
                               "pictures/pieces/yellow.png", "pictures/pieces/purple.png"};
const char* const kHeroes[] = {"pictures/roles/tiger.png", "pictures/roles/frog.png", "pictures/roles/owl.png",
                               "pictures/roles/fox.png", "pictures/roles/bat.png"};
constexpr int kBoardSize = 9;
constexpr float kCell = 72.f;
constexpr const char* kFont = "studio/common/fonts/english.ttf";

// Shown until the level scene exists: the level's name, the battle stage
// with the five heroes and an enemy, and a board of sample pieces. A tap on
// a piece turns it to the next colour, so input can be seen working.
class PreviewScene : public engine::Scene {
 public:
  using engine::Scene::init;
  bool init(const std::string& levelId) {
    if (!engine::Scene::init()) return false;
    engine::Director* director = engine::Director::getInstance();
    engine::Size visible = director->getVisibleSize();
    Vec2 origin = director->getVisibleOrigin();
    float midX = origin.x + visible.width / 2.f;

    if (auto* back = engine::LayerColor::create(engine::Color4B(24, 30, 52, 255), visible.width, visible.height)) {
      back->setPosition(origin);
      addChild(back, -10);
    }
    // The stage fills the upper part, drawn at its own height.
    if (auto* stage = engine::Sprite::create("pictures/game/stage_background.png")) {
      stage->setAnchorPoint(Vec2(0.5f, 0.f));
      stage->setPosition(Vec2(midX, origin.y + 760.f));
      addChild(stage, -5);
    }
    for (int i = 0; i < 5; ++i) {
      if (auto* hero = engine::Sprite::create(kHeroes[i])) {
        hero->setAnchorPoint(Vec2(0.5f, 0.f));
        hero->setPosition(Vec2(midX - 300.f + static_cast<float>(i) * 82.f, origin.y + 790.f - (i % 2) * 14.f));
        hero->setScale(0.8f);
        addChild(hero, 2 + i % 2);
      }
    }
    if (auto* enemy = engine::Sprite::create("pictures/enemies/moss_slime.png")) {
      enemy->setAnchorPoint(Vec2(0.5f, 0.f));
      enemy->setPosition(Vec2(midX + 230.f, origin.y + 790.f));
      enemy->setScale(1.3f);
      addChild(enemy, 2);
    }

    float boardLeft = midX - kCell * kBoardSize / 2.f;
    float boardBottom = origin.y + 60.f;
    if (auto* board = engine::Sprite::create("pictures/game/board_background.png")) {
      board->setPosition(Vec2(midX, boardBottom + kCell * kBoardSize / 2.f));
      board->setScale((kCell * kBoardSize + 24.f) / 720.f);
      addChild(board, 0);
    }
    for (int y = 0; y < kBoardSize; ++y) {
      for (int x = 0; x < kBoardSize; ++x) {
        Vec2 at(boardLeft + (static_cast<float>(x) + 0.5f) * kCell, boardBottom + (static_cast<float>(y) + 0.5f) * kCell);
        if (auto* tile = engine::Sprite::create((x + y) % 2 ? "pictures/game/board_tile.png" : "pictures/game/board_tile_alt.png")) {
          tile->setPosition(at);
          addChild(tile, 1);
        }
        int colour = static_cast<int>(GameRandom::NextBelow(5));
        if (auto* piece = engine::Sprite::create(kPieces[colour])) {
          piece->setPosition(at);
          addChild(piece, 2);
          pieces_.push_back({piece, colour});
        }
      }
    }

    if (auto* title = engine::Label::createWithTTF("Level " + levelId, kFont, 56.f)) {
      title->setAnchorPoint(Vec2(0.5f, 0.5f));
      title->setPosition(Vec2(midX, origin.y + 1220.f));
      title->setTextColor(engine::Color4B(255, 244, 200, 255));
      title->enableOutline(engine::Color4B(60, 36, 20, 255), 3.f);
      addChild(title, 10);
    }
    if (auto* hint = engine::Label::createWithTTF("Quillmere preview: the level scene is not built yet", kFont, 24.f)) {
      hint->setAnchorPoint(Vec2(0.5f, 0.5f));
      hint->setPosition(Vec2(midX, origin.y + 728.f));
      addChild(hint, 10);
    }

    auto* touch = engine::EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [this](engine::Touch* t, engine::Event*) { return OnTap(t->getLocation()); };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
    return true;
  }

 private:
  struct Piece {
    engine::Sprite* sprite;  // owned by the scene
    int colour;
  };

  bool OnTap(const Vec2& at) {
    for (auto& p : pieces_) {
      if (p.sprite->getBoundingBox().containsPoint(at)) {
        p.colour = (p.colour + 1) % 5;
        p.sprite->setTexture(kPieces[p.colour]);
        engine::AudioEngine::play2d("sounds/effects/touch_down.wav");
        return true;
      }
    }
    return false;
  }

  std::vector<Piece> pieces_;
};

// Held so they stay valid even when a test resets the director under them.
engine::RefPtr<engine::EventListenerCustom> g_background;
engine::RefPtr<engine::EventListenerCustom> g_foreground;

}  // namespace

bool QuillmereAppEntry(const AppOptions& options) {
  engine::Director* director = engine::Director::getInstance();
  director->setAnimationInterval(1.0f / 60.0f);
  director->setDesignResolutionSize(720.f, 1280.f, engine::ResolutionPolicy::FIXED_HEIGHT);
  engine::FileUtils::getInstance()->addSearchPath("studio");
  director->setProjection(engine::Director::Projection::_2D);

  // The director stops and restarts the frame loop itself; sounds pause
  // with it and come back with the foreground only while music is on.
  auto* dispatcher = director->getEventDispatcher();
  if (g_background) dispatcher->removeEventListener(g_background.get());
  if (g_foreground) dispatcher->removeEventListener(g_foreground.get());
  g_background = dispatcher->addCustomEventListener(engine::EVENT_COME_TO_BACKGROUND,
                                                    [](engine::EventCustom*) { engine::AudioEngine::pauseAll(); });
  g_foreground = dispatcher->addCustomEventListener(engine::EVENT_COME_TO_FOREGROUND,
                                                    [](engine::EventCustom*) {
                                                      if (Singleton<Audio>::GetInstance()->GetBgEnabled())
                                                        engine::AudioEngine::resumeAll();
                                                    });

  std::string level = options.levelId.empty() ? std::string("1") : options.levelId;
#ifdef QM_HAVE_LEVEL_SCENE
  if (StartLevelDirectly(level)) return true;
  engine::logError("app", "level " + level + " could not start; showing the preview instead");
#endif
  auto* scene = engine::create<PreviewScene>(level);
  if (!scene) {
    engine::logError("app", "the first scene could not be made");
    return false;
  }
  director->runWithScene(scene);
  engine::AudioEngine::play2d("sounds/music/level.wav", true, 0.6f);
  return true;
}

void QuillmereAppExit() {
  engine::Director* director = engine::Director::getInstance();
  auto* dispatcher = director->getEventDispatcher();
  if (g_background) dispatcher->removeEventListener(g_background.get());
  if (g_foreground) dispatcher->removeEventListener(g_foreground.get());
  g_background = nullptr;
  g_foreground = nullptr;
  engine::AudioEngine::stopAll();
  director->end();
}
