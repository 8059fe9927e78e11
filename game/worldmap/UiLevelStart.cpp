/*
 * Fills a window that is already part of the scene and turns the pages on view into the team that
 * enters the level. Init finds the nodes and sets the listeners once; for an opening, Refresh
 * reads the level from GameState and rebuilds the pages from the owned roles, and Show then pops
 * the window up. Start reads the pages back, stores the team in the profile and asks
 * ConfiguratorLevelData to start the level. A page index ties it together: it selects the page,
 * the role id and both table rows.
 */
#include "worldmap/UiLevelStart.h"

#include <algorithm>

#include "app/Audio.h"
#include "app/PopupHelper.h"
#include "board/ConfiguratorLevelData.h"
#include "board/GameState.h"
#include "common/Singleton.h"
#include "common/UiTrace.h"
#include "data/LanguageSwitcher.h"
#include "data/Multilanguage.h"
#include "data/TableLevel.h"
#include "data/TablePlayerRole.h"
#include "data/TablePlayerRoleGrowth.h"
#include "engine/CSLoader.h"
#include "engine/Sprite.h"
#include "engine/Timeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "entity/SpriteFactory.h"
#include "player/UserData.h"
#include "services/CtrlAd.h"
#include "worldmap/GuideUiLevelStart.h"
#include "worldmap/TextTemplate.h"
#include "worldmap/UiLevelBossEntry.h"
#include "worldmap/UiLevelNode.h"

namespace {
constexpr const char* kButtonAnimation = "scenes/world_map/layers/ui/level_start/level_start_button.csb";
constexpr int kButtonAnimationTag = 1234;

// A null node or one that is not a text is ignored, so callers can pass nodes the layout may lack.
void SetText(engine::Node* node, const std::string& text) {
  if (auto* label = dynamic_cast<engine::ui::Text*>(node)) label->setString(text);
}
std::string TextOf(engine::Node* node) {
  if (auto* label = dynamic_cast<engine::ui::Text*>(node)) return label->getString();
  return "";
}
std::string Localised(const std::string& key, const std::string& fallback) {
  return Singleton<Multilanguage>::GetInstance()->GetString(key, fallback);
}
}  // namespace

// The strings are also keys: they are compared with node names in the layout and with the Color of
// role rows. Walking this list starts at Red, while walking the `selections` map goes
// alphabetically and starts at Blue.
const std::vector<std::string>& UiLevelStart::Colours() {
  static const std::vector<std::string> colours{"Red", "Green", "Blue", "Yellow", "Purple"};
  return colours;
}

struct UiLevelStart::Impl {
  // The pages of one colour. Page i is described by entry i of all three lists, so they must grow
  // and shrink together. The role row is null for the placeholder alone; the growth row can also
  // be null for an owned role.
  struct Selection {
    engine::RefPtr<engine::ui::Button> left, right;
    engine::RefPtr<engine::ui::PageView> pages;
    // One entry per page: the role id ("" for the placeholder) and its rows.
    std::vector<std::string> roles;
    std::vector<const CiPlayerRole*> roleRows;
    std::vector<const CiPlayerRoleGrowth*> growthRows;
  };

  UiLevelStart* owner = nullptr;
  GuideUiLevelStart guide;
  engine::RefPtr<engine::Node> root, mask, panel, info, unknown, buttonAnimation;
  engine::RefPtr<engine::ui::Button> close, start;
  engine::RefPtr<engine::Node> steps, energy, title, roleInfo, message;
  // The title as the layout wrote it. Refresh overwrites the label, so the "{LevelId}" mark would
  // be lost after the first opening without this copy.
  std::string titleTemplate;
  std::map<std::string, engine::RefPtr<engine::Node>> marks;
  // Keyed by colour. A refresh empties the lists inside but keeps the entries, so the listeners
  // can look their colour up at any time.
  std::map<std::string, Selection> selections;
  LanguageSwitcher language;

  engine::Node* Find(const std::string& name) const { return root ? root->findChildByNameBreadthFirst(name) : nullptr; }

  void HideMarks() {
    for (auto& [colour, mark] : marks)
      if (mark) mark->setVisible(false);
  }

  // With three pages, page 0 shows the right arrow, page 1 both and page 2 the left one. A lone
  // placeholder page shows neither.
  void Arrows(Selection& s) {
    if (!s.pages) return;
    const long page = s.pages->getCurrentPageIndex();
    const long last = static_cast<long>(s.pages->getPages().size()) - 1;
    if (s.left) s.left->setVisible(page > 0);
    if (s.right) s.right->setVisible(page < last);
  }

