/*
 * Feeds injected touches, keys and named events to the engine's dispatcher and checks who hears
 * them and in what order. Touch tests put nodes with listeners into a running scene; the callbacks
 * append words to one shared log string, which is compared with the expected text. The log keeps
 * growing until cleared, so a test that warms the dispatcher up first must clear it before the
 * part it measures. Expected texts depend on z order, on what began returns and on the swallow
 * flag. The last test checks the notification center with counters instead.
 */
#include <algorithm>
#include <functional>
#include <string>

#include "EngineFixture.h"

using namespace engine;

namespace {
// A full-screen node with a one-by-one listener that records what it hears.
struct Pad {
  // Plain pointers that own nothing: the node lives on through its parent, so a test that takes it
  // off the scene must not use it afterwards without holding a reference.
  Node* node = nullptr;
  EventListenerTouchOneByOne* listener = nullptr;
};
}  // namespace

class EventTest : public EngineTest {
 protected:
  // The base must run first: it resets the director and counts the live objects before the scene
  // exists. With the scene made earlier, the reset could drop it and the leak count would start
  // from the wrong number.
  void SetUp() override {
    EngineTest::SetUp();
    scene = runScene();
  }
  // claim is what began returns, so it decides whether moved and ended follow. A null parent means
  // the current scene, so a test that switches scenes has to update that member before calling
  // this again.
  Pad pad(const std::string& name, int z, bool claim, bool swallow, Node* parent = nullptr) {
    Pad p;
    p.node = create<Node>();
    p.node->setName(name);
    (parent ? parent : scene)->addChild(p.node, z);
    p.listener = EventListenerTouchOneByOne::create();
    p.listener->setSwallowTouches(swallow);
    // name and claim are captured by value because the callback runs long after this call has
    // returned.
    p.listener->onTouchBegan = [this, name, claim](Touch*, Event*) {
      log += name + ".began ";
      return claim;
    };
    p.listener->onTouchMoved = [this, name](Touch*, Event*) { log += name + ".moved "; };
    p.listener->onTouchEnded = [this, name](Touch*, Event*) { log += name + ".ended "; };
    p.listener->onTouchCancelled = [this, name](Touch*, Event*) { log += name + ".cancelled "; };
    dispatcher()->addEventListenerWithSceneGraphPriority(p.listener, p.node);
    return p;
  }
  // One whole gesture of finger 0. A listener that claims logs began, moved and ended; one that
  // declines logs began alone.
  void tap(const Vec2& p = Vec2(10, 10)) {
    dispatcher()->injectTouchBegan(0, p);
    dispatcher()->injectTouchMoved(0, p + Vec2(1, 1));
    dispatcher()->injectTouchEnded(0, p + Vec2(1, 1));
  }
  Scene* scene = nullptr;
  std::string log;
};

