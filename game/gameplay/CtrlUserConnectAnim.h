#pragma once
// The activation animation of the connected pieces: it grows with the
// connection (three stages) and every piece plays the same stage.
#include <memory>
#include <string>
#include <vector>

class Entity;

class CtrlUserConnectAnim {
 public:
  CtrlUserConnectAnim();
  ~CtrlUserConnectAnim();

  void Push(Entity* entity);
  void Pop();
  void Clear();

  // The stage clip for n connected pieces ("" for none).
  static std::string ClipFor(size_t n);
  const std::string& GetCurrentClip() const;
  const std::vector<Entity*>& GetEntities() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
