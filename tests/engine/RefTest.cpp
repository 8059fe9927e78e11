/*
 * Checks reference counting by comparing liveObjectCount() before and after. A created object
 * starts with one reference, owned by the autorelease pool, and dies when the pool drains unless
 * something else has retained it.
 */
#include "EngineFixture.h"

using namespace engine;

namespace {
// create() passes its arguments on to init, so the flag decides whether creation succeeds. The
// using line keeps the base init visible, which the overload would otherwise hide.
struct Failing : Node {
  using Node::init;
  bool init(bool ok) { return ok; }
};
}  // namespace

using RefTest = EngineTest;

TEST_F(RefTest, CreateAutoreleasesAndTheDrainFreesUnownedObjects) {
  size_t before = liveObjectCount();
  Node* n = create<Node>();
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->getReferenceCount(), 1u);
  EXPECT_TRUE(AutoreleasePool::getInstance()->contains(n));
  Node* kept = create<Node>();
  kept->retain();
  EXPECT_EQ(liveObjectCount(), before + 2);
  // The pool gives up one reference per object: n drops from 1 to 0 and is freed, while kept drops
  // from 2 to 1.
  AutoreleasePool::getInstance()->clear();
  EXPECT_EQ(liveObjectCount(), before + 1);
  EXPECT_EQ(kept->getReferenceCount(), 1u);
  kept->release();
  EXPECT_EQ(liveObjectCount(), before);
}

TEST_F(RefTest, FailedInitGivesNullAndFreesTheObject) {
  size_t before = liveObjectCount();
  EXPECT_EQ(create<Failing>(false), nullptr);
  EXPECT_EQ(liveObjectCount(), before);
  EXPECT_NE(create<Failing>(true), nullptr);
}

TEST_F(RefTest, TheDirectorDrainsThePoolAtTheEndOfEachFrame) {
  size_t before = liveObjectCount();
  create<Node>();
  director()->mainLoop(1.f / 60.f);
  EXPECT_EQ(liveObjectCount(), before);
}

TEST_F(RefTest, RefPtrHoldsOneReference) {
  Node* n = create<Node>();
  {
    RefPtr<Node> a(n);
    EXPECT_EQ(n->getReferenceCount(), 2u);
    RefPtr<Node> b = a;
    EXPECT_EQ(n->getReferenceCount(), 3u);
    // A move hands the reference over, so the count stays at 3 and b is left empty.
    RefPtr<Node> c = std::move(b);
    EXPECT_EQ(n->getReferenceCount(), 3u);
    EXPECT_FALSE(b);
    c = nullptr;
    EXPECT_EQ(n->getReferenceCount(), 2u);
    RefPtr<Node>& alias = a;
    a = alias;  // self-assignment keeps the object
    EXPECT_EQ(n->getReferenceCount(), 2u);
  }
  EXPECT_EQ(n->getReferenceCount(), 1u);
}

TEST_F(RefTest, UserObjectIsOwnedByTheNode) {
  size_t before = liveObjectCount();
  {
    Node* n = create<Node>();
    n->setUserObject(create<Node>());
    AutoreleasePool::getInstance()->clear();  // n dies, and with it its user object
  }
  EXPECT_EQ(liveObjectCount(), before);
}