  // Describes the role on the selection's current page and lights the mark of its colour. A null
  // selection, a page outside the list and the placeholder all hide the line instead.
  void RoleInfo(Selection* s) {
    HideMarks();
    const long page = (s != nullptr && s->pages) ? s->pages->getCurrentPageIndex() : -1;
    if (s == nullptr || page < 0 || page >= static_cast<long>(s->roles.size()) || s->roles[page].empty()) {
      if (roleInfo) roleInfo->setVisible(false);
      return;
    }
    const CiPlayerRole* role = s->roleRows[page];
    const CiPlayerRoleGrowth* growth = s->growthRows[page];
    if (roleInfo) {
      // The table's name serves as the translation key and as the text to fall back on. Without a
      // role row the bare id is shown.
      const std::string name = role != nullptr ? Localised(role->Name, role->Name) : s->roles[page];
      const std::string text = TextTemplate::Fill(Localised("level_start_role_info", "%s  Grade %d  Attack %d"),
                                                  {name, std::to_string(growth != nullptr ? growth->Grade : 0),
                                                   std::to_string(growth != nullptr ? growth->AttackValue : 0)});
      SetText(roleInfo.get(), text);
      roleInfo->setVisible(true);
    }
    if (role != nullptr) {
      auto it = marks.find(role->Color);
      if (it != marks.end() && it->second) it->second->setVisible(true);
    }
  }

  // Steps past either end are ignored: from page 0 a delta of -1 gives -1 and nothing moves.
  void Turn(Selection& s, long delta) {
    if (!s.pages) return;
    const long target = s.pages->getCurrentPageIndex() + delta;
    if (target < 0 || target >= static_cast<long>(s.pages->getPages().size())) return;
    s.pages->scrollToPage(target);
    Arrows(s);
    RoleInfo(&s);
  }

  void BuildSelectionNodes() {
    engine::Node* list = Find("loPlayerRoleSelection");
    if (list == nullptr) return;
    for (engine::Node* child : list->getChildren()) {
      // A child without a left button is not a role selector, so other nodes may sit in the same
      // list.
      if (child->findChildByNameBreadthFirst("btnLeft") == nullptr) continue;
      Selection& s = selections[child->getName()];
      s.left = dynamic_cast<engine::ui::Button*>(child->findChildByNameBreadthFirst("btnLeft"));
      s.right = dynamic_cast<engine::ui::Button*>(child->findChildByNameBreadthFirst("btnRight"));
      s.pages = dynamic_cast<engine::ui::PageView*>(child->findChildByNameBreadthFirst("PageView"));
      const std::string colour = child->getName();
      if (s.pages) {
        s.pages->setCustomScrollThreshold(50);
        // The listener keeps the colour and looks the selection up when it fires. It covers
        // swipes, which do not pass through Turn. It also holds this Impl, which is why the
        // window's destructor clears it.
        s.pages->addEventListener([this, colour](engine::Ref*, engine::ui::PageView::EventType) {
          Singleton<Audio>::GetInstance()->Play("StartGameChangePlayerRole");
          Selection& sel = selections[colour];
          Arrows(sel);
          RoleInfo(&sel);
        });
      }
      if (s.left) s.left->addClickEventListener([this, colour](engine::Ref*) { Turn(selections[colour], -1); });
      if (s.right) s.right->addClickEventListener([this, colour](engine::Ref*) { Turn(selections[colour], +1); });
    }
  }

  static engine::ui::Widget* NewPage() { return engine::ui::Widget::create(); }

