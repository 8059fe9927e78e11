#pragma once
// The rising connection sound: "Connect" followed by the count of connected
// pieces ("Connect3"), played on every join and take-back.
#include <cstddef>
#include <vector>

class Entity;

class CtrlConnectSound {
 public:
  void Push(Entity* entity);
  void Pop();
  void Clear();
  size_t GetCount() const { return entities_.size(); }

 private:
  std::vector<Entity*> entities_;
};
