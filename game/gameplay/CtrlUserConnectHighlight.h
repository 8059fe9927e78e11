#pragma once
// Dims the pieces the current connection cannot take, so the playable ones
// stand out; lifting the finger brings them back.
#include <set>
#include <string>
#include <vector>

#include "common/Singleton.h"

class Entity;

class CtrlUserConnectHighlight {
 public:
  static CtrlUserConnectHighlight* GetInstance() { return Singleton<CtrlUserConnectHighlight>::GetInstance(); }
  static constexpr int kFadeTag = 0x4C17;
  static constexpr unsigned char kDimmedOpacity = 127;

  void Push(Entity* entity);
  // Dims every board piece of the five colours that is not in `ids`.
  void Fadeout(const std::set<std::string>& ids);
  // Brings every dimmed piece back and forgets the connection (dimmed
  // pieces are retained until then).
  void Restore();

  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool IsEnabled() const { return enabled_; }
  const std::vector<Entity*>& GetDimmed() const { return dimmed_; }

 private:
  std::vector<Entity*> pushed_;
  std::vector<Entity*> dimmed_;
  bool enabled_ = true;
};
