/*
 * Exercises the node tree through the public Node and Scene calls: child order, enter and exit,
 * name search, transforms, cascading colour, and nodes that leave the tree while it is being
 * walked. Trees are built from autoreleased nodes, so a node needs a parent or a retain before the
 * frame that drains the pool. Tests that depend on time or drawing start a scene with runScene()
 * and then step it with frames(). Small Node subclasses override one hook each and write what
 * happened into a string, a log or the tree itself, which the test then compares.
 */
#include <cmath>

#include "EngineFixture.h"

using namespace engine;

namespace {

// Logs before calling the base method, and it is the base method that goes on to the children. A
// parent's line therefore comes before its child's, on exit as well as on enter. A null log
// records nothing, and the log must outlive the node's last enter or exit.
struct Recorder : Node {
  std::vector<std::string>* log = nullptr;
  void onEnter() override {
    if (log) log->push_back(getName() + ".enter");
    Node::onEnter();
  }
  void onExit() override {
    if (log) log->push_back(getName() + ".exit");
    Node::onExit();
  }
};

// Joins the names in the stored child order, so one string comparison checks both the order and
// the number of children.
std::string childNames(const Node* n) {
  std::string s;
  for (Node* c : n->getChildren()) s += c->getName();
  return s;
}

// The node comes back autoreleased, so the caller must add it to a parent or retain it before the
// pool drains.
Node* named(const std::string& name) {
  Node* n = create<Node>();
  n->setName(name);
  return n;
}

}  // namespace

using NodeTest = EngineTest;

TEST_F(NodeTest, ChildrenAreOrderedByZThenArrival) {
  struct Case {
    std::vector<std::pair<std::string, int>> adds;
    std::string order;
  };
  // In the last case b and d share z -2 and a and c share z 5. The lower pair comes first and each
  // pair keeps its arrival order, which gives "bdac".
  const Case cases[] = {
      {{{"a", 0}, {"b", 0}, {"c", 0}}, "abc"},
      {{{"a", 1}, {"b", 0}, {"c", -1}}, "cba"},
      {{{"a", 0}, {"b", 1}, {"c", 0}, {"d", 1}}, "acbd"},
      {{{"a", 5}, {"b", -2}, {"c", 5}, {"d", -2}}, "bdac"},
  };
  for (const auto& c : cases) {
    Node* parent = create<Node>();
    for (auto& [name, z] : c.adds) parent->addChild(named(name), z);
    EXPECT_EQ(childNames(parent), c.order);
  }
}

TEST_F(NodeTest, ChangingZMovesTheChildAfterItsNewEquals) {
  Node* parent = create<Node>();
  Node* a = named("a");
  parent->addChild(a);
  parent->addChild(named("b"));
  parent->addChild(named("c"), 1);
  // The order was a, b, c with c already at z 1. Node a joins that z as the newest arrival, so it
  // lands behind c and gives "bca", although it was added to the parent first.
  a->setLocalZOrder(1);
  EXPECT_EQ(childNames(parent), "bca");
  EXPECT_EQ(a->getLocalZOrder(), 1);
}

TEST_F(NodeTest, DrawOrderFollowsZAndTheNegativeChildrenComeFirst) {
  struct Box : Node {
    // Puts the node's name in the texture field, so the draw list can be read back as a list of
    // names.
    void draw(DrawList& list, const AffineTransform&, const DrawState&) override {
      QuadCommand q;
      q.texture = getName();
      list.addQuad(q);
    }
  };
  Scene* scene = runScene();
  auto add = [](Node* parent, const char* name, int z) {
    Box* b = create<Box>();
    b->setName(name);
    parent->addChild(b, z);
    return b;
  };
  Box* root = add(scene, "root", 0);
  add(root, "front", 1);
  add(root, "back", -1);
  add(scene, "top", 2);
  // An invisible node must add no quad, so "hidden" is missing from the expected string even
  // though it has the highest z.
  add(scene, "hidden", 3)->setVisible(false);
  frames(1);
  std::string order;
  for (auto* q : director()->getDrawList().all<QuadCommand>()) order += q->texture + " ";
  // A node draws its children with negative z, then itself, then the rest: back (-1), root, front
  // (1). The whole subtree of root is finished before its sibling top (2) starts.
  EXPECT_EQ(order, "back root front top ");
}

