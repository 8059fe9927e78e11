/*
 * Runs the window that stands before a locked level and opens it either by meeting two role
 * conditions or by paying diamonds. Open builds the layout on first use, Init binds its nodes and
 * handlers, and Refresh fills in the table row of the level in GameState. OnUnlock checks the
 * conditions again, charges diamonds if one is unmet, records the level in the profile and closes.
 * Close gives up the whole node tree, so the next Open starts from a new one.
 */
#include "worldmap/UiLevelEnterCondition.h"

#include "app/Audio.h"
#include "app/PopupHelper.h"
#include "app/SceneNavigator.h"
#include "board/GameState.h"
#include "common/Singleton.h"
#include "common/UiTrace.h"
#include "data/TableLevelEnterCondition.h"
#include "engine/CSLoader.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/NotificationCenter.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "player/UserData.h"
#include "services/StatisticalUmeng.h"
#include "worldmap/TextTemplate.h"
#include "worldmap/UiHeader.h"

namespace {
engine::ui::Text* AsText(const engine::RefPtr<engine::Node>& n) { return dynamic_cast<engine::ui::Text*>(n.get()); }
void Show(const engine::RefPtr<engine::Node>& n, bool v) {
  if (n) n->setVisible(v);
}
// An empty function removes the handler; a node that is null or not a widget is ignored.
void OnClick(const engine::RefPtr<engine::Node>& n, std::function<void()> fn) {
  if (auto* w = dynamic_cast<engine::ui::Widget*>(n.get()))
    w->addClickEventListener(fn ? engine::ui::Widget::ClickCallback([fn](engine::Ref*) { fn(); }) : nullptr);
}
// Looked up at each use, so the window follows the level currently set in GameState. Callers must
// handle null.
const CiLevelEnterCondition* CurrentRow() {
  return TableLevelEnterCondition::GetInstance()->Find(GameState::GetInstance()->Id);
}
}  // namespace

UiLevelEnterCondition::~UiLevelEnterCondition() {
  // The root belongs to the scene, which may be going away right now: only
  // the handlers that point at this window are cut.
  for (auto* n : {&m_Unlock, &m_Close, &m_Lottery, &m_Growup}) OnClick(*n, nullptr);
}

// Type 1 asks for a number of owned roles, type 2 for a number of roles at or above a grade. With
// ConditionGrade 3 and ConditionGradeRoleTotal 2, grades 3, 5 and 1 count as two and pass. Any
// other type passes.
bool UiLevelEnterCondition::TestCondition(int type, const CiLevelEnterCondition& row) {
  const auto& roles = Singleton<UserData>::GetInstance()->GetOwnedRoles();
  if (type == 1) return static_cast<int>(roles.size()) >= row.ConditionRoleTotal;
  if (type == 2) {
    int graded = 0;
    for (const auto& [id, role] : roles)
      if (role.Grade >= row.ConditionGrade) ++graded;
    return graded >= row.ConditionGradeRoleTotal;
  }
  return true;
}

void UiLevelEnterCondition::Unlock() {
  UserData* profile = Singleton<UserData>::GetInstance();
  // Edited as a copy and set back. The ids form a set, so unlocking a level twice changes nothing.
  UserData::IdSet unlocked = profile->GetUnlockedLevels();
  unlocked.insert(GameState::GetInstance()->Id);
  profile->SetUnlockedLevels(unlocked);
  // A failed save is only logged; the level stays unlocked in memory.
  if (!profile->Save()) engine::logError("worldmap", "the profile could not be saved after an unlock");
}

bool UiLevelEnterCondition::CostDiamond(int diamonds) {
  UserData* profile = Singleton<UserData>::GetInstance();
  // A negative price is refused, since subtracting it would add diamonds.
  if (diamonds < 0 || profile->GetDiamonds() < diamonds) return false;
  // Nothing is saved here. OnUnlock calls Unlock right after, and its save writes the new balance
  // together with the unlocked level.
  profile->SetDiamonds(profile->GetDiamonds() - diamonds);
  Singleton<StatisticalUmeng>::GetInstance()->use("Diamond", diamonds, 0);
  UiHeader::RefreshAll();
  return true;
}

void UiLevelEnterCondition::Open() {
  // m_Root is null before the first opening and after each Close. If the window is still up, its
  // nodes are reused and only refreshed.
  if (!m_Root) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    engine::Node* root = engine::CSLoader::createNode(kLayoutFile);
    // Tested before m_Root is assigned, so a failed load leaves the window closed and a later Open
    // tries again.
    if (scene == nullptr || root == nullptr) return;
    m_Root = root;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    root->setPosition(engine::Vec2(origin.x + visible.width / 2, origin.y + visible.height / 2));
    scene->addChild(root, 100);
    Init();
  }
  Refresh();
  m_Root->setVisible(true);
  PopupHelper::Popup(m_Mask.get(), m_Panel.get());
  UiTrace::OpenOf(*this);
}

