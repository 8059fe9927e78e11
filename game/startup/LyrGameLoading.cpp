/*
 * Shows the load's progress and then decides where the game goes next. The inner node builds the
 * layout, starts CtrlGameLoading and polls it from a scheduled update; at 100 percent it hands
 * over to OnFinishLoad, which either runs the caller's own continuation or puts up the prompt. A
 * tap, or autoStart in its place, leads through OnClicked to the world map or the intro. The
 * launch options and the version flag are shared by the whole process, so options must be set
 * before the screen is created.
 */
#include "startup/LyrGameLoading.h"

#include "app/PopupManager.h"
#include "app/SceneLayout.h"
#include "common/InformationBox.h"
#include "common/Singleton.h"
#include "data/LanguageSwitcher.h"
#include "engine/Action.h"
#include "engine/CSLoader.h"
#include "engine/Log.h"
#include "engine/Timeline.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "board/CtrlDemoLevel.h"
#include "player/UserData.h"
#include "services/AppInfo.h"
#include "startup/AnimatedTitles.h"
#include "startup/CtrlGameLoading.h"
#include "app/CtrlTips.h"
#include "app/SceneTransition.h"
#include "worldmap/WorldMapSetup.h"

namespace {
LyrGameLoading::Options& CurrentOptions() {
  static LyrGameLoading::Options options;
  return options;
}
bool g_versionShown = false;

// The layout's own node, or null (reported) when the layout lacks it.
engine::Node* Seek(engine::Node* root, const char* name) {
  // A missing node is reported but not fatal. Callers pass the result through dynamic_cast, which
  // leaves null as null, and test it before use.
  engine::Node* node = engine::ui::Helper::seekNodeByName(root, name);
  if (node == nullptr)
    InformationBox::Show(std::string("找不到节点。Name：") + name + " (" + LyrGameLoading::kLayoutFile + ")");
  return node;
}

// Runs a layout file's timeline on a node and plays one clip looped.
void RunLoop(engine::Node* node, const char* csb, const char* clip) {
  if (node == nullptr) return;
  engine::ActionTimeline* timeline = engine::CSLoader::createTimeline(csb);
  if (timeline == nullptr) {
    InformationBox::Show(std::string("找不到动画文件。File：") + csb);
    return;
  }
  node->runAction(timeline);
  timeline->play(clip, true);
}
}  // namespace

class LyrGameLoading::Impl : public engine::Node {
 public:
  bool init() override {
    if (!engine::Node::init()) return false;
    setName("LyrGameLoadingImpl");
    layout_ = SceneLayout::LoadLayer(kLayoutFile);
    if (layout_ == nullptr) {
      // Loading goes on behind an empty screen rather than not at all.
      InformationBox::Show(std::string("找不到界面文件。File：") + kLayoutFile);
      layout_ = engine::create<engine::Node>();
      if (layout_ == nullptr) return false;
    }
    addChild(layout_);
    info_ = dynamic_cast<engine::ui::Text*>(Seek(layout_, "txtInfo"));
    if (info_ != nullptr) info_->setVisible(false);
    switcher_.Init(layout_);

    // Set before the controller is created and started, so that the load runs with the chosen mode
    // from its first frame.
    CtrlGameLoading::SetWaitForThread(CurrentOptions().waitForThread);
    ctrl_ = CtrlGameLoading::create();
    if (ctrl_ == nullptr) return false;
    addChild(ctrl_);
    ctrl_->Start();
    // The name given here is the key UpdateProgress later uses to unschedule itself; the two must
    // match.
    schedule(
        [this](float dt) {
          shownSeconds_ += dt;
          UpdateProgress();
        },
        0.f, "UpdateProgress");

    progressGroup_ = Seek(layout_, "LoadingProgress");
    bar_ = dynamic_cast<engine::ui::LoadingBar*>(Seek(layout_, "LoadingBar"));
    if (bar_ != nullptr) bar_->setPercent(0.f);
    progressText_ = dynamic_cast<engine::ui::Text*>(Seek(layout_, "txtProgress"));
    if (progressText_ != nullptr) progressText_->setString("0 %");
    prompt_ = Seek(layout_, "StartGamePrompt");
    if (prompt_ != nullptr) {
      // The clip already loops while the prompt is hidden, so OnFinishLoad only has to make it
      // visible.
      prompt_->setVisible(false);
      RunLoop(prompt_, kStartPromptCsb, "Show");
    }
    bg_ = Seek(layout_, "bg");

    AppInfo* app = Singleton<AppInfo>::GetInstance();
    app->Init();
    version_ = dynamic_cast<engine::ui::Text*>(Seek(layout_, "txtVersion"));
    if (version_ != nullptr) version_->setString("Var : " + app->GetVersionName());
    return true;
  }

