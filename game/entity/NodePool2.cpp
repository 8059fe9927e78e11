/*
 * Keeps a list of effects for each layout path and hands out the first without a parent, else a
 * new one, stored only while the list is below its cap.
 */
#include "entity/NodePool2.h"

#include "entity/NodeTimeline.h"

NodeTimeline* NodePool2::GetNode(const std::string& path) {
  auto& list = lists_[path];
  for (auto& node : list) {
    if (node->getParent() == nullptr) return node.get();
  }
  if (!creator_) return nullptr;
  NodeTimeline* made = creator_(path);
  if (made == nullptr) return nullptr;
  if (list.size() < kMaxPerPath) list.emplace_back(made);
  return made;
}

size_t NodePool2::GetSize(const std::string& path) const {
  auto it = lists_.find(path);
  return it == lists_.end() ? 0 : it->second.size();
}