void UiLevelEnterCondition::Init() {
  if (!m_Root) return;
  auto find = [this](const char* name) { return engine::RefPtr<engine::Node>(m_Root->findChildByNameBreadthFirst(name)); };
  m_Mask = find("Mask");
  m_Panel = find("Panel");
  m_Diamond = find("Diamond");
  m_TxtDiamond = m_Diamond ? engine::RefPtr<engine::Node>(m_Diamond->findChildByNameBreadthFirst("txtDiamond")) : nullptr;
  m_TitleUnlocked = find("txtTitleUnlocked");
  m_TitleLocked = find("txtTitleLocked");
  m_Lottery = find("btnLottery");
  m_Growup = find("btnGrowup");
  m_Finish1 = find("Condition1Finish");
  m_Finish2 = find("Condition2Finish");
  m_Unlock = find("btnUnlock");
  m_Close = find("btnClose");
  m_Condition1 = find("txtCondition1");
  m_Condition2 = find("txtCondition2");
  // The label texts are kept as templates before Refresh overwrites them; filling the label's own
  // text a second time would find no placeholders left.
  if (auto* t = AsText(m_Condition1)) m_Template1 = t->getString();
  if (auto* t = AsText(m_Condition2)) m_Template2 = t->getString();
  // Close leaves this set, so a reopened window has to clear it or it could not be closed again.
  m_Closing = false;
  OnClick(m_Unlock, [this] { OnUnlock(); });
  OnClick(m_Close, [this] {
    Singleton<Audio>::GetInstance()->Play("ClosePage");
    Close();
  });
  OnClick(m_Lottery, [] {
    if (!SceneNavigator::Get().GoToLottery()) engine::logInfo("worldmap", "the lottery is not in the game yet");
  });
  // The role-growth scene comes with its own module.
  OnClick(m_Growup, [] { engine::logInfo("worldmap", "the role growth is not in the game yet"); });
}

void UiLevelEnterCondition::Refresh() {
  if (!m_Root) return;
  const CiLevelEnterCondition* row = CurrentRow();
  if (row == nullptr) return;
  if (auto* t = AsText(m_TxtDiamond)) t->setString(std::to_string(row->ConditionDiamond));
  Show(m_TitleUnlocked, true);
  Show(m_TitleLocked, false);
  if (auto* t = AsText(m_Condition1)) t->setString(TextTemplate::Fill(m_Template1, {std::to_string(row->ConditionRoleTotal)}));
  // The order of the values matters: first the number of roles, then the grade they need.
  if (auto* t = AsText(m_Condition2))
    t->setString(TextTemplate::Fill(m_Template2, {std::to_string(row->ConditionGradeRoleTotal), std::to_string(row->ConditionGrade)}));
  bool allMet = true;
  struct Part {
    int type;
    engine::RefPtr<engine::Node>* mark;
    engine::RefPtr<engine::Node>* button;
    engine::RefPtr<engine::Node>* label;
  };
  // Each part ties a condition to its finish mark, the button that helps to meet it and its label.
  // A met condition shows the mark, hides the button and turns the text white; an unmet one does
  // the reverse with red text.
  for (const Part& p : {Part{1, &m_Finish1, &m_Lottery, &m_Condition1}, Part{2, &m_Finish2, &m_Growup, &m_Condition2}}) {
    const bool met = TestCondition(p.type, *row);
    allMet = allMet && met;
    Show(*p.mark, met);
    Show(*p.button, !met);
    if (auto* t = AsText(*p.label)) t->setTextColor(met ? engine::Color4B(255, 255, 255, 255) : engine::Color4B(255, 64, 64, 255));
  }
  // The price shows as soon as one condition is unmet, matching OnUnlock, which charges only in
  // that case.
  Show(m_Diamond, !allMet);
}

void UiLevelEnterCondition::OnUnlock() {
  Singleton<Audio>::GetInstance()->Play("ClickButton");
  const CiLevelEnterCondition* row = CurrentRow();
  if (row == nullptr) return;
  if (TestCondition(1, *row) && TestCondition(2, *row)) {
    Unlock();
    Close();
    return;
  }
  // Payment comes before the unlock, so a player with 30 diamonds facing a price of 50 keeps both
  // the diamonds and the locked level, and the window stays open.
  if (!CostDiamond(row->ConditionDiamond)) return;
  Unlock();
  Singleton<Audio>::GetInstance()->Play("ClosePage");
  Close();
}

void UiLevelEnterCondition::Close() {
  if (!m_Root || m_Closing) return;
  m_Closing = true;
  // Cut while the members still point at the buttons, so no tap reaches this object during the
  // closing animation.
  for (auto* n : {&m_Unlock, &m_Close, &m_Lottery, &m_Growup}) OnClick(*n, nullptr);
  // This local reference, copied into the callback below, keeps the tree alive until the animation
  // ends. The callback does not capture this, so the window object may be destroyed meanwhile.
  engine::RefPtr<engine::Node> root = m_Root;
  m_Root = nullptr;
  // Cleared at once rather than after the animation, so Open can build a new window while the old
  // one is still leaving. That is why the mask and panel are looked up again from the root below.
  m_Mask = m_Panel = m_Diamond = m_TxtDiamond = m_TitleUnlocked = m_TitleLocked = m_Lottery = m_Growup = m_Finish1 =
      m_Finish2 = m_Unlock = m_Close = m_Condition1 = m_Condition2 = nullptr;
  PopupHelper::Popdown(root->findChildByNameBreadthFirst("Mask"), root->findChildByNameBreadthFirst("Panel"),
                       [root] { root->removeFromParentAndCleanup(true); });
}
