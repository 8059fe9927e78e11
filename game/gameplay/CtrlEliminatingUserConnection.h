#pragma once
// Takes a played connection off the board, one piece per interval: each
// piece flies to the role that collects it, flies to the enemy and hits it,
// frees the piece its locker holds, or simply dies; it also hurts what
// stands around it. Reports twice, exactly once each: finished (the last
// piece was handled, n intervals after the start) and collected (every
// flight has landed).
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "combat/AttackIndicationRet.h"
#include "engine/Node.h"

class Entity;
class EliminatingImpact;

class CtrlEliminatingUserConnection : public engine::Node {
 public:
  using Callback = std::function<void(void* sender, void* data)>;
  // The flash where a skill piece is eliminated (armature, movement).
  static constexpr const char* kSkillGoArmature = "eliminatable_go_skill";
  static constexpr const char* kSkillGoMovement = "Show";

  static CtrlEliminatingUserConnection* create();
  bool init() override;
  ~CtrlEliminatingUserConnection() override;

  // With the prediction of the connection being drawn.
  void Eliminate(const std::vector<Entity*>& pieces);
  void Eliminate(const std::vector<Entity*>& pieces, const AttackIndicationRet& record);
  int GetNumOfEntitiesEliminated() const;
  void SetSerialEliminationInterval(float seconds);
  float GetSerialEliminationInterval() const;

  EliminatingImpact& GetImpact();
  int GetLockerCount() const;
  int GetOutstanding() const;
  // The damage each piece flying to the enemy will deal (fixed when the
  // connection is handed over).
  const std::map<Entity*, int>& GetShares() const;

  Callback finishedCallback;
  Callback collectedCallback;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