  // Rebuilds the pages from the profile: the owned roles of each colour, then one placeholder. It
  // leaves the choice of the page on view to RefreshCurrentRoleSelection, which needs the lists
  // built here.
  void RefreshRoleSelection() {
    for (auto& [colour, s] : selections) {
      // Pages and lists are emptied together, or the old ids would sit under the new page numbers.
      if (s.pages) s.pages->removeAllPages();
      s.roles.clear();
      s.roleRows.clear();
      s.growthRows.clear();
    }
    // Roles by id within a colour: the same pages every time, whatever order
    // the profile's map keeps them in.
    std::vector<std::pair<std::string, int>> owned;
    for (const auto& [id, role] : Singleton<UserData>::GetInstance()->GetOwnedRoles()) owned.emplace_back(id, role.Grade);
    std::sort(owned.begin(), owned.end());
    for (const auto& [id, grade] : owned) {
      const CiPlayerRole* row = TablePlayerRole::GetInstance()->Find(id);
      // A role without a table row, or of a colour that has no selector with pages, gets no page
      // and so cannot be chosen here.
      if (row == nullptr) continue;
      auto it = selections.find(row->Color);
      if (it == selections.end() || !it->second.pages) continue;
      // The growth row depends on the role and its grade. When it is missing the page stays
      // without pictures but can still be chosen.
      const CiPlayerRoleGrowth* growth = TablePlayerRoleGrowth::GetInstance()->Find(TablePlayerRoleGrowth::RowId(id, grade));
      engine::ui::Widget* page = NewPage();
      if (page == nullptr) continue;
      if (growth != nullptr) {
        if (engine::Sprite* icon = SpriteFactory::CreateFromCsb(growth->IconId)) {
          icon->setPosition(engine::Vec2(105, 50));
          icon->setScale(0.8f);
          page->addChild(icon);
        }
        if (engine::Sprite* skill = SpriteFactory::CreateFromCsb(growth->SkillIconId)) {
          skill->setPosition(engine::Vec2(195, 50));
          page->addChild(skill);
        }
      }
      // The page and its three entries are added with no way out between them; skipping one would
      // shift the later pages against their roles.
      it->second.pages->addPage(page);
      it->second.roles.push_back(id);
      it->second.roleRows.push_back(row);
      it->second.growthRows.push_back(growth);
    }
    // The layout's picture is just a model for the copies, so it is hidden itself and the copies
    // are switched to visible.
    if (unknown) unknown->setVisible(false);
    for (auto& [colour, s] : selections) {
      if (!s.pages) continue;
      // The placeholder comes last: a colour with two owned roles has three pages, and a colour
      // with none has the placeholder as page 0.
      engine::ui::Widget* page = NewPage();
      if (page == nullptr) continue;
      if (auto* picture = dynamic_cast<engine::Sprite*>(unknown.get())) {
        if (engine::Sprite* copy = SpriteFactory::Clone(picture)) {
          copy->setPosition(engine::Vec2(150, 50));
          copy->setVisible(true);
          page->addChild(copy);
        }
      }
      s.pages->addPage(page);
      s.roles.emplace_back();
      s.roleRows.push_back(nullptr);
      s.growthRows.push_back(nullptr);
      Arrows(s);
    }
  }

  // Turns to the role chosen last time. With pages "a", "b" and the placeholder, a stored "b"
  // gives page 1. With nothing stored it is page 0, the first owned role if there is one. Should
  // two roles of a colour be stored, the lower id wins.
  void RefreshCurrentRoleSelection() {
    const auto& selected = Singleton<UserData>::GetInstance()->GetSelectedRoleNames();
    for (auto& [colour, s] : selections) {
      if (!s.pages) continue;
      long page = 0;
      for (size_t i = 0; i < s.roles.size(); ++i) {
        if (!s.roles[i].empty() && selected.count(s.roles[i]) != 0) {
          page = static_cast<long>(i);
          break;
        }
      }
      s.pages->setCurrentPageIndex(page);
      Arrows(s);
    }
  }

  // An empty text hides the label, which is how Refresh and a successful start clear an earlier
  // refusal.
  void Tell(const std::string& text) {
    if (!message) return;
    SetText(message.get(), text);
    message->setVisible(!text.empty());
  }
};

UiLevelStart::UiLevelStart() : impl_(std::make_unique<Impl>()) {
  impl_->owner = this;
  m_pIns = this;
}

// The instance pointer is cleared just when it still points here, so a newer window stays
// reachable after an older one goes.
UiLevelStart::~UiLevelStart() {
  if (m_pIns == this) m_pIns = nullptr;
  Impl& m = *impl_;
  // The widgets are shared with the scene and may outlive this object. Their listeners hold
  // pointers to it, so they are taken off here.
  if (m.close) m.close->addClickEventListener(nullptr);
  if (m.start) m.start->addClickEventListener(nullptr);
  for (auto& [colour, s] : m.selections) {
    if (s.left) s.left->addClickEventListener(nullptr);
    if (s.right) s.right->addClickEventListener(nullptr);
    if (s.pages) s.pages->addEventListener(engine::ui::PageView::PageCallback());
  }
}

