#pragma once
// A list of retained nodes with a creator for new ones. A node is free when
// it has no parent and, for entities, is not marked in use (see Entity).
#include <functional>
#include <vector>

#include "engine/Node.h"

class NodePool {
 public:
  // Writes the new node (or null) into the second argument.
  using Creator = std::function<void(NodePool*, engine::Node**)>;

  NodePool() = default;
  explicit NodePool(Creator creator) : creator_(std::move(creator)) {}
  ~NodePool();
  NodePool(const NodePool&) = delete;
  NodePool& operator=(const NodePool&) = delete;

  void SetCreator(Creator creator) { creator_ = std::move(creator); }
  // The first free node in pool order, else a new one from the creator
  // (appended and retained); null when the creator makes none. The node
  // returned is marked in use. Without a creator: std::bad_function_call.
  engine::Node* GetNode();
  // Gives a node back explicitly (it may still have a parent: it becomes
  // free once it has left it).
  void Release(engine::Node* node);
  static bool IsFree(const engine::Node* node);

  const std::vector<engine::Node*>& GetNodes() const { return nodes_; }
  void Clear();

 private:
  Creator creator_;
  std::vector<engine::Node*> nodes_;  // retained
  // The nodes before busy_ were in use when the pool last looked; while no
  // node has lost its parent and no entity has been released since
  // (freedAt_), they still are, so the search for the first free node
  // starts at busy_ and a run of takes stays linear.
  size_t busy_ = 0;
  uint64_t freedAt_ = ~0ull;
};
