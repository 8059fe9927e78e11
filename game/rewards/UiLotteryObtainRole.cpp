/*
 * Borrows a role entity from the cache, places it in the window and hands it to both cards before
 * Show fills them. Init must have found the window's root, or the other methods return without
 * doing anything. The role stays held after the window closes, until another one replaces it.
 */
#include "rewards/UiLotteryObtainRole.h"

#include "app/Audio.h"
#include "app/PopupHelper.h"
#include "app/TextTypewrite.h"
#include "board/TileForm.h"
#include "common/Singleton.h"
#include "common/UiTrace.h"
#include "entity/ComAttack.h"
#include "entity/ComGrade.h"
#include "entity/ComSkillable.h"
#include "data/CiPlayerRoleGrowth.h"
#include "data/Multilanguage.h"
#include "engine/Action.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "entity/ComAdditionalData.h"
#include "entity/Entity.h"
#include "entity/RoleCache.h"
#include "entity/SpriteFactory.h"
#include "rewards/RollNumber.h"

namespace {
engine::Node* Seek(engine::Node* root, const std::string& name) {
  return root != nullptr ? engine::ui::Helper::seekNodeByName(root, name) : nullptr;
}
void SetText(engine::Node* node, const std::string& text) {
  if (auto* t = dynamic_cast<engine::ui::Text*>(node)) t->setString(text);
}
}  // namespace

// --- window -----------------------------------------------------------------
UiLotteryObtainRole::UiLotteryObtainRole() = default;
UiLotteryObtainRole::~UiLotteryObtainRole() = default;

void UiLotteryObtainRole::Init(engine::Node* node) {
  root_ = Seek(node, "ObtainRole");
  if (root_ == nullptr) return;
  overview_.Init(root_);
  description_.Init(root_);
  ok_ = Seek(root_, "btnOK");
  if (auto* button = dynamic_cast<engine::ui::Widget*>(ok_)) {
    button->addClickEventListener([this](engine::Ref*) { OnOkClicked(); });
  }
  language_.Init(root_);
  language_.Refresh();
}

// An unknown role returns early and leaves the window as it was. The grade is set before the cards
// get the role, so they are filled from grade 1.
void UiLotteryObtainRole::ShowRole(const std::string& roleId) {
  if (root_ == nullptr) return;
  Entity* role = RoleCache::GetInstance()->GetRole(roleId);
  if (role == nullptr) return;
  if (auto* grade = role->FindComponent<ComGrade>()) grade->SetGrade(1);
  // The previous role is detached without cleanup, because it came from the cache and may be shown
  // again.
  if (held_ && held_.get() != role) held_->removeFromParent(false);
  // The reference is taken before the role leaves its old parent, which might otherwise have held
  // the last one.
  held_.reset(role);
  role->removeFromParent(false);
  if (engine::Node* location = overview_.GetLocation()) {
    location->addChild(role, 100);
    role->setPosition(0, 0);
  }
  role_ = role;
  overview_.SetRole(role);
  description_.SetRole(role);
  Show();
}

void UiLotteryObtainRole::Show() {
  if (root_ == nullptr) return;
  root_->setVisible(true);
  UiTrace::OpenOf(*this);
  if (auto* button = dynamic_cast<engine::ui::Widget*>(ok_)) {
    // OK stays disabled for 0.4 s, so a tap left over from the screen before can't close the
    // window as it opens. The callback keeps its own reference to the button and doesn't touch
    // this object.
    button->setEnabled(false);
    engine::RefPtr<engine::Node> keep(ok_);
    ok_->runAction(engine::Sequence::create(engine::DelayTime::create(0.4f), engine::CallFunc::create([keep] {
                                              if (auto* b = dynamic_cast<engine::ui::Widget*>(keep.get())) b->setEnabled(true);
                                            })));
  }
  PopupHelper::Popup(root_, root_);
  // Zeroed before the cards refresh, so an earlier role's numbers don't remain from the last
  // opening.
  for (const char* name : {"txtLevel", "txtAttackValue", "txtSkillScope"}) SetText(Seek(root_, name), "0");
  overview_.RefreshGrade(0.5f);
  overview_.RefreshAttack(0.5f);
  overview_.RefreshSkill(0.5f);
  overview_.RefreshNonnumerical();
  description_.RefreshUi();
}

void UiLotteryObtainRole::OnOkClicked() {
  if (root_ == nullptr) return;
  Singleton<Audio>::GetInstance()->Play("ClosePage");
  engine::Node* root = root_;
  // The root is hidden only in the callback, as hiding it sooner would cut off the closing
  // animation. The lambda captures the node, not this object.
  PopupHelper::Popdown(root, root, [root] { root->setVisible(false); });
}
