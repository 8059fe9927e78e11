/*
 * Keeps the connected pieces in joining order and plays on them a clip chosen by their number.
 * Push and Pop change the list and then let SetAnimation compare the new stage with the current
 * one, so the earlier pieces restart their clip only when the stage changes. Clear sends all of
 * them back to idle.
 */
#include "gameplay/CtrlUserConnectAnim.h"

#include "data/PieceRules.h"
#include "entity/ComActionTimeline.h"
#include "entity/ComAdditionalData.h"
#include "entity/ComArmature.h"
#include "entity/Entity.h"

namespace {
constexpr int kBombLift = 10;  // dragged bombs draw above their neighbours

bool IsBomb(Entity* e) {
  auto* data = e->FindComponent<ComAdditionalData>();
  return data != nullptr && PieceRules::IsTrue(data->GetText(PieceRules::kIsBomb));
}
void PlayOn(Entity* e, const std::string& clip) {
  if (auto* armature = e->FindComponent<ComArmature>()) armature->Play(clip, ComArmature::kLoopDefault, true);
}
}  // namespace

struct CtrlUserConnectAnim::Impl {
  // Plain pointers that hold no reference: a piece must stay alive until Pop or Clear has dropped
  // it.
  std::vector<Entity*> entities;
  std::string clip;

  // Changes every piece's clip when the stage changes; the last piece plays
  // it anyway when asked (it has just joined).
  void SetAnimation(bool playOnLast) {
    std::string next = ClipFor(entities.size());
    if (next != clip) {
      clip = next;
      if (!clip.empty()) {
        // Stops before the last piece, which is handled separately. When a sixth piece joins, the
        // first five switch to ActivateKeep2 here and the sixth gets it from the final line.
        for (size_t i = 0; i + 1 < entities.size(); ++i) {
          if (entities[i]->GetConfigId() != "Locker") PlayOn(entities[i], clip);
        }
        if (!playOnLast && !entities.empty()) PlayOn(entities.back(), clip);
      }
    }
    if (playOnLast && !entities.empty() && !clip.empty()) PlayOn(entities.back(), clip);
  }
};

CtrlUserConnectAnim::CtrlUserConnectAnim() : impl_(std::make_unique<Impl>()) {}
CtrlUserConnectAnim::~CtrlUserConnectAnim() = default;

// The stages change at 6 and 10 pieces: 5 gives ActivateKeep, 6 to 9 give ActivateKeep2, and 10 or
// more give ActivateKeep3.
std::string CtrlUserConnectAnim::ClipFor(size_t n) {
  if (n == 0) return {};
  if (n <= 5) return "ActivateKeep";
  if (n <= 9) return "ActivateKeep2";
  return "ActivateKeep3";
}

void CtrlUserConnectAnim::Push(Entity* entity) {
  if (entity == nullptr) return;
  if (IsBomb(entity)) entity->setLocalZOrder(entity->getLocalZOrder() + kBombLift);
  impl_->entities.push_back(entity);
  impl_->SetAnimation(true);
}

void CtrlUserConnectAnim::Pop() {
  if (impl_->entities.empty()) return;
  Entity* last = impl_->entities.back();
  impl_->entities.pop_back();
  // Takes off exactly what Push added, so the piece keeps any other change made to its order
  // meanwhile.
  if (IsBomb(last)) last->setLocalZOrder(last->getLocalZOrder() - kBombLift);
  if (auto* armature = last->FindComponent<ComArmature>()) {
    armature->Play("Deactivate", ComArmature::kLoopOnce, true);
    armature->AddAnimation("Idle", ComArmature::kLoopOnce);
  }
  // The new last piece is already playing the current clip, so it needs a new one only if the
  // stage dropped, as from 6 pieces to 5.
  impl_->SetAnimation(false);
}

void CtrlUserConnectAnim::Clear() {
  for (Entity* e : impl_->entities) {
    if (IsBomb(e)) e->setLocalZOrder(e->getLocalZOrder() - kBombLift);
    if (auto* armature = e->FindComponent<ComArmature>()) {
      armature->Play("Deactivate", ComArmature::kLoopOnce, true);
      armature->AddAnimation("Idle", ComArmature::kLoopForever);
    }
    if (auto* timeline = e->FindComponent<ComActionTimeline>()) timeline->Play("Idle", true);
  }
  impl_->entities.clear();
  // With the clip forgotten, the next connection starts from no stage.
  impl_->clip.clear();
}

const std::string& CtrlUserConnectAnim::GetCurrentClip() const { return impl_->clip; }
const std::vector<Entity*>& CtrlUserConnectAnim::GetEntities() const { return impl_->entities; }