TEST_F(EventTest, SceneGraphOrderIsFrontMostFirstAndSwallowStopsTheRest) {
  struct Case {
    const char* name;
    bool frontClaims, frontSwallows;
    const char* expected;
  };
  // In the last row the front pad has swallow set but returns false from began. Swallowing takes
  // effect only with a claim, so the back pad still gets the whole gesture.
  const Case cases[] = {
      {"front claims and swallows", true, true, "front.began front.moved front.ended "},
      {"front claims without swallowing",
       true, false, "front.began back.began front.moved back.moved front.ended back.ended "},
      {"front declines", false, true, "front.began back.began back.moved back.ended "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes the previous row's pads off the scene; otherwise they would hear this row's tap too
    // and double the words in the log.
    scene->removeAllChildren();
    log.clear();
    pad("back", 0, true, true);
    pad("front", 1, c.frontClaims, c.frontSwallows);
    tap();
    EXPECT_EQ(log, c.expected);
  }
}

// Nobody claims, so the touch passes through every pad and the log shows the full order. The child
// with z 0 comes before its parent, the one with z -1 after it, and "later" beats the whole
// "parent" subtree at equal z because it was added last.
TEST_F(EventTest, ChildrenAreInFrontOfTheirParentAndLaterSiblingsInFrontOfEarlier) {
  Pad parent = pad("parent", 0, false, false);
  pad("child", 0, false, false, parent.node);
  pad("behindParent", -1, false, false, parent.node);
  pad("later", 0, false, false);
  dispatcher()->injectTouchBegan(0, Vec2());
  EXPECT_EQ(log, "later.began child.began parent.began behindParent.began ");
}

TEST_F(EventTest, FixedPrioritiesWrapTheSceneGraphListeners) {
  pad("graph", 0, false, false);
  // Negative priorities run before the scene graph listeners and positive ones after, each group
  // in ascending order. They are added as 5, -1, 1, -9 so that the order of adding cannot pass for
  // the sorted one.
  auto fixed = [this](const std::string& name, int prio) {
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [this, name](Touch*, Event*) {
      log += name + " ";
      return false;
    };
    dispatcher()->addEventListenerWithFixedPriority(l, prio);
  };
  fixed("p5", 5);
  fixed("m1", -1);
  fixed("p1", 1);
  fixed("m9", -9);
  dispatcher()->injectTouchBegan(0, Vec2());
  EXPECT_EQ(log, "m9 m1 graph.began p1 p5 ");
}

TEST_F(EventTest, DisabledPausedAndOffSceneListenersHearNothing) {
  Pad disabled = pad("disabled", 2, true, false);
  disabled.listener->setEnabled(false);
  pad("live", 0, true, false);
  // The reference keeps the node alive, so its silence comes from being off the scene and not from
  // having been destroyed.
  RefPtr<Node> loose = create<Node>();  // never added to the scene
  auto* l = EventListenerTouchOneByOne::create();
  l->onTouchBegan = [this](Touch*, Event*) {
    log += "loose ";
    return true;
  };
  dispatcher()->addEventListenerWithSceneGraphPriority(l, loose.get());
  tap();
  EXPECT_EQ(log, "live.began live.moved live.ended ");

  // Disabling a listener that holds a touch drops the claim as well.
  log.clear();
  disabled.listener->setEnabled(true);
  dispatcher()->injectTouchBegan(0, Vec2());
  // Both pads claimed the touch, yet only "live" hears the end. The disabled one gets no cancelled
  // call either, which the log would show.
  disabled.listener->setEnabled(false);
  dispatcher()->injectTouchEnded(0, Vec2());
  EXPECT_EQ(log, "disabled.began live.began live.ended ");
}

TEST_F(EventTest, SwallowCanChangeWhileATouchIsDown) {
  Pad front = pad("front", 1, true, false);
  pad("back", 0, true, false);
  dispatcher()->injectTouchBegan(0, Vec2());
  // The flag is read at each event, not fixed at began. Both pads hold the touch, but once the
  // front one swallows, the end stops there and the back pad misses it.
  front.listener->setSwallowTouches(true);
  dispatcher()->injectTouchEnded(0, Vec2());
  EXPECT_EQ(log, "front.began back.began front.ended ");
}

TEST_F(EventTest, ListenersMayRemoveThemselvesOrTheirNodeDuringDispatch) {
  Pad a = pad("a", 2, true, false);
  Pad b = pad("b", 1, true, false);
  pad("c", 0, true, false);
  // a removes its own listener inside began; b removes its node (and so
  // itself) inside began. Neither hears more; c still gets everything.
  a.listener->onTouchBegan = [&](Touch*, Event*) {
    log += "a.began ";
    // Removes the listener whose callback is running. Returning true afterwards must not leave a
    // claim behind, or moved and ended would reach it.
    dispatcher()->removeEventListener(a.listener);
    return true;
  };
  b.listener->onTouchBegan = [&](Touch*, Event*) {
    log += "b.began ";
    b.node->removeFromParent();
    return true;
  };
  tap();
  EXPECT_EQ(log, "a.began b.began c.began c.moved c.ended ");
  log.clear();
  tap();
  EXPECT_EQ(log, "c.began c.moved c.ended ");
}

TEST_F(EventTest, AListenerAddedDuringDispatchHearsTheNextEvent) {
  Pad a = pad("a", 0, false, false);
  a.listener->onTouchBegan = [&](Touch*, Event*) {
    log += "a ";
    // Adds the newcomer once: the log is "a " (2 characters) on the first call and already longer
    // than 4 on the second. With z 5 the newcomer is in front, so it comes first as soon as it
    // takes part.
    if (log.size() < 4) pad("new", 5, false, false);
    return false;
  };
  dispatcher()->injectTouchBegan(0, Vec2());
  dispatcher()->injectTouchEnded(0, Vec2());
  EXPECT_EQ(log, "a ");
  dispatcher()->injectTouchBegan(1, Vec2());
  EXPECT_EQ(log, "a new.began a ");
}

// The delivery order is kept between events; every change to the graph or to
// the listeners must show in the very next event.
TEST_F(EventTest, OrderFollowsGraphAndListenerChangesBetweenEvents) {
  // The starting tree: box (z 0) holds a (z 0) and b (z 1), and c (z 1) stands beside box. That
  // gives c, b, a before any change.
  struct World {
    Node* box;
    Pad a, b, c;
  };
  struct Case {
    const char* name;
    std::function<void(World&)> change;
    const char* expected;
  };
  const Case cases[] = {
      {"no change", [](World&) {}, "c.began b.began a.began "},
      {"child reordered", [](World& w) { w.a.node->setLocalZOrder(5); }, "c.began a.began b.began "},
      {"container reordered", [](World& w) { w.box->setLocalZOrder(3); }, "b.began a.began c.began "},
      {"node added", [this](World& w) { pad("d", 0, false, false, w.box); },
       "c.began b.began d.began a.began "},
      {"node removed", [](World& w) { w.c.node->removeFromParent(); }, "b.began a.began "},
      {"subtree moved",
       [this](World& w) {
         // Holds box between leaving the scene and being added again, when no parent does. Passing
         // false keeps the listeners of its subtree, so a and b are heard again, now ahead of c
         // because 2 is above 1.
         RefPtr<Node> keep(w.box);
         w.box->removeFromParentAndCleanup(false);
         scene->addChild(w.box, 2);
       },
       "b.began a.began c.began "},
      {"subtree detached", [](World& w) { w.box->removeFromParentAndCleanup(false); }, "c.began "},
      {"listener disabled", [](World& w) { w.a.listener->setEnabled(false); }, "c.began b.began "},
      // An order worked out while a listener is off or paused must still hold it, in its place.
      {"order worked out while a listener was off, then on",
       [this](World& w) {
         w.b.listener->setEnabled(false);
         w.box->setLocalZOrder(3);
         // Makes the dispatcher work out the order while b is off. Enabling b afterwards changes
         // nothing in the graph, so b is heard only if that order kept its place.
         tap();
         w.b.listener->setEnabled(true);
         log.clear();
       },
       "b.began a.began c.began "},
      {"listener's node paused",
       [this](World& w) { dispatcher()->pauseEventListenersForTarget(w.b.node); }, "c.began a.began "},
      {"order worked out while a node was paused, then resumed",
       [this](World& w) {
         dispatcher()->pauseEventListenersForTarget(w.c.node);
         w.a.node->setLocalZOrder(5);
         tap();
         dispatcher()->resumeEventListenersForTarget(w.c.node);
         log.clear();
       },
       "c.began a.began b.began "},
      {"listener removed", [this](World& w) { dispatcher()->removeEventListener(w.b.listener); },
       "c.began a.began "},
      {"fixed listener added",
       [this](World&) {
         // This listener has no node, so emptying the scene does not remove it; the
         // removeAllEventListeners() call at the start of each row does.
         auto* l = EventListenerTouchOneByOne::create();
         l->onTouchBegan = [this](Touch*, Event*) {
           log += "fixed ";
           return false;
         };
         dispatcher()->addEventListenerWithFixedPriority(l, -1);
       },
       "fixed c.began b.began a.began "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dispatcher()->removeAllEventListeners();
    scene->removeAllChildren();
    World w;
    w.box = create<Node>();
    scene->addChild(w.box, 0);
    w.a = pad("a", 0, false, false, w.box);
    w.b = pad("b", 1, false, false, w.box);
    w.c = pad("c", 1, false, false);
    // Gives the dispatcher an order to keep before the change. Without this first tap the second
    // one would start fresh, and an outdated order could not show up.
    tap();
    log.clear();
    c.change(w);
    tap();
    EXPECT_EQ(log, c.expected);
  }
}

// The order is worked out from each listener's way down from the scene; it
// must be the one a walk over the whole scene meets: front children (last
// drawn first), the node, then children below zero. A tree of mixed depths
// and z orders, two listeners on one node and one on the scene itself.
TEST_F(EventTest, NodeListenersComeInTheOrderAWalkOverTheSceneMeetsThem) {
  // Index 0 is the scene, so the node named "n4" sits at index 5. names uses the same indexes, and
  // an empty entry means no listener.
  std::vector<Node*> nodes{scene};
  unsigned seed = 7;
  // A fixed seed builds the same tree on every run. The higher bits are taken because the low bits
  // of such a generator repeat after short cycles.
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
  for (int i = 0; i < 60; ++i) {
    Node* n = create<Node>();
    n->setName("n" + std::to_string(i));
    // The parent is picked among nodes already in the tree, and n joins the list only afterwards,
    // so the tree stays connected and has no cycles. z runs from -2 to 2.
    nodes[next() % nodes.size()]->addChild(n, static_cast<int>(next() % 5) - 2);
    nodes.push_back(n);
  }
  auto listen = [this](Node* node, const std::string& name) {
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [this, name](Touch*, Event*) {
      log += name + " ";
      return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, node);
  };
  std::vector<std::string> names(nodes.size());
  // Steps of 1 to 3 leave some nodes without a listener, while the scene at index 0 gets one for
  // sure.
  for (size_t i = 0; i < nodes.size(); i += 1 + next() % 3) {
    names[i] = i == 0 ? "scene" : nodes[i]->getName();
    listen(nodes[i], names[i]);
  }
  listen(nodes[5], "n4bis");
  // Two listeners on one node are expected in the order they were added, so the extra name goes
  // last.
  names[5] += names[5].empty() ? "n4bis" : " n4bis";
  std::string expected;
  std::function<void(Node*)> walk = [&](Node* n) {
    const auto& children = n->getChildren();
    // Counting the leading negative children finds the split only if getChildren() is in ascending
    // z order.
    size_t firstFront = 0;
    while (firstFront < children.size() && children[firstFront]->getLocalZOrder() < 0) ++firstFront;
    // Counts down with i - 1 as the index, since an unsigned i could not pass below zero to end
    // the loop.
    for (size_t i = children.size(); i > firstFront; --i) walk(children[i - 1]);
    const size_t at = static_cast<size_t>(std::find(nodes.begin(), nodes.end(), n) - nodes.begin());
    if (!names[at].empty()) expected += names[at] + " ";
    for (size_t i = firstFront; i > 0; --i) walk(children[i - 1]);
  };
  walk(scene);
  dispatcher()->injectTouchBegan(0, Vec2());
  dispatcher()->injectTouchEnded(0, Vec2());
  EXPECT_EQ(log, expected);
  // Reordered siblings show in the next order too.
  nodes[3]->setLocalZOrder(-4);
  // -4 and 9 lie outside the -2 to 2 used above, so one node drops behind all its siblings and the
  // other rises in front of its own.
  nodes[9]->setLocalZOrder(9);
  expected.clear();
  walk(scene);
  log.clear();
  dispatcher()->injectTouchBegan(0, Vec2());
  EXPECT_EQ(log, expected);
}

TEST_F(EventTest, ADispatchKeepsItsOrderWhileANestedOneSeesTheChanges) {
  Pad a = pad("a", 0, false, false);
  Pad b = pad("b", 1, false, false);
  Pad c = pad("c", 2, false, false);
  tap();
  log.clear();
  // Lets the changes happen once; the nested touch calls this same callback again and would
  // otherwise recurse.
  bool changed = false;
  c.listener->onTouchBegan = [&](Touch*, Event*) {
    log += "c.began ";
    if (!changed) {
      changed = true;
      dispatcher()->removeEventListener(b.listener);
      pad("n", 1, false, false);
      a.node->setLocalZOrder(3);
      // The nested touch logs a (z 3) then c (z 2). The outer one then goes on from c in its old
      // order c, b, a, skips the removed b and logs a.
      dispatcher()->injectTouchBegan(1, Vec2());  // a second finger, right now
    }
    return false;
  };
  dispatcher()->injectTouchBegan(0, Vec2());
  // Nested: the new order (the newcomer still waits for the dispatch to end).
  // Outer: its own order, minus the removed listener.
  EXPECT_EQ(log, "c.began a.began c.began a.began ");
  dispatcher()->injectTouchEnded(0, Vec2());
  dispatcher()->injectTouchEnded(1, Vec2());
  log.clear();
  tap();
  // With both dispatches over, the newcomer takes its place by z: 3, 2, 1.
  EXPECT_EQ(log, "a.began c.began n.began ");
}

TEST_F(EventTest, EachNewSceneGetsItsOwnOrder) {
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    scene = runScene();
    AutoreleasePool::getInstance()->clear();  // lets the old scene go, so its address can come back
    log.clear();
    // The name differs each round, so an order left from an earlier scene would show as a wrong or
    // missing name.
    pad("p" + std::to_string(i), 0, false, false);
    tap();
    EXPECT_EQ(log, "p" + std::to_string(i) + ".began ");
  }
}

TEST_F(EventTest, TouchLocationsAreTrackedPerFinger) {
  Pad p = pad("p", 0, true, false);
  std::vector<Vec2> seen;
  p.listener->onTouchMoved = [&](Touch* t, Event*) {
    seen.push_back(t->getLocation());
    seen.push_back(t->getPreviousLocation());
    seen.push_back(t->getStartLocation());
  };
  dispatcher()->injectTouchBegan(3, Vec2(1, 1));
  dispatcher()->injectTouchMoved(3, Vec2(5, 6));
  dispatcher()->injectTouchMoved(4, Vec2(50, 60));  // never began: ignored
  // One move gives three entries: location, previous and start. The last two are equal because it
  // is the first move; the stray finger 4 would have added three more.
  EXPECT_EQ(seen, (std::vector<Vec2>{Vec2(5, 6), Vec2(1, 1), Vec2(1, 1)}));
}

TEST_F(EventTest, ReplacingTheSceneCancelsTouchesThatAreDown) {
  pad("p", 0, true, false);
  dispatcher()->injectTouchBegan(0, Vec2());
  director()->replaceScene(create<Scene>());
  // Runs one main loop pass so that the requested replacement happens before the finger is lifted.
  // The late end must then add nothing after the cancel.
  frames(1);
  dispatcher()->injectTouchEnded(0, Vec2());
  EXPECT_EQ(log, "p.began p.cancelled ");
}

TEST_F(EventTest, BackKeyReachesKeyboardListenersOnRelease) {
  Node* n = create<Node>();
  scene->addChild(n);
  auto* kl = EventListenerKeyboard::create();
  kl->onKeyPressed = [&](EventKeyboard::KeyCode, Event*) { log += "down "; };
  kl->onKeyReleased = [&](EventKeyboard::KeyCode k, Event*) {
    if (k == EventKeyboard::KeyCode::KEY_BACK) log += "back ";
  };
  dispatcher()->addEventListenerWithSceneGraphPriority(kl, n);
  // One call delivers both the press and the release.
  dispatcher()->injectBackKey();
  EXPECT_EQ(log, "down back ");
}

TEST_F(EventTest, CustomEventsReachListenersByNameAndDieWithTheirNode) {
  Node* n = create<Node>();
  scene->addChild(n);
  auto* nodeListener = EventListenerCustom::create("RefreshUi", [&](EventCustom* e) {
    log += "node:" + e->getEventName() + " ";
  });
  dispatcher()->addEventListenerWithSceneGraphPriority(nodeListener, n);
  dispatcher()->addCustomEventListener("RefreshUi", [&](EventCustom*) { log += "global "; });
  dispatcher()->addCustomEventListener("Other", [&](EventCustom*) { log += "other "; });
  dispatcher()->dispatchCustomEvent("RefreshUi");
  EXPECT_EQ(log, "node:RefreshUi global ");
  log.clear();
  size_t before = dispatcher()->listenerCount();
  AutoreleasePool::getInstance()->clear();
  n->removeFromParent();  // the node dies at once: only the scene held it
  // Only the listener tied to the node goes; the two added without a node stay.
  EXPECT_EQ(dispatcher()->listenerCount(), before - 1);
  dispatcher()->dispatchCustomEvent("RefreshUi");
  EXPECT_EQ(log, "global ");
  dispatcher()->removeCustomEventListeners("RefreshUi");
  dispatcher()->dispatchCustomEvent("RefreshUi");
  // The log was not cleared, so the unchanged text proves that the last dispatch reached nobody.
  EXPECT_EQ(log, "global ");
}

TEST_F(EventTest, NotificationCenterDeliversByNameAndForgetsRemovedTargets) {
  auto* nc = NotificationCenter::getInstance();
  struct Hud : Node {
    int updates = 0;
    void onUpdated(Ref*) { ++updates; }
  };
  RefPtr<Hud> hud = create<Hud>();
  RefPtr<Node> other = create<Node>();
  nc->addObserver(hud.get(), &Hud::onUpdated, "OnGameHudUpdated");
  nc->addObserver(hud.get(), &Hud::onUpdated, "OnGameHudUpdated");  // once per (target, name)
  int otherCalls = 0;
  // Runs after the hud's observer in the first post, so the hud counts 1 and is then removed. A
  // second entry for the same target and name would have made it 2.
  nc->addObserver(other.get(), [&](Ref*) {
    ++otherCalls;
    nc->removeAllObservers(hud.get());  // during a post
  }, "OnGameHudUpdated");
  nc->postNotification("OnGameHudUpdated");
  EXPECT_EQ(hud->updates, 1);
  nc->postNotification("OnGameHudUpdated");
  nc->postNotification("Unrelated");
  EXPECT_EQ(hud->updates, 1);
  EXPECT_EQ(otherCalls, 2);
  // Returns how many observers were removed. The zero total after it shows that the hud's repeated
  // registration left nothing behind.
  EXPECT_EQ(nc->removeAllObservers(other.get()), 1);
  EXPECT_EQ(nc->observerCount(), 0u);
}