// False when the scene has no "LevelStart". The root is then null, and Refresh, Show and Close do
// nothing.
bool UiLevelStart::Init(engine::Node* sceneRoot) {
  Impl& m = *impl_;
  m.root = sceneRoot != nullptr ? sceneRoot->findChildByNameBreadthFirst("LevelStart") : nullptr;
  if (!m.root) return false;
  m.mask = m.Find("Mask");
  m.panel = m.Find("Panel");
  m.close = dynamic_cast<engine::ui::Button*>(m.Find("btnClose"));
  m.start = dynamic_cast<engine::ui::Button*>(m.Find("btnStart"));
  if (engine::Node* stepsGroup = m.Find("Steps")) m.steps = stepsGroup->findChildByNameBreadthFirst("txtSteps");
  m.energy = m.Find("txtEnergy");
  m.title = m.Find("txtTitle");
  m.titleTemplate = TextOf(m.title.get());
  m.info = m.Find("loInfo");
  if (m.info) {
    m.roleInfo = m.info->findChildByNameBreadthFirst("txtPlayerRoleInfo");
    // A mark the layout lacks is stored as null; HideMarks and RoleInfo test for it.
    for (const std::string& colour : Colours()) m.marks[colour] = m.info->findChildByNameBreadthFirst(colour);
  }
  m.buttonAnimation = m.Find("level_start_button");
  m.unknown = m.Find("unknown_player_role");
  m.message = m.Find("txtMessage");
  if (m.close) m.close->addClickEventListener([this](engine::Ref*) { Close(); });
  if (m.start) m.start->addClickEventListener([this](engine::Ref*) { Start(); });
  m.BuildSelectionNodes();
  m.HideMarks();
  m.language.Init(m.root.get());
  return true;
}

engine::Node* UiLevelStart::GetRoot() const { return impl_->root.get(); }

void UiLevelStart::Refresh() {
  Impl& m = *impl_;
  if (!m.root) return;
  m.language.Refresh();
  // The level shown is whichever one GameState holds now, so it must be configured before this
  // call.
  const GameState* level = GameState::GetInstance();
  SetText(m.steps.get(), std::to_string(level->Steps));
  SetText(m.energy.get(), std::to_string(level->ActionPoints));
  if (m.buttonAnimation) {
    // Ends what the last opening left running, such as "CostEnergy", before a new timeline loops
    // "Idle".
    m.buttonAnimation->stopAllActions();
    if (auto* timeline = engine::CSLoader::createTimeline(kButtonAnimation)) {
      timeline->setTag(kButtonAnimationTag);
      m.buttonAnimation->runAction(timeline);
      timeline->play("Idle", true);
      // Start fetches the timeline from here to play "CostEnergy".
      m.buttonAnimation->setUserObject(timeline);
    }
  }
  m.RefreshRoleSelection();
  m.RefreshCurrentRoleSelection();
  std::string title = m.titleTemplate;
  const size_t at = title.find("{LevelId}");
  // 9 is the length of "{LevelId}". With Id "12", "Stage {LevelId}" becomes "Stage 12"; a second
  // mark would stay as it is.
  if (at != std::string::npos) title.replace(at, 9, level->Id);
  SetText(m.title.get(), title);
  // The role line stays hidden until a page event or an arrow asks for it.
  m.RoleInfo(nullptr);
  m.Tell("");
}

void UiLevelStart::Show() {
  Impl& m = *impl_;
  if (!m.root) return;
  m.root->setVisible(true);
  // A successful start leaves the button disabled, and the same window is used again.
  if (m.start) m.start->setEnabled(true);
  PopupHelper::Popup(m.mask.get(), m.panel.get());
  UiTrace::OpenOf(*this);
  std::vector<GuideUiLevelStart::Selection> selections;
  // The guide gets the selectors in the order of Colours, leaving out colours the layout lacks.
  // Without a page view the page count is 0.
  for (const std::string& colour : Colours()) {
    auto it = m.selections.find(colour);
    if (it == m.selections.end()) continue;
    const Impl::Selection& s = it->second;
    selections.push_back({colour, s.left.get(), s.right.get(), s.pages ? s.pages->getPages().size() : 0u});
  }
  m.guide.Check(m.root.get(), selections);
}

const GuideUiLevelStart& UiLevelStart::GetGuide() const { return impl_->guide; }

