#pragma once
// The roles' skill charge preview while the player drags: every role that
// would collect some of the connected pieces, or of the pieces the
// connection's bombs will hit, shows its prompt with the charge it has and
// the charge it would have after the move.
#include <functional>
#include <memory>
#include <vector>

#include "engine/Types.h"

class Entity;

class CtrlSkillPrompt {
 public:
  // The cells the bombs of a connection (its cells, first to last) will hit.
  using ScopeSource = std::function<std::vector<engine::Vec2>(const std::vector<engine::Vec2>&)>;

  CtrlSkillPrompt();
  ~CtrlSkillPrompt();
  // Without a source only the connected pieces count.
  void SetScopeSource(ScopeSource source);

  void Push(Entity* piece);
  void Pop();
  // Forgets the connected pieces; the prompts shown stay up.
  void Clear();
  // Hides the prompts this preview showed.
  void HideAll();

  // The charge each role of the stage would gain from these pieces (roles
  // that gain nothing are left out).
  static std::vector<std::pair<Entity*, int>> ExpectedGains(const std::vector<Entity*>& pieces);

 private:
  void Show();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
