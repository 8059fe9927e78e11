/*
 * Fills the form slots of the role-detail window with sprites and shows, for each slot, either the
 * full figure or the sketch. Init collects the slots, Layout puts the sprites in them under fixed
 * names, and Refresh or RefreshChange finds them again by those names. Layout sets no visibility
 * itself, so a refresh has to follow it. The current form is looked up from the growth row's skin
 * at each refresh, so a new grade needs no new Layout.
 */
#include "growth/UiRoleFormOverview.h"

#include <algorithm>
#include <cstdio>

#include "entity/ComGrade.h"
#include "data/CiPlayerRoleGrowth.h"
#include "engine/Sprite.h"
#include "entity/Entity.h"
#include "entity/SpriteFactory.h"
#include "growth/GrowthUiHelper.h"

UiRoleFormOverview::UiRoleFormOverview() : skinMap_{{"Lv1", 1}, {"Lv2", 2}, {"Lv3", 3}} {}

bool UiRoleFormOverview::Init(engine::Node* detailRoot) {
  // Cleared before the lookup, so after a failed Init the other methods find no slots and do
  // nothing.
  slots_.clear();
  engine::Node* forms = GrowthUiHelper::Find(detailRoot, "RoleForms");
  if (forms == nullptr) return false;
  // Sorts a copy, which leaves the child order of the node itself, and so its drawing order,
  // alone.
  std::vector<engine::Node*> children(forms->getChildren().begin(), forms->getChildren().end());
  std::stable_sort(children.begin(), children.end(),
                   [](engine::Node* a, engine::Node* b) { return a->getPositionX() < b->getPositionX(); });
  // The leftmost child is slot 0, which stays empty.
  for (engine::Node* child : children) slots_.emplace_back(child);
  return true;
}

void UiRoleFormOverview::Layout() {
  if (role_ == nullptr) return;
  const int forms = static_cast<int>(skinMap_.size());
  // Bounded by both the known skins and the slots found: three skins and three children fill only
  // slots 1 and 2.
  for (int i = 1; i <= forms && i < static_cast<int>(slots_.size()); ++i) {
    engine::Node* slot = slots_[i].get();
    // Without this a second Layout would stack new sprites on the old ones, and the lookup by name
    // could hit a stale one.
    slot->removeAllChildren();
    char name[128];
    std::snprintf(name, sizeof name, "%s_lv%d", role_->GetConfigId().c_str(), i);
    if (engine::Sprite* normal = SpriteFactory::CreateFromCsb(name)) {
      normal->setName("Normal");
      slot->addChild(normal);
    }
    // Form 1 gets no sketch.
    if (i < 2) continue;
    std::snprintf(name, sizeof name, "%s_lv%d_sketch", role_->GetConfigId().c_str(), i);
    if (engine::Sprite* sketch = SpriteFactory::CreateFromCsb(name)) {
      sketch->setName("Sketch");
      slot->addChild(sketch);
    }
  }
}

int UiRoleFormOverview::GetCurrentForm() const {
  if (role_ == nullptr) return 0;
  auto* grade = role_->FindComponent<ComGrade>();
  const CiPlayerRoleGrowth* row = grade ? grade->GetConfigItem() : nullptr;
  if (row == nullptr) return 0;
  // A skin missing from the map gives 0, which counts no slot as reached.
  auto it = skinMap_.find(row->Skin);
  return it == skinMap_.end() ? 0 : it->second;
}

void UiRoleFormOverview::Refresh() { Apply(false); }
void UiRoleFormOverview::RefreshChange() { Apply(true); }

void UiRoleFormOverview::Apply(bool animated) {
  const int form = GetCurrentForm();
  for (size_t i = 1; i < slots_.size(); ++i) {
    // Either lookup can give null, as slot 1 has no sketch and a failed sprite load adds no child,
    // so the helpers must accept null.
    engine::Node* normal = slots_[i]->getChildByName("Normal");
    engine::Node* sketch = slots_[i]->getChildByName("Sketch");
    // With form 2, slots 1 and 2 show the full figure and slot 3 its sketch.
    const bool reached = static_cast<int>(i) <= form;
    if (animated) {
      if (reached) {
        GrowthUiHelper::FadeIn(normal);
        GrowthUiHelper::FadeOut(sketch);
      } else {
        GrowthUiHelper::FadeOut(normal);
        GrowthUiHelper::FadeIn(sketch);
      }
    } else {
      GrowthUiHelper::ShowAt(normal, reached, reached ? 255 : 0);
      GrowthUiHelper::ShowAt(sketch, !reached, reached ? 0 : 255);
    }
  }
}
