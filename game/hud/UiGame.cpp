/*
 * Builds the in-level display and keeps it in step with the level state. UiGame is a thin shell:
 * its methods pass on to Impl, a child node that owns the panels and the pause window. After
 * Setup, the "OnGameHudUpdated" notification drives the refreshes, and RefreshUi can also be
 * called directly. The public accessors dereference impl_ unchecked, so they may be used only
 * after init has succeeded.
 */
#include "hud/UiGame.h"

#include <memory>

#include "app/Audio.h"
#include "common/InstanceGlobalAccess.h"
#include "common/Singleton.h"
#include "common/UiTrace.h"
#include "data/LanguageSwitcher.h"
#include "engine/Action.h"
#include "engine/CSLoader.h"
#include "engine/Director.h"
#include "engine/NotificationCenter.h"
#include "engine/ui/Helper.h"
#include "hud/HudNodes.h"
#include "hud/UiPause.h"
#include "hud/UiPlayerRoleInfo.h"
#include "hud/UiSteps.h"
#include "hud/UiTarget.h"
#include "hud/UiTargetPrompt.h"
#include "outcome/GameDataPass.h"

class UiGame::Impl : public engine::Node {
 public:
  // The observer's lambda holds this pointer, so it must be gone before the node is.
  ~Impl() override { engine::NotificationCenter::getInstance()->removeObserver(this, "OnGameHudUpdated"); }

  bool Setup(UiGame* owner) {
    back = owner;
    engine::NotificationCenter::getInstance()->addObserver(
        this, [this](engine::Ref*) { RefreshUi(); }, "OnGameHudUpdated");
    // Runs before the HUD layout is loaded, so the praise and combo points are set even if that
    // load fails.
    LoadPoints();
    layout = engine::CSLoader::createNode(kLayout);
    if (layout == nullptr) return false;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // The layout gets the visible size first, so that doLayout arranges its children for the
    // actual screen.
    layout->setContentSize(visible);
    engine::ui::Helper::doLayout(layout, visible);
    addChild(layout);
    HudNodes::OnClick(HudNodes::Seek(layout, "btnPause"), [this] {
      Singleton<Audio>::GetInstance()->Play("ClickButton");
      ShowUiPause();
    });
    steps.Init(HudNodes::Seek(layout, "Steps"));
    target.Init(HudNodes::Seek(layout, "TargetPanel"));
    // The targets are arranged before the first RefreshUi at the end of Setup, which only updates
    // changes on the panel.
    target.ArrangeCurrentTargets();
    roleInfo.Init(HudNodes::Seek(layout, "PlayerRoleInfo"));
    prompt.Init(layout);
    prompt.Show();
    language.Init(layout);
    RefreshUi();
    return true;
  }

  // The praise and combo points, in world space, from the location layout
  // laid over the visible area.
  static void LoadPoints() {
    // This layout is never added to a scene. It lives just long enough to be measured, and only
    // the two world positions outlast the function.
    engine::RefPtr<engine::Node> points(engine::CSLoader::createNode(GameDataPass::kLocationLayout));
    if (!points) return;
    const engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    points->setContentSize(visible);
    engine::ui::Helper::doLayout(points.get(), visible);
    // With no parent, the node's own position is in world space, so an origin of (0, 40) moves
    // both points up by 40.
    points->setPosition(origin);
    engine::Node* evaluate = HudNodes::Seek(points.get(), GameDataPass::kEvaluateNode);
    engine::Node* combo = HudNodes::Seek(points.get(), GameDataPass::kComboNode);
    GameDataPass* pass = GameDataPass::GetInstance();
    // If a node is not found, its point in GameDataPass keeps the value it had.
    if (evaluate != nullptr) pass->evaluationPoint = HudNodes::WorldOf(evaluate);
    if (combo != nullptr) pass->comboPoint = HudNodes::WorldOf(combo);
  }

  void RefreshUi() {
    steps.RefreshUi();
    target.RefreshChange();
    language.Refresh();
  }

  // pauseOpen is set before the window is built and cleared again if building fails, so a failed
  // attempt does not block the next tap.
  void ShowUiPause() {
    if (pauseOpen) return;
    pauseOpen = true;
    pause = std::make_unique<UiPause>();
    // The callback only clears the flag and does not destroy the window, because it is called from
    // inside one of the window's own methods. The old object stays until the next opening replaces
    // it.
    pause->SetCloseCallback([this] { pauseOpen = false; });
    if (!pause->Create()) {
      pauseOpen = false;
      return;
    }
    pause->Show();
  }

  UiGame* back = nullptr;
  engine::Node* layout = nullptr;
  bool pauseOpen = false;
  std::unique_ptr<UiPause> pause;
  UiPlayerRoleInfo roleInfo;
  UiTargetPromptGame prompt;
  UiSteps steps;
  UiTarget target;
  LanguageSwitcher language;
};

UiGame::UiGame() { InstanceGlobalAccess<UiGame>::ClearInstance(); }
UiGame::~UiGame() { InstanceGlobalAccess<UiGame>::ClearInstance(this); }
UiGame* UiGame::create() { return engine::create<UiGame>(); }

bool UiGame::init() {
  if (!engine::Node::init()) return false;
  setName("UiGame");
  // The instance is registered before Setup, so code that runs during Setup can already look the
  // HUD up.
  InstanceGlobalAccess<UiGame>::SetInstance(this);
  impl_ = engine::create<Impl>();
  if (impl_ == nullptr) return false;
  // As a child, Impl is kept alive by this node; impl_ is just a pointer to it.
  addChild(impl_);
  return impl_->Setup(this);
}

void UiGame::onEnter() {
  engine::Node::onEnter();
  UiTrace::OpenOf(*this);
}

void UiGame::RefreshUi() { impl_->RefreshUi(); }
void UiGame::ShowUiPause() { impl_->ShowUiPause(); }
engine::Vec2 UiGame::GetStepsWorldPosition() const { return HudNodes::WorldOf(impl_->steps.GetNode()); }

void UiGame::FadeOutPlayControls() {
  for (const char* name : {"btnPause", "Steps", "TargetPanel"}) {
    if (engine::Node* node = HudNodes::Seek(impl_->layout, name)) {
      // Without cascading, the fade would change only the node itself and leave its children fully
      // visible.
      node->setCascadeOpacityEnabled(true);
      node->runAction(engine::FadeTo::create(0.2f, 0));
      // A faded button takes no more taps.
      if (std::string(name) == "btnPause") HudNodes::OnClick(node, nullptr);
    }
  }
}

engine::Node* UiGame::GetLayout() const { return impl_->layout; }
UiSteps& UiGame::GetSteps() { return impl_->steps; }
UiTarget& UiGame::GetTargetPanel() { return impl_->target; }
UiPlayerRoleInfo& UiGame::GetRoleInfo() { return impl_->roleInfo; }
UiTargetPromptGame& UiGame::GetTargetPrompt() { return impl_->prompt; }
UiPause* UiGame::GetPause() { return impl_->pause.get(); }
bool UiGame::IsPauseOpen() const { return impl_->pauseOpen; }