void UiLevelStart::Close() {
  Impl& m = *impl_;
  if (!m.root) return;
  Singleton<Audio>::GetInstance()->Play("ClosePage");
  // The callback holds its own reference, so the root is still there when it runs, even if this
  // window is gone. Until it hides the root, the map's Click sees the window as open and refuses
  // taps.
  engine::RefPtr<engine::Node> root = m.root;
  PopupHelper::Popdown(m.mask.get(), m.panel.get(), [root] { root->setVisible(false); });
}

// The checks come before any change to the profile. A missing team or level row returns without a
// message; a locked level or a lack of energy also tells the player.
UiLevelStart::StartResult UiLevelStart::Start() {
  Impl& m = *impl_;
  Singleton<Audio>::GetInstance()->Play("ClickStartButton");
  const std::vector<std::string> chosen = GetChosenRoles();
  // One role is enough: colours left on the placeholder are simply absent from the team.
  if (chosen.empty()) return StartResult::NoRole;
  const std::string levelId = GameState::GetInstance()->Id;
  if (TableLevel::GetInstance()->Find(levelId) == nullptr) return StartResult::NoLevel;
  // A gated level opens only once unlocked, whichever way the window was opened.
  if (UiLevelNode::NeedsCondition(levelId)) {
    m.Tell(Localised("level_start_locked", "Unlock this level on the map first."));
    return StartResult::ConditionNotMet;
  }
  UserData* profile = Singleton<UserData>::GetInstance();
  // A copy, so it still holds the old team after the next line replaces it.
  const UserData::IdSet before = profile->GetSelectedRoleNames();
  // Stored before StartLevel, so the new team is already in the profile when the level starts.
  profile->SetSelectedRoleNames(UserData::IdSet(chosen.begin(), chosen.end()));
  // The team picked here fights, even after a start from the command line.
  profile->SetEveryOwnedRoleFights(false);
  if (!ConfiguratorLevelData::StartLevel(levelId)) {
    // The team the player had stays theirs; the window stays open.
    profile->SetSelectedRoleNames(before);
    m.Tell(Localised("level_start_no_energy", "Not enough energy."));
    return StartResult::NotEnoughEnergy;
  }
  m.Tell("");
  if (m.start) {
    // Disabled against a second press that would start the level again; bright keeps its normal
    // look meanwhile.
    m.start->setEnabled(false);
    m.start->setBright(true);
  }
  if (m.buttonAnimation) {
    if (auto* timeline = dynamic_cast<engine::ActionTimeline*>(m.buttonAnimation->getUserObject()))
      timeline->play("CostEnergy", false);
  }
  Singleton<CtrlAd>::GetInstance()->OnEnterLevel();
  // "Boss" counts anywhere in the id, with that capital letter.
  if (levelId.find("Boss") != std::string::npos) UiLevelBossEntry::RecordEntry();
  // Comes last, when the window's own work is done; no member is used after it.
  if (m_LevelStartedCallback) m_LevelStartedCallback();
  return StartResult::Started;
}

// An unknown colour gives an empty list, which differs from the single "" of a colour without
// owned roles.
std::vector<std::string> UiLevelStart::GetPageRoles(const std::string& colour) const {
  auto it = impl_->selections.find(colour);
  return it == impl_->selections.end() ? std::vector<std::string>{} : it->second.roles;
}

engine::ui::PageView* UiLevelStart::GetPageView(const std::string& colour) const {
  auto it = impl_->selections.find(colour);
  return it == impl_->selections.end() ? nullptr : it->second.pages.get();
}

// With Red on "r1", Green on its placeholder and Blue on "b2", the result is "r1", "b2". The page
// index is checked against the list, so before the first Refresh the result is empty.
std::vector<std::string> UiLevelStart::GetChosenRoles() const {
  std::vector<std::string> out;
  for (const std::string& colour : Colours()) {
    auto it = impl_->selections.find(colour);
    if (it == impl_->selections.end() || !it->second.pages) continue;
    const long page = it->second.pages->getCurrentPageIndex();
    if (page >= 0 && page < static_cast<long>(it->second.roles.size()) && !it->second.roles[page].empty())
      out.push_back(it->second.roles[page]);
  }
  return out;
}

// Visibility decides, so text the layout left in a hidden label does not count as a message.
std::string UiLevelStart::GetMessage() const {
  return impl_->message && impl_->message->isVisible() ? TextOf(impl_->message.get()) : std::string();
}
