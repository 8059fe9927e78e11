/*
 * Checks the node-tree helpers (breadth-first name search, traversal and level listing) against
 * one small fixed tree. Each test builds its own Tree and compares node pointers rather than
 * names, because three nodes share the name hit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "entity/NodeFind.h"
#include "entity/NodeLevel.h"
#include "entity/NodeTraversal.h"

namespace {
// root
//  +- a
//  |   +- hit (depth 2, first in order)
//  +- b
//  |   +- hit (depth 2, second in order)
//  +- c
//      +- d
//          +- hit (depth 3)
struct Tree {
  Tree() {
    root = engine::create<engine::Node>();
    // The tree takes its own reference on the root and gives it back in the destructor. The other
    // nodes hang on through addChild, so no pointer may be used once the Tree is gone.
    root->retain();
    root->setName("root");
    a = Add(root, "a");
    b = Add(root, "b");
    c = Add(root, "c");
    first = Add(a, "hit");
    second = Add(b, "hit");
    d = Add(c, "d");
    deep = Add(d, "hit");
  }
  ~Tree() {
    root->release();
    engine::AutoreleasePool::getInstance()->clear();
  }
  static engine::Node* Add(engine::Node* parent, const std::string& name) {
    engine::Node* n = engine::create<engine::Node>();
    n->setName(name);
    parent->addChild(n);
    return n;
  }
  engine::Node *root, *a, *b, *c, *d, *first, *second, *deep;
};
}  // namespace

TEST(NodeHelpers, BreadthFirstFindTakesTheShallowestThenFirstInChildOrder) {
  Tree t;
  EXPECT_EQ(NodeFind::FindNodeByNameBfs(t.root, "hit"), t.first);
  EXPECT_EQ(NodeFind::FindNodeByNameBfs(t.root, "root"), t.root);
  EXPECT_EQ(NodeFind::FindNodeByNameBfs(t.c, "hit"), t.deep);
  EXPECT_EQ(NodeFind::FindNodeByNameBfs(t.root, "none"), nullptr);
  EXPECT_EQ(NodeFind::FindNodeByNameBfs(nullptr, "hit"), nullptr);
}

TEST(NodeHelpers, TraversalVisitsLastChildFirstAndStopsOnFalse) {
  Tree t;
  std::vector<engine::Node*> order;
  NodeTraversal::TraverseAll(t.root, [&](engine::Node* n) { order.push_back(n); });
  // Parent before children, children from last to first: c with its whole branch comes before b,
  // and a with first comes last.
  EXPECT_EQ(order, (std::vector<engine::Node*>{t.root, t.c, t.d, t.deep, t.b, t.second, t.a, t.first}));
  order.clear();
  NodeTraversal::Traverse(t.root, [&](engine::Node* n) {
    order.push_back(n);
    // False at d ends the whole walk, not just its branch: neither deep below d nor b and a are
    // visited.
    return n != t.d;
  });
  EXPECT_EQ(order, (std::vector<engine::Node*>{t.root, t.c, t.d}));
}

TEST(NodeHelpers, LevelsHoldEachDepthInOrder) {
  Tree t;
  // The list starts with a stale level to show that GetLevel replaces old content: 4 levels come
  // back, not 5.
  std::vector<std::vector<engine::Node*>> levels{{t.a}};
  NodeLevel::GetLevel(t.root, levels);
  ASSERT_EQ(levels.size(), 4u);
  EXPECT_EQ(levels[0], (std::vector<engine::Node*>{t.root}));
  EXPECT_EQ(levels[1], (std::vector<engine::Node*>{t.a, t.b, t.c}));
  EXPECT_EQ(levels[2], (std::vector<engine::Node*>{t.first, t.second, t.d}));
  EXPECT_EQ(levels[3], (std::vector<engine::Node*>{t.deep}));
  NodeLevel::GetLevel(nullptr, levels);
  EXPECT_TRUE(levels.empty());
}