TEST_F(NodeTest, EnterAndExitFollowTheRunningScene) {
  std::vector<std::string> log;
  Recorder* parent = create<Recorder>();
  parent->setName("p");
  parent->log = &log;
  Recorder* child = create<Recorder>();
  child->setName("c");
  child->log = &log;
  parent->addChild(child);
  // The parent is not in a running scene yet, so adding a child to it enters nothing.
  EXPECT_TRUE(log.empty());
  Scene* scene = runScene();
  // Entering happens inside addChild and reaches the grandchild as well; no frame has to pass.
  scene->addChild(parent);
  EXPECT_TRUE(child->isRunning());
  parent->removeFromParent();
  EXPECT_FALSE(child->isRunning());
  EXPECT_EQ(log, (std::vector<std::string>{"p.enter", "c.enter", "p.exit", "c.exit"}));
}

TEST_F(NodeTest, AddingAChildThatHasAParentIsRefused) {
  LogCapture capture;
  Node* a = create<Node>();
  Node* b = create<Node>();
  Node* c = create<Node>();
  a->addChild(c);
  b->addChild(c);
  EXPECT_EQ(c->getParent(), a);
  EXPECT_EQ(b->getChildrenCount(), 0u);
  // Node a has no parent here, so this is a different case from the one above: a node may not
  // become its own child. The count stays at 1, which is c.
  a->addChild(a);
  EXPECT_EQ(a->getChildrenCount(), 1u);
  EXPECT_TRUE(capture.contains("already has a parent"));
}

TEST_F(NodeTest, BreadthFirstSearchFindsTheShallowestMatch) {
  Node* root = create<Node>();
  Node* deep = named("x");
  Node* a = named("a");
  a->addChild(deep);
  root->addChild(a);
  Node* b = named("b");
  Node* shallow = named("x");
  b->addChild(shallow);
  root->addChild(b);
  root->addChild(named("x"));  // directly under the root: found first
  Node* found = root->findChildByNameBreadthFirst("x");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->getParent(), root);
  // Searching from b starts at its own children, so the match is the one below b and not the one
  // directly under the root.
  EXPECT_EQ(b->findChildByNameBreadthFirst("x"), shallow);
  EXPECT_EQ(root->findChildByNameBreadthFirst("missing"), nullptr);
  int seen = 0;
  // Three nodes named x lie below the root but only one is its direct child, so a count of 2 shows
  // that the walk enters subtrees. Returning true on the second visit ends it before the third.
  root->enumerateChildren("x", [&](Node*) { return ++seen == 2; });
  EXPECT_EQ(seen, 2);
  EXPECT_EQ(root->getChildByName("a"), a);
  EXPECT_EQ(root->getChildByName("x")->getParent(), root);
}

TEST_F(NodeTest, WorldAndNodeSpaceConversionsRoundTrip) {
  Node* parent = create<Node>();
  parent->setPosition(100, 200);
  parent->setScale(2.f);
  Node* child = create<Node>();
  child->setContentSize(Size(40, 20));
  child->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  child->setPosition(10, 10);
  child->setRotation(90);  // clockwise
  parent->addChild(child);

  // The child's anchor sits at parent (10, 10) = world (120, 220).
  EXPECT_TRUE(child->convertToWorldSpaceAR(Vec2()).fuzzyEquals(Vec2(120, 220), 1e-3f));
  // Local +x points down in the world after a clockwise quarter turn.
  Vec2 w = child->convertToWorldSpaceAR(Vec2(10, 0));
  // The offset (10, 0) turns clockwise into (0, -10), and the parent's scale of 2 makes it (0,
  // -20). From the anchor at (120, 220) that gives (120, 200).
  EXPECT_TRUE(w.fuzzyEquals(Vec2(120, 200), 1e-3f)) << w.x << "," << w.y;
  // Includes a point outside the content box, since the conversion is plain geometry and must not
  // clamp to the node's size.
  for (Vec2 p : {Vec2(0, 0), Vec2(13, -7), Vec2(40, 20)}) {
    Vec2 back = child->convertToNodeSpace(child->convertToWorldSpace(p));
    EXPECT_TRUE(back.fuzzyEquals(p, 1e-3f));
  }
  // The box is in the parent's space, so the quarter turn swaps 40 x 20 into 20 x 40 but the
  // parent's scale does not count. With a middle anchor the centre stays at the position, x = 10.
  Rect box = child->getBoundingBox();
  EXPECT_NEAR(box.size.width, 20, 1e-3);
  EXPECT_NEAR(box.size.height, 40, 1e-3);
  EXPECT_NEAR(box.getMidX(), 10, 1e-3);
}