  void UpdateProgress() {
    // Checked before the progress, so a failed load never reaches the prompt. Unscheduling makes
    // the error appear once, and the screen then stays as it is.
    if (!ctrl_->GetError().empty()) {
      unschedule("UpdateProgress");
      ShowError(ctrl_->GetError());
      return;
    }
    const int p = ctrl_->GetProgress();
    if (progressText_ != nullptr) progressText_->setString(std::to_string(p) + " %");
    if (bar_ != nullptr) bar_->setPercent(static_cast<float>(p));
    if (p > 99) {
      // A load done after 0.4 seconds keeps showing 100 % and comes back here each update until
      // the shown time reaches 1.0 second.
      if (shownSeconds_ >= kMinimumShowSeconds) {
        unschedule("UpdateProgress");
        // On a later frame.
        runAction(engine::CallFunc::create([this] { OnFinishLoad(); }));
      }
    } else if (p < 15) {
      // Below 15 percent the texts are left alone. From 15 on, or at once if progress jumps past
      // 99, the block below runs a single time.
      return;
    }
    if (g_versionShown) return;
    g_versionShown = true;
    // Refresh comes before the replacement because init's own version string holds no placeholder;
    // one can appear only once the refresh has set a text containing it. Only the first occurrence
    // is replaced.
    switcher_.Refresh();
    if (version_ != nullptr) {
      std::string text = version_->getString();
      const std::string placeholder = "{VersionName}";
      const size_t at = text.find(placeholder);
      if (at != std::string::npos) {
        text.replace(at, placeholder.size(), Singleton<AppInfo>::GetInstance()->GetVersionName());
        version_->setString(text);
      }
    }
  }

  void ShowError(const std::string& why) {
    engine::logError("app", "loading stopped: " + why);
    if (info_ != nullptr) {
      info_->setString("Loading stopped: " + why);
      info_->setVisible(true);
    }
  }

  void OnFinishLoad() {
    const Options& options = CurrentOptions();
    if (options.afterLoading) {
      // Marks the start as taken, so WasClicked is true although no prompt was shown and nobody
      // tapped.
      clicked_ = true;
      options.afterLoading();
      return;
    }
    PopupManager::OnFinishLoad();
    region_ = dynamic_cast<engine::ui::Widget*>(Seek(layout_, "ClickRegion"));
    if (prompt_ != nullptr) prompt_->setVisible(true);
    if (progressGroup_ != nullptr) progressGroup_->runAction(engine::FadeTo::create(0.2f, 0));
    RunLoop(bg_, kHomeCsb, "Show");
    // On this path waiting_ stays false, so IsWaitingForTap never reports a prompt that nobody
    // needs to tap.
    if (region_ == nullptr || options.autoStart) {
      // Without a region to tap (or anyone to tap it) the game goes on.
      OnClicked();
      return;
    }
    region_->setTouchEnabled(true);
    region_->addClickEventListener([this](engine::Ref*) { OnClicked(); });
    waiting_ = true;
  }

  void OnClicked() {
    // The start is taken once; a second tap or call must not open another scene or add a second
    // set of titles.
    if (clicked_) return;
    clicked_ = true;
    waiting_ = false;
    if (region_ != nullptr) region_->addClickEventListener(nullptr);
    UserData* user = Singleton<UserData>::GetInstance();
    // Either condition is enough for the map: a profile past its first run, or a first run told to
    // skip the intro.
    if (!user->GetFirstRun() || CurrentOptions().skipIntro) {
      EnterGame();
      return;
    }
    AnimatedTitles* titles = AnimatedTitles::create();
    if (titles == nullptr) {
      // Without its layout the intro is skipped, not the demo.
      CtrlDemoLevel::EnterDemoLevel();
      return;
    }
    if (prompt_ != nullptr) prompt_->setVisible(false);
    // Added to the outer layer, not to this node, and at order 100 to lie above it. StartupDriver
    // looks for the titles among that layer's children.
    getParent()->addChild(titles, 100);
    titles->SetFinishCallback([] { CtrlDemoLevel::EnterDemoLevel(); });
    titles->Start();
  }

  static void EnterGame() {
    // Tips go onto the transition's cover, so they are shown only if the map really began to open.
    if (!WorldMapSetup::OpenWorldMap()) return;
    CtrlTips::Show(SceneTransition::GetCover());
  }

  // The node pointers here are plain references into the tree under this node. Except for layout_
  // and ctrl_, which init insists on, they may be null when the layout lacks the node or it has
  // another type.
  engine::Node* layout_ = nullptr;
  CtrlGameLoading* ctrl_ = nullptr;
  LanguageSwitcher switcher_;
  engine::ui::Text* info_ = nullptr;
  engine::Node* progressGroup_ = nullptr;
  engine::ui::LoadingBar* bar_ = nullptr;
  engine::ui::Text* progressText_ = nullptr;
  engine::ui::Text* version_ = nullptr;
  engine::Node* prompt_ = nullptr;
  engine::Node* bg_ = nullptr;
  engine::ui::Widget* region_ = nullptr;
  float shownSeconds_ = 0.f;
  bool waiting_ = false;
  bool clicked_ = false;
};

void LyrGameLoading::SetOptions(Options options) { CurrentOptions() = std::move(options); }
const LyrGameLoading::Options& LyrGameLoading::GetOptions() { return CurrentOptions(); }

LyrGameLoading* LyrGameLoading::create() { return engine::create<LyrGameLoading>(); }

bool LyrGameLoading::init() {
  if (!engine::Node::init()) return false;
  setName("LyrGameLoading");
  impl_ = engine::create<Impl>();
  if (impl_ == nullptr) return false;
  addChild(impl_);
  return true;
}

LyrGameLoading::~LyrGameLoading() = default;

// This and the three getters below read through impl_, so they need an init that succeeded.
CtrlGameLoading* LyrGameLoading::GetCtrl() const { return impl_->ctrl_; }
engine::Node* LyrGameLoading::GetLayout() const { return impl_->layout_; }
bool LyrGameLoading::IsWaitingForTap() const { return impl_->waiting_; }
bool LyrGameLoading::WasClicked() const { return impl_->clicked_; }
void LyrGameLoading::ResetVersionShown() { g_versionShown = false; }
