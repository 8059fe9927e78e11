#pragma once
// Pools of layout effects by layout path; a node is free when it has no
// parent. Each list is capped: past the cap a launch gets a node that is
// not kept, so a storm of effects never grows the pool for good.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Ref.h"
#include "entity/NodeTimeline.h"

class NodePool2 {
 public:
  using Creator = std::function<NodeTimeline*(const std::string& path)>;
  static constexpr size_t kMaxPerPath = 16;

  void SetCreator(Creator creator) { creator_ = std::move(creator); }
  NodeTimeline* GetNode(const std::string& path);
  size_t GetSize(const std::string& path) const;
  void Clear() { lists_.clear(); }

 private:
  Creator creator_;
  std::unordered_map<std::string, std::vector<engine::RefPtr<NodeTimeline>>> lists_;
};