TEST_F(NodeTest, ScenesIgnoreTheAnchorForTheirPosition) {
  Scene* s = create<Scene>();
  EXPECT_EQ(s->getContentSize(), director()->getVisibleSize());
  // An anchor that counted would shift the point by its share of the scene's size; getting (5, 5)
  // back unchanged shows that it does not.
  EXPECT_TRUE(s->convertToWorldSpace(Vec2(5, 5)).fuzzyEquals(Vec2(5, 5), 1e-4f));
}

TEST_F(NodeTest, CascadeOpacityAndColourReachOnlyCascadingSubtrees) {
  Node* parent = create<Node>();
  Node* child = create<Node>();
  parent->addChild(child);
  parent->setOpacity(128);
  parent->setColor(Color3B(255, 0, 0));
  child->setOpacity(128);
  // Without cascading the child shows its own values, whatever the parent has.
  EXPECT_EQ(child->getDisplayedOpacity(), 128);
  EXPECT_EQ(child->getDisplayedColor(), Color3B::WHITE);
  parent->setCascadeOpacityEnabled(true);
  parent->setCascadeColorEnabled(true);
  // The two opacities multiply: 128 * 128 / 255 is about 64.25, stored as 64. White times the
  // parent's red gives red.
  EXPECT_EQ(child->getDisplayedOpacity(), 64);
  EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 0));

  DrawState s;
  s.displayedOpacity = 128;
  s.displayedColor = Color3B(200, 100, 50);
  EXPECT_EQ(s.modulatedColor(), Color4B(200, 100, 50, 128));
  s.opacityModifyRGB = true;
  // Each colour channel is scaled by 128 / 255 as well: 200 becomes 100, 100 becomes 50 and 50
  // becomes 25. The alpha stays 128.
  EXPECT_EQ(s.modulatedColor(), Color4B(100, 50, 25, 128));
  parent->setOpacityModifyRGBRecursive(true);
  EXPECT_TRUE(child->isOpacityModifyRGB());
}

TEST_F(NodeTest, ANodeMayRemoveItselfOrASiblingInsideItsScheduleCallback) {
  Scene* scene = runScene();
  Node* a = named("a");
  Node* b = named("b");
  scene->addChild(a);
  scene->addChild(b);
  int calls = 0;
  a->schedule(
      [&](float) {
        ++calls;
        b->removeFromParent();
        a->removeFromParent();  // a's last reference goes here
        a->setName("still alive");  // safe: kept until the callback returns
      },
      "tick");
  frames(3);
  // Removal with the default cleanup also drops the "tick" schedule, so the second and third
  // frames call nothing.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(NodeTest, DetachWithoutCleanupKeepsActionsAndSchedulesForALaterParent) {
  Scene* scene = runScene();
  Node* holderA = create<Node>();
  Node* holderB = create<Node>();
  scene->addChild(holderA);
  scene->addChild(holderB);
  Node* n = create<Node>();
  holderA->addChild(n);
  int ticks = 0;
  n->schedule([&](float) { ++ticks; }, "tick");
  n->runAction(MoveBy::create(1.f, Vec2(60, 0)));
  // Thirty frames are half of the one-second move, so half of the distance and 30 ticks are still
  // to come after the node changes parents.
  frames(30);
  // The holder's reference goes with the removal, so the test holds its own until holderB has
  // taken the node.
  n->retain();
  n->removeFromParent(false);
  EXPECT_TRUE(n->isScheduled("tick"));
  EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
  frames(10);  // not running: paused
  EXPECT_EQ(ticks, 30);
  holderB->addChild(n);
  n->release();
  frames(30);
  EXPECT_EQ(ticks, 60);
  // The ten frames without a parent moved nothing: 30 frames before and 30 after make up the full
  // second and the full 60 units.
  EXPECT_NEAR(n->getPositionX(), 60.f, 1e-3);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);

  // With cleanup, both are gone.
  n->schedule([&](float) { ++ticks; }, "tick");
  n->runAction(MoveBy::create(1.f, Vec2(60, 0)));
  // Keeps the node alive past the removal so that it can still be asked about its schedule and
  // actions.
  n->retain();
  n->removeFromParent();
  EXPECT_FALSE(n->isScheduled("tick"));
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
  n->release();
}

