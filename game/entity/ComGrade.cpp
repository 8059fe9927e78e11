/*
 * Keeps a role's current grade and pushes that grade's table row into the sibling components.
 * Attaching loads the rows for the owner's config id, and SetGrade then copies one row out to
 * whichever components the owner has. Upgrade goes through SetGrade, so both share its effects.
 * Grades index the row list directly, with a null at index 0.
 */
#include "entity/ComGrade.h"

#include <map>
#include <string>

#include "entity/ComAttack.h"
#include "entity/ComSkillPrompt.h"
#include "entity/ComSkillable.h"
#include "data/TablePlayerRoleGrowth.h"
#include "engine/Sprite.h"
#include "entity/ComAdditionalData.h"
#include "entity/ComSkeletonAnimation.h"
#include "entity/SpriteFactory.h"

struct ComGrade::Impl {
  int grade = 0;
  std::vector<const CiPlayerRoleGrowth*> rows{nullptr};
  std::map<std::string, engine::RefPtr<engine::Sprite>> sprites;  // "Icon" -> head icon
};

ComGrade::ComGrade() : impl_(std::make_unique<Impl>()) {}
ComGrade::~ComGrade() = default;

void ComGrade::OnAttached(Entity* owner) {
  Component::OnAttached(owner);
  // Rows of an earlier owner are dropped, and the null at index 0 is put back so that grade 1
  // stays at index 1.
  impl_->rows.assign(1, nullptr);
  if (owner == nullptr) return;
  for (const CiPlayerRoleGrowth* row : TablePlayerRoleGrowth::GetInstance()->GradesOf(owner->GetConfigId()))
    impl_->rows.push_back(row);
}

int ComGrade::GetGrade() const { return impl_->grade; }
int ComGrade::GetHighestGrade() const { return static_cast<int>(impl_->rows.size()) - 1; }
// Without rows the highest grade is 0, so this is true for a grade still at 0.
bool ComGrade::IsHighestGrade() const { return impl_->grade == GetHighestGrade(); }
const std::vector<const CiPlayerRoleGrowth*>& ComGrade::GetAllConfigItems() const { return impl_->rows; }

const CiPlayerRoleGrowth* ComGrade::GetConfigItem() const {
  // The upper bound matters too: attaching to another owner replaces the rows but keeps the grade
  // number.
  return impl_->grade >= 1 && impl_->grade <= GetHighestGrade() ? impl_->rows[impl_->grade] : nullptr;
}

engine::Sprite* ComGrade::GetHead() const {
  auto it = impl_->sprites.find("Icon");
  return it == impl_->sprites.end() ? nullptr : it->second.get();
}

void ComGrade::SetGrade(int grade) {
  if (grade < 1 || grade > GetHighestGrade()) return;
  const CiPlayerRoleGrowth& row = *impl_->rows[grade];
  impl_->grade = grade;

  // Erased first, so a head icon that cannot be created leaves GetHead null instead of showing the
  // previous grade's.
  impl_->sprites.erase("Icon");
  if (engine::Sprite* head = SpriteFactory::CreateFromCsb(row.IconId)) impl_->sprites["Icon"] = head;

  if (owner_ == nullptr) return;
  if (auto* attack = owner_->FindComponent<ComAttack>()) attack->attackValue = row.AttackValue;
  if (auto* skillable = owner_->FindComponent<ComSkillable>()) {
    skillable->skillEntityId = row.SkillEntityId;
    skillable->need = row.SkillNeed;
    skillable->skillFormNames = row.SkillFormNames;
    skillable->additionalAttackValue = row.SkillAdditionalAttackValue;
  }
  if (auto* data = owner_->FindComponent<ComAdditionalData>()) data->texts["SkillIconId"] = row.SkillIconId;
  if (auto* prompt = owner_->FindComponent<ComSkillPrompt>()) {
    // A missing icon is reported by the sprite factory; the old one stays.
    prompt->SetIconSprite(SpriteFactory::CreateFromCsb(row.SkillPromptIconId));
    prompt->RefreshProgress();
  }
  if (auto* skeleton = owner_->FindComponent<ComSkeletonAnimation>()) skeleton->SetSkin(row.Skin);
}

bool ComGrade::CanUpgrade(int k) const {
  // With grade 1 and three rows, k = 2 reaches 3 and passes, while k = 3 reaches 4 and is refused.
  const int target = impl_->grade + k;
  return target >= 1 && target <= GetHighestGrade();
}

int ComGrade::Upgrade(int k) {
  if (!CanUpgrade(k)) return 1;
  SetGrade(impl_->grade + k);
  return 0;
}

bool ComGrade::CanChangeSkinByUpgrade(int k) const {
  const CiPlayerRoleGrowth* current = GetConfigItem();
  // CanUpgrade(1) makes the answer false at the highest grade whatever k is.
  if (current == nullptr || !CanUpgrade(1) || !CanUpgrade(k)) return false;
  return impl_->rows[impl_->grade + k]->Skin != current->Skin;
}
