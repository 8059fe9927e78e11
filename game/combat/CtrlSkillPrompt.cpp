/*
 * Keeps the connected pieces as a stack and recomputes the whole charge preview after each push or
 * pop. Show joins the stacked pieces with those standing in the cells the scope source returns,
 * ExpectedGains turns them into a gain per role, and comparing that with the roles shown last time
 * decides which prompts to hide.
 */
#include "combat/CtrlSkillPrompt.h"

#include <algorithm>
#include <string>
#include <utility>

#include "board/LyrStage.h"
#include "entity/ComSkillPrompt.h"
#include "entity/ComSkillable.h"
#include "common/InstanceGlobalAccess.h"
#include "engine/Ref.h"
#include "entity/ComCellAssociation.h"
#include "entity/ComCollecting.h"
#include "entity/Entity.h"
#include "entity/GameEntityFind.h"

struct CtrlSkillPrompt::Impl {
  ScopeSource scope;
  std::vector<engine::RefPtr<Entity>> pieces;
  std::vector<engine::RefPtr<Entity>> shown;
  // Reused by every push of the connection.
  std::vector<Entity*> counted;
  std::vector<engine::Vec2> cells;
  std::vector<Entity*> hit;
};

CtrlSkillPrompt::CtrlSkillPrompt() : impl_(std::make_unique<Impl>()) {}
CtrlSkillPrompt::~CtrlSkillPrompt() = default;

void CtrlSkillPrompt::SetScopeSource(ScopeSource source) { impl_->scope = std::move(source); }

// A null piece is not stored, so it must not be paired with a Pop, which would take off the piece
// before it.
void CtrlSkillPrompt::Push(Entity* piece) {
  if (piece == nullptr) return;
  impl_->pieces.emplace_back(piece);
  Show();
}

void CtrlSkillPrompt::Pop() {
  if (impl_->pieces.empty()) return;
  impl_->pieces.pop_back();
  Show();
}

// The shown list is kept, so HideAll or the next Show can still hide those prompts.
void CtrlSkillPrompt::Clear() { impl_->pieces.clear(); }

void CtrlSkillPrompt::HideAll() {
  for (auto& role : impl_->shown) {
    if (auto* prompt = role->FindComponent<ComSkillPrompt>()) prompt->Hide();
  }
  impl_->shown.clear();
}

// With three pieces of one id and one of another, a role collecting only the first id gains 3 and
// a role collecting both gains 4.
std::vector<std::pair<Entity*, int>> CtrlSkillPrompt::ExpectedGains(const std::vector<Entity*>& pieces) {
  std::vector<std::pair<Entity*, int>> out;
  LyrStage* stage = InstanceGlobalAccess<LyrStage>::GetInstance();
  if (stage == nullptr) return out;
  // Pieces per id: a connection holds a handful of ids, so a short list
  // does (each role's gain is a sum over them, in whatever order).
  std::vector<std::pair<const std::string*, int>> counts;
  for (Entity* p : pieces) {
    const std::string& id = p->GetConfigId();
    auto it = std::find_if(counts.begin(), counts.end(), [&id](const auto& c) { return *c.first == id; });
    if (it != counts.end()) ++it->second;
    else counts.emplace_back(&id, 1);
  }
  for (auto& [id, role] : stage->roles) {
    auto* collecting = role != nullptr ? role->FindComponent<ComCollecting>() : nullptr;
    if (collecting == nullptr) continue;
    int gain = 0;
    bool matched = false;
    for (auto& [piece, n] : counts) {
      if (!collecting->Collects(*piece)) continue;
      gain += n;
      matched = true;
    }
    if (matched) out.emplace_back(role, gain);
  }
  return out;
}

void CtrlSkillPrompt::Show() {
  // The connected pieces and what the connection's bombs will hit, each once.
  std::vector<Entity*>& pieces = impl_->counted;
  std::vector<engine::Vec2>& cells = impl_->cells;
  pieces.clear();
  cells.clear();
  for (auto& p : impl_->pieces) {
    pieces.push_back(p.get());
    if (auto* a = p->FindComponent<ComCellAssociation>()) cells.push_back(a->coord);
  }
  if (impl_->scope && !cells.empty()) {
    std::vector<Entity*>& hit = impl_->hit;
    hit.clear();
    GameEntityFind::FindEntitiesOnGround(impl_->scope(cells), hit);
    for (Entity* e : hit) {
      // The searched list grows here, so a bomb hit that is already connected, or is returned
      // twice, is not counted again.
      if (std::find(pieces.begin(), pieces.end(), e) == pieces.end()) pieces.push_back(e);
    }
  }
  auto gains = ExpectedGains(pieces);
  // Must run before the shown list is rebuilt. Roles that no longer gain are hidden, the others
  // are just updated below; after the last Pop the gains are empty and every shown prompt goes.
  for (auto& role : impl_->shown) {
    bool still = std::any_of(gains.begin(), gains.end(), [&role](const auto& g) { return g.first == role.get(); });
    if (!still) {
      if (auto* prompt = role->FindComponent<ComSkillPrompt>()) prompt->Hide();
    }
  }
  impl_->shown.clear();
  for (auto& [role, gain] : gains) {
    auto* prompt = role->FindComponent<ComSkillPrompt>();
    auto* skill = role->FindComponent<ComSkillable>();
    if (prompt == nullptr || skill == nullptr) continue;
    prompt->Show();
    prompt->SetProgress(skill->charge, skill->need);
    // The sum is not capped here: charge 9, gain 3 and need 10 are passed on as 12 of 10.
    prompt->SetProgressExpected(skill->charge + gain, skill->need);
    impl_->shown.emplace_back(role);
  }
}
