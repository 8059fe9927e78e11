#pragma once
// The player's finger on the board: the first touched piece starts a
// connection, each neighbouring piece the finger enters joins it when the
// connection rule allows, and going back onto the previous piece takes the
// last one out. While the finger is down the connection is previewed; when
// it lifts the connection is played (handed to the round) or, when too
// short, cancelled with every preview undone. A cancelled touch cancels too.
#include <memory>
#include <vector>

#include "engine/Node.h"
#include "engine/Types.h"

namespace engine {
class EventListenerTouchOneByOne;
}
class AttackIndication;
class AttackResistancePrompt;
class CtrlConnectImpact;
class CtrlConnectSound;
class CtrlUserConnectAnim;
class Entity;
class PlayerRoleCollectingExpression;
class UserConnectionLineManager;

class GameTouchUserConnection : public engine::Node {
 public:
  static GameTouchUserConnection* create();
  bool init() override;
  ~GameTouchUserConnection() override;

  void SetTouchEnabled(bool enabled);
  const std::vector<engine::Vec2>& GetConnectedCoords() const;
  engine::EventListenerTouchOneByOne* GetEventListenerTouch() const;
  bool IsConnecting() const;
  int GetComboCount() const;

  // The previews, for the round and for tests.
  UserConnectionLineManager& GetLineManager();
  CtrlUserConnectAnim& GetConnectAnim();
  CtrlConnectSound& GetConnectSound();
  CtrlConnectImpact& GetConnectImpact();
  AttackIndication& GetAttackIndication();
  AttackResistancePrompt& GetResistancePrompt();
  PlayerRoleCollectingExpression& GetCollectingExpression();

  struct Impl;

 private:
  Impl* impl_ = nullptr;  // a child node
};
