#pragma once
// The seams between the connection/elimination code and the pieces of the
// round built elsewhere: bomb attachments, explosion scopes, transformations,
// skill prompts, the combo display, the hint, the tracker and the round
// controller itself. Each interface does nothing by default, so the
// connection works before (and without) them; the owner of a piece plugs in
// a maker (or the round link) at start-up. Makers run when a level's touch
// layer is built.
#include <functional>
#include <memory>
#include <vector>

#include "engine/Types.h"

namespace engine {
class Node;
}
class Entity;

// Carries what is attached to a dragged bomb along the connection.
class BombAttachmentMover {
 public:
  virtual ~BombAttachmentMover() = default;
  virtual void Push(Entity*) {}
  virtual void Pop() {}
  virtual void Restore() {}
  virtual void Clear() {}
};

// Shows the cells an explosion would reach.
class ExplosionScopeDisplay {
 public:
  virtual ~ExplosionScopeDisplay() = default;
  virtual void SetScope(const std::vector<engine::Vec2>&) {}
  virtual void Show() {}
  virtual void Hide() {}
};

// Turns pieces into others while they are connected.
class PieceTransformer {
 public:
  virtual ~PieceTransformer() = default;
  virtual void Transform(Entity*) {}
  virtual void Restore(Entity*) {}
  virtual void RestoreAll() {}
  virtual void Clear() {}
};

// The roles' skill charge preview while a connection grows.
class SkillPromptPreview {
 public:
  virtual ~SkillPromptPreview() = default;
  virtual void Push(Entity*) {}
  virtual void Pop() {}
  virtual void Clear() {}
  // Hides every role's prompt.
  virtual void HideAll() {}
};

// The count of connected pieces shown beside the board.
class ComboDisplay {
 public:
  virtual ~ComboDisplay() = default;
  virtual void Init() {}
  virtual void Show(int) {}
};

// The idle hint on the board.
class ConnectionHint {
 public:
  virtual ~ConnectionHint() = default;
  virtual void Start() {}
  virtual void Stop() {}
};

// What the running round offers the connection and the elimination.
class RoundLink {
 public:
  virtual ~RoundLink() = default;
  // A played connection, its pieces first to last.
  virtual void Eliminate(const std::vector<Entity*>&) {}
  // The cells the explosion of the piece in `cell` would reach.
  virtual std::vector<engine::Vec2> ComputeScope(const engine::Vec2&) { return {}; }
  // The cells the connection's bombs will hit.
  virtual std::vector<engine::Vec2> ComputeConnectionScope(const std::vector<engine::Vec2>&) { return {}; }
  // The node flights cross the screen in; null: the running scene.
  virtual engine::Node* GetSkyNode() { return nullptr; }
  // Darkens the board while pieces fly.
  virtual void ShowMask() {}
  // The level's targets count an eliminated entity.
  virtual void Collect(Entity*) {}
};

struct GameplayStubs {
  static GameplayStubs& Get();
  // Everything back to do-nothing (tests).
  void Reset();

  std::function<std::unique_ptr<BombAttachmentMover>()> makeBombMover;
  std::function<std::unique_ptr<ExplosionScopeDisplay>()> makeScopeDisplay;
  std::function<std::unique_ptr<PieceTransformer>()> makeTransformer;
  std::function<std::unique_ptr<SkillPromptPreview>()> makeSkillPrompt;
  std::function<std::unique_ptr<ComboDisplay>()> makeCombo;
  std::function<std::unique_ptr<ConnectionHint>()> makeHint;
  // The connection line entity; null: the "UserConnectionLine" animation.
  std::function<Entity*()> lineMaker;
  // Not owned; null: a link that does nothing.
  RoundLink* round = nullptr;

  RoundLink& Round();

  template <class T>
  static std::unique_ptr<T> Make(const std::function<std::unique_ptr<T>()>& maker) {
    std::unique_ptr<T> made = maker ? maker() : nullptr;
    return made ? std::move(made) : std::make_unique<T>();
  }
};
