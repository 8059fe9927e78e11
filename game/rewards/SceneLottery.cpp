/*
 * Builds the lottery scene from its layout, connects the board, the chances, the header and the
 * prize animation, and decides when the player may leave. init creates Impl as a child and Load
 * wires the parts; onEnter then starts the scaling, the sound and the first exit check. From there
 * the board and the chances call back into CheckExit, which brings up the leave buttons once no
 * chance is left. Leave records which button was used and goes to the map.
 */
#include "rewards/SceneLottery.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include "app/Audio.h"
#include "board/GameState.h"
#include "common/InstanceGlobalAccess.h"
#include "common/Singleton.h"
#include "common/UiTrace.h"
#include "data/LanguageSwitcher.h"
#include "data/NodeUserDataHelper.h"
#include "data/TableLevel.h"
#include "data/TableLoot.h"
#include "engine/Action.h"
#include "engine/CSLoader.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Widget.h"
#include "player/UserData.h"
#include "rewards/ObtainItem.h"
#include "rewards/RewardHeader.h"
#include "rewards/RewardsInstall.h"
#include "rewards/SceneLeave.h"
#include "app/SceneNavigator.h"
#include "app/SceneTransition.h"
#include "rewards/UiLottery.h"
#include "rewards/UiLotteryChance.h"
#include "rewards/UiLotteryObtainRole.h"

namespace {
// Static, so the answer outlives the scene that set it.
std::string& ExitType() {
  static std::string type;
  return type;
}
}  // namespace

class SceneLottery::Impl : public engine::Node {
 public:
  ~Impl() override {
    // The callback captures this Impl, so it must not stay registered after the Impl is gone.
    if (listener != nullptr) engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
  }

  bool Load(SceneLottery* owner) {
    scene = owner;
    root = engine::CSLoader::createNode(kLayout);
    if (root == nullptr) return false;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // The size is set before doLayout, so the children are placed against the visible area and not
    // the size stored in the layout.
    root->setContentSize(visible);
    addChild(root);
    engine::ui::Helper::doLayout(root, visible);
    root->enumerateDescendants([this](engine::Node* n) {
      KeyValueGroup kvg = NodeUserDataHelper::GetKvg(n);
      // Nodes that carry both keys are collected here and scaled later, in onEnter.
      if (kvg.Has("ParallaxScale") && kvg.Has("Duration")) {
        scaled.push_back({n, static_cast<float>(std::atof(kvg.Get("ParallaxScale").c_str())),
                          static_cast<float>(std::atof(kvg.Get("Duration").c_str()))});
      }
      // False keeps the walk going; true would end it at the first node.
      return false;
    });
    header = RewardHeader::Make();
    header->Init(engine::ui::Helper::seekNodeByName(root, "HeaderLayout"));
    header->Refresh();
    roleWindow.Init(root);
    if (roleWindow.GetRoot() != nullptr) roleWindow.GetRoot()->setVisible(false);
    obtain.SetHeader(header.get());
    obtain.SetRoleWindow(&roleWindow);

    const std::string lootLevel = GetLootLevelId();
    const CiLevel* level = TableLevel::GetInstance()->Find(lootLevel);
    // A level without a row passes 0 as the price in diamonds.
    chance.Init(root, level != nullptr ? level->DiamondsToConverToLotteryChance : 0);
    chance.SetOnChanged([this] { scene->CheckExit(); });
    board.SetCheckExit([this] { scene->CheckExit(); });
    board.Init(root, this, &chance, &obtain, lootLevel);

    // The buttons are still null while the board and the chances are set up; CheckExit skips null
    // buttons, so a callback during that time does nothing.
    exit = engine::ui::Helper::seekNodeByName(root, "btnExit");
    next = engine::ui::Helper::seekNodeByName(root, "btnNextLevel");
    if (auto* b = dynamic_cast<engine::ui::Widget*>(exit)) {
      b->addClickEventListener([this](engine::Ref*) { scene->Leave("Exit"); });
    }
    if (auto* b = dynamic_cast<engine::ui::Widget*>(next)) {
      b->addClickEventListener([this](engine::Ref*) { scene->Leave("Next"); });
    }
    // Lets code elsewhere have the amounts redrawn by sending this event, without knowing the
    // scene.
    listener = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        "RefreshUiLoot", [this](engine::EventCustom*) {
          header->Refresh();
          chance.RefreshUi();
        });
    language.Init(root);
    language.Refresh();
    return true;
  }

  struct Scaled {
    engine::Node* node;
    float scale;
    float duration;
  };
  SceneLottery* scene = nullptr;
  engine::Node* root = nullptr;
  engine::Node* exit = nullptr;
  engine::Node* next = nullptr;
  std::vector<Scaled> scaled;
  // The order of these members matters: obtain keeps raw pointers to header and roleWindow, and
  // board is given chance and obtain. Members are destroyed in reverse, so each user goes before
  // what it points to.
  std::unique_ptr<RewardHeader> header;
  UiLotteryObtainRole roleWindow;
  ObtainItem obtain;
  UiLotteryChance chance;
  UiLottery board;
  LanguageSwitcher language;
  engine::EventListenerCustom* listener = nullptr;
  bool leaving = false;
};

