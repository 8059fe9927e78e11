#pragma once
// Every seam of the gameplay module in one place: what the connection, the
// elimination, the level scene and the headless runner call, filled by the
// modules above at start-up. Each slot does nothing while empty, so the
// connection works before (and without) the pieces built elsewhere. Each
// slot has one writer, named beside it; tests may replace single slots.
//
// Makers run when a level's touch layer is built.
#include <functional>
#include <memory>
#include <vector>

#include "common/SlotState.h"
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
  // Whether Transform(piece) may replace pieces on the board (what the
  // connection has worked out about the board is stale then).
  virtual bool MayTransform(Entity*) const { return true; }
  virtual void Transform(Entity*) {}
  virtual void Restore(Entity*) {}
  virtual void RestoreAll() {}
  virtual void Clear() {}
};

// The roles' skill charge preview while a connection grows.
class SkillPromptPreview {
 public:
  using ScopeSource = std::function<std::vector<engine::Vec2>(const std::vector<engine::Vec2>&)>;
  virtual ~SkillPromptPreview() = default;
  // Where the preview asks for the cells the connection's bombs will hit;
  // unset: the round.
  virtual void SetScopeSource(ScopeSource) {}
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
};

struct GameplaySlots {
  static GameplaySlots& Get();
  // The connection's pieces, the round and the collector back to
  // do-nothing (tests); the scene makers and the runner's checks stay.
  void Reset();

  // Written by InstallGameplay (the level scene installs its own pieces).
  std::function<std::unique_ptr<BombAttachmentMover>()> makeBombMover;
  std::function<std::unique_ptr<ExplosionScopeDisplay>()> makeScopeDisplay;
  std::function<std::unique_ptr<PieceTransformer>()> makeTransformer;
  std::function<std::unique_ptr<SkillPromptPreview>()> makeSkillPrompt;
  std::function<std::unique_ptr<ConnectionHint>()> makeHint;
  // Written by InstallOutcome.
  std::function<std::unique_ptr<ComboDisplay>()> makeCombo;
  // The connection line entity; null: the "UserConnectionLine" animation.
  // No module writes it; tests put a simple line in.
  std::function<Entity*()> lineMaker;
  // The running round. Not owned; null: a link that does nothing. Written
  // only by CtrlGameplay (set in init, cleared in its destructor).
  RoundLink* round = nullptr;
  // The level's targets count an eliminated or exploded entity. Written by
  // InstallOutcome (the tracker).
  std::function<void(Entity*)> collect;

  // The level scene's interface (z 4); null: a node named "UiGame".
  // Written by InstallHud.
  std::function<engine::Node*()> makeUi;
  // The in-level guide (z 2), made after the round has started; it may
  // return null (no guide for this level). Written by InstallGuide.
  std::function<engine::Node*()> makeGuide;

  // The headless runner's own (written by the runner and the tests):
  // whether a level that has ended is done with its end (until set, a run
  // is over as soon as its level ends); called each time a round comes back
  // to waiting for input; asked each frame the board waits, true when it
  // took care of the input itself (a lesson being followed, GuideBot).
  std::function<bool()> levelClosed;
  std::function<void()> inputOpened;
  std::function<bool()> inputDriver;

  RoundLink& Round();
  void Collect(Entity* entity) const {
    if (collect) collect(entity);
  }

  template <class T>
  static std::unique_ptr<T> Make(const std::function<std::unique_ptr<T>()>& maker) {
    std::unique_ptr<T> made = maker ? maker() : nullptr;
    return made ? std::move(made) : std::make_unique<T>();
  }

  static SlotList List();
};
