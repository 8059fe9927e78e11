/*
 * Attaches looping timelines to the map nodes whose properties ask for them, and keeps those nodes
 * both in a list of parents and in the culling helper. Init builds the two lists; after that
 * CullInvisibility is called as the map scrolls, while onExit and onEnter take the listed nodes
 * out and put them back. The list's references keep a node alive while it has no parent.
 */
#include "worldmap/CtrlWorldMapAnimations.h"

#include <algorithm>
#include <vector>

#include "data/NodeUserDataHelper.h"
#include "engine/CSLoader.h"
#include "engine/Timeline.h"

std::string CtrlWorldMapAnimations::CsbPath(const std::string& value) {
  return value.find(".csb") == std::string::npos ? value + ".csb" : value;
}

void CtrlWorldMapAnimations::Init(engine::Node* panel) {
  m_Parents.clear();
  m_Culling.Clear();
  if (panel == nullptr) return;
  // The nodes are collected first because the loop below adds children to the tree being walked.
  // Properties inside a newly loaded layout are therefore not looked at.
  std::vector<engine::Node*> nodes;
  panel->enumerateDescendants([&](engine::Node* n) {
    nodes.push_back(n);
    return false;
  });
  for (engine::Node* node : nodes) {
    const KeyValueGroup kvg = NodeUserDataHelper::GetKvg(node);
    if (kvg.Has("CsbFilePath")) {
      const std::string path = CsbPath(kvg.Get("CsbFilePath"));
      if (auto* timeline = engine::CSLoader::createTimeline(path)) {
        node->runAction(timeline);
        timeline->play("Show", true);
      }
      m_Parents.push_back({node, node->getParent()});
      m_Culling.Add(node, engine::Rect(-256, -256, 512, 512));
    }
    if (kvg.Has("CsbFilePathNew")) {
      const std::string path = CsbPath(kvg.Get("CsbFilePathNew"));
      engine::Node* child = engine::CSLoader::createNode(path);
      if (child == nullptr) continue;
      node->addChild(child);
      if (auto* timeline = engine::CSLoader::createTimeline(path)) {
        child->runAction(timeline);
        timeline->play("Show", true);
      }
      m_Parents.push_back({child, node});
      // The node's extent: its descendants' reach above and below it.
      const float own = node->convertToWorldSpace(engine::Vec2()).y;
      // Both start at 0, so the node's own origin is always inside. A reach from -100 to 300 gives
      // a rectangle that starts at -500 and is 1200 high.
      float lo = 0.f, hi = 0.f;
      node->enumerateDescendants([&](engine::Node* d) {
        engine::Node* p = d->getParent();
        const float y = p->convertToWorldSpace(d->getPosition()).y - own;
        lo = std::min(lo, y);
        hi = std::max(hi, y);
        return false;
      });
      m_Culling.Add(node, engine::Rect(-512, lo - 400.f, 1024, hi - lo + 800.f));
    }
  }
}

void CtrlWorldMapAnimations::onExit() {
  for (Entry& e : m_Parents) {
    // A node without a parent here is already out, so the parent recorded earlier must stay.
    if (e.node->getParent() != nullptr) {
      e.parent = e.node->getParent();
      e.node->removeFromParentAndCleanup(false);
    }
  }
}

void CtrlWorldMapAnimations::onEnter() {
  for (Entry& e : m_Parents) {
    if (e.node->getParent() == nullptr && e.parent) e.parent->addChild(e.node.get());
  }
}

void CtrlWorldMapAnimations::CullInvisibility() { m_Culling.Update(); }