SceneLottery::SceneLottery() { InstanceGlobalAccess<SceneLottery>::SetInstance(this); }
SceneLottery::~SceneLottery() { InstanceGlobalAccess<SceneLottery>::ClearInstance(this); }
SceneLottery* SceneLottery::create() { return engine::create<SceneLottery>(); }

bool SceneLottery::init() {
  if (!engine::Scene::init()) return false;
  setName("SceneLottery");
  // impl_ is set before Load runs, because the callbacks made there reach it through CheckExit.
  impl_ = engine::create<Impl>();
  if (impl_ == nullptr) return false;
  addChild(impl_);
  return impl_->Load(this);
}

void SceneLottery::onEnter() {
  engine::Scene::onEnter();
  UiTrace::OpenOf(*this);
  for (const Impl::Scaled& s : impl_->scaled) {
    s.node->runAction(engine::EaseSineOut::create(engine::ScaleTo::create(s.duration, s.scale)));
  }
  impl_->board.StartScale();
  impl_->chance.RefreshUi();
  Audio* audio = Singleton<Audio>::GetInstance();
  audio->Play("LotteryEnter");
  audio->PlayBackground("bgmLottory", false);
  // Run at the end of entering, so the buttons match the chances held even if the layout shows
  // them from the start.
  CheckExit();
}

std::string SceneLottery::GetLootLevelId() {
  const std::string& played = GameState::GetInstance()->Id;
  if (!played.empty()) return played;
  const std::string& current = Singleton<UserData>::GetInstance()->GetCurrentLevel();
  char* end = nullptr;
  const long n = std::strtol(current.c_str(), &end, 10);
  // The whole text must be a number: "12" gives "11", while an empty text or "12a" gives an empty
  // id.
  if (current.empty() || end == nullptr || *end != '\0') return {};
  return std::to_string(n - 1);
}

bool SceneLottery::CanShow() {
  const CiLoot* row = TableLoot::GetInstance()->Find(GetLootLevelId());
  return row != nullptr && !row->BonusID1.empty();
}

void SceneLottery::CheckExit() {
  const bool hasChance = Singleton<UserData>::GetInstance()->GetLotteryChance() > 0;
  for (engine::Node* button : {impl_->exit, impl_->next}) {
    if (button == nullptr) continue;
    if (hasChance) {
      // Leaving is held back while a chance remains, and buying or winning one hides the buttons
      // again.
      button->setVisible(false);
    } else if (!button->isVisible()) {
      // The pop runs just on the change from hidden to visible. Repeated calls with the button on
      // screen would otherwise stack actions and read a scale in mid-animation. A scale of 1 goes
      // to 1.3 and back to 1 in 0.3 s.
      button->setVisible(true);
      const float scale = button->getScale();
      button->runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, scale * 1.3f),
                                                 engine::ScaleTo::create(0.1f, scale)));
    }
  }
}

const std::string& SceneLottery::GetExitType() { return ExitType(); }

void SceneLottery::Leave(const std::string& exitType) {
  // A second tap, on either button, changes neither the recorded exit nor the hop already under
  // way.
  if (impl_->leaving) return;
  impl_->leaving = true;
  Singleton<Audio>::GetInstance()->Play("ClosePage");
  ExitType() = exitType;
  // The map reads it once: "Next" opens the next level's start after the hop.
  SceneNavigator::Get().lotteryExit = exitType;
  SceneLeave::ToWorldMap();
}

// Points into the Impl, so it is valid only as long as the scene lives.
UiLottery* SceneLottery::GetBoard() const { return &impl_->board; }
UiLotteryChance* SceneLottery::GetChance() const { return &impl_->chance; }

void InstallRewards() {
  SceneNavigator::Get().toLottery = [] {
    // The transition gets a factory instead of a finished scene, so it decides when the scene is
    // built.
    SceneTransition::TransitTo([]() -> engine::Scene* { return SceneLottery::create(); });
  };
}
