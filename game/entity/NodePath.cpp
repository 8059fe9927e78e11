/*
 * Builds a node's path by walking up its parents and prepending each name.
 */
#include "entity/NodePath.h"

#include "engine/Node.h"

std::string NodePath::GetPath(const engine::Node* node) {
  std::string path;
  for (const engine::Node* n = node; n != nullptr; n = n->getParent()) path = "/" + n->getName() + path;
  // Drops the leading slash; a null node gives an empty path.
  return path.empty() ? path : path.substr(1);
}
