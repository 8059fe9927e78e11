#pragma once
// The lines drawn between connected pieces. Lines are pooled (a line is free
// once it has no parent) and keyed by their end points; they stay hidden
// until the connection has three pieces and thicken as it grows.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Types.h"

namespace engine {
class Node;
}
class Entity;

class UserConnectionLineManager {
 public:
  using LineMaker = std::function<Entity*()>;
  using ColorSource = std::function<std::string()>;
  static constexpr size_t kInitialPoolSize = 15;

  // Lines come from the maker (the "UserConnectionLine" animation entity
  // unless a caller gives another), each when it is first needed; the first
  // 15 start empty as pooled ones do.
  explicit UserConnectionLineManager(LineMaker maker = nullptr);
  ~UserConnectionLineManager();
  UserConnectionLineManager(const UserConnectionLineManager&) = delete;
  UserConnectionLineManager& operator=(const UserConnectionLineManager&) = delete;

  // Where lines are drawn; by default the elimination layer's ground container.
  void SetContainer(engine::Node* container);
  // The connection colour the lines take ("Red", ...).
  void SetColorSource(ColorSource source);

  void InsertEdge(const engine::Vec2& from, const engine::Vec2& to);
  void DelEdge(const engine::Vec2& from, const engine::Vec2& to);
  void ClearEdges();

  size_t GetEdgeCount() const;
  Entity* GetLine(const engine::Vec2& from, const engine::Vec2& to) const;
  size_t GetPoolSize() const;

  static std::string MakeKey(const engine::Vec2& from, const engine::Vec2& to);
  struct Placement {
    engine::Vec2 position;
    float rotation = 0.f;  // degrees, clockwise
    float scaleX = 1.f;
  };
  // A line of its own width `width` laid from a to b.
  static Placement LayBetween(const engine::Vec2& a, const engine::Vec2& b, float width);
  // The clip suffix for n edges, empty when the lines hide.
  static std::string LookSuffix(size_t edges);
  // The colour of the first connected piece (or the piece its locker holds)
  // whose id names one; empty when none does.
  static std::string GetColor(const std::vector<engine::Vec2>& connectedCells);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