TEST_F(NodeTest, RemovingAChildInsideAnotherChildsOnExitIsSafe) {
  Scene* scene = runScene();
  struct Remover : Node {
    Node* victim = nullptr;
    // Takes a sibling out while the parent is still passing the exit on to its children. The
    // victim comes after this node, so the walk has not reached it yet.
    void onExit() override {
      Node::onExit();
      if (victim) victim->removeFromParent();
    }
  };
  Node* parent = create<Node>();
  Remover* r = create<Remover>();
  Node* victim = create<Node>();
  r->victim = victim;
  parent->addChild(r);
  parent->addChild(victim);
  scene->addChild(parent);
  parent->removeFromParent();
  EXPECT_EQ(parent->getChildrenCount(), 1u);
  EXPECT_FALSE(victim->getParent());
}

TEST_F(NodeTest, TheParentTransformFollowsEverySetterAfterItWasRead) {
  // The transform is kept between reads: each setter must drop it.
  auto base = [](Node* n) {
    // Size, anchor, scale and rotation are all away from their defaults, so that each change below
    // really alters the matrix. With an anchor or size of zero, for example, ignoring the anchor
    // would make no difference.
    n->setContentSize(Size(40, 20));
    n->setAnchorPoint(Vec2(0.25f, 0.5f));
    n->setPosition(10, 30);
    n->setScale(1.5f, 0.5f);
    n->setRotation(30);
  };
  struct Case {
    const char* what;
    std::function<void(Node*)> change;
  };
  const std::vector<Case> cases = {
      {"position", [](Node* n) { n->setPosition(-7, 3); }},
      {"position x", [](Node* n) { n->setPositionX(55); }},
      {"anchor", [](Node* n) { n->setAnchorPoint(Vec2::ANCHOR_TOP_RIGHT); }},
      {"content size", [](Node* n) { n->setContentSize(Size(8, 90)); }},
      {"ignore anchor", [](Node* n) { n->setIgnoreAnchorPointForPosition(true); }},
      {"scale", [](Node* n) { n->setScale(3.f); }},
      {"scale x", [](Node* n) { n->setScaleX(-1.f); }},
      {"scale y", [](Node* n) { n->setScaleY(2.f); }},
      {"rotation", [](Node* n) { n->setRotation(-75); }},
      {"skew x", [](Node* n) { n->setSkewX(12); }},
      {"skew y", [](Node* n) { n->setSkewY(-20); }},
  };
  for (const Case& c : cases) {
    Node* read = create<Node>();
    base(read);
    // This read makes the node keep its transform; without it a setter that forgets to drop the
    // kept one would go unnoticed.
    const AffineTransform before = read->getNodeToParentTransform();
    c.change(read);
    // The second node gets the same calls but is not read in between, so its transform is computed
    // from the final values and serves as the expected result.
    Node* fresh = create<Node>();
    base(fresh);
    c.change(fresh);
    EXPECT_FALSE(read->getNodeToParentTransform() == before) << c.what;
    EXPECT_TRUE(read->getNodeToParentTransform() == fresh->getNodeToParentTransform()) << c.what;
  }
}

TEST_F(NodeTest, ChildrenRemovedDuringAnExitAreSafeForSmallAndLargeFamilies) {
  // Up to a handful of children are held on the stack, more on the heap:
  // both must survive a sibling emptying the parent mid-walk.
  struct Clearer : Node {
    void onExit() override {
      Node::onExit();
      if (getParent()) getParent()->removeAllChildren();
    }
  };
  for (int count : {3, 16, 17, 40}) {
    Scene* scene = runScene();
    Node* parent = create<Node>();
    // Holds a reference to each child, because the parent's are gone by the time getParent() is
    // checked.
    std::vector<RefPtr<Node>> kids;
    for (int i = 0; i < count; ++i) {
      // The second child does the clearing, so one sibling has already exited and at least one is
      // still waiting when the list is emptied.
      Node* k = i == 1 ? create<Clearer>() : create<Node>();
      kids.emplace_back(k);
      parent->addChild(k);
    }
    scene->addChild(parent);
    parent->removeFromParent();
    EXPECT_EQ(parent->getChildrenCount(), 0u) << count;
    for (auto& k : kids) EXPECT_EQ(k->getParent(), nullptr) << count;
  }
}
