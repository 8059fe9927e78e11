/*
 * Builds the location layout just long enough to turn two of its nodes into world points.
 */
#include "outcome/GameDataPass.h"

#include "engine/CSLoader.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "entity/NodeFind.h"

bool GameDataPass::LoadFromLayout(const char* path) {
  engine::RefPtr<engine::Node> root(engine::CSLoader::createNode(path));
  if (!root) return false;
  engine::Node* evaluate = NodeFind::FindNodeByNameBfs(root.get(), kEvaluateNode);
  engine::Node* combo = NodeFind::FindNodeByNameBfs(root.get(), kComboNode);
  // Both nodes are checked before either point is written, so a failed load never leaves a
  // half-updated pair.
  if (evaluate == nullptr || combo == nullptr) return false;
  evaluationPoint = evaluate->getParent()->convertToWorldSpace(evaluate->getPosition());
  comboPoint = combo->getParent()->convertToWorldSpace(combo->getPosition());
  return true;
}
