/*
 * Checks the path from a .csb name to a live scene: the name maps to an XML layout, the layout is
 * parsed into attribute records, and CSLoader builds a node tree and a timeline from it. Loaded
 * trees join the running scene, and a timeline advances only once a node runs it, after which
 * frames() steps it at 60 frames per second. The loader's cache is shared by the whole process, so
 * the fixtures purge it first. The remaining tests cover name searches, layout passes, damaged
 * files and cache refresh.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ContentTestUtil.h"
#include "engine/CSLoader.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

using namespace engine;

namespace {

// Starts each test with an empty layout cache, so a layout parsed by an earlier test cannot stand
// in for one read from disk.
class LayoutTest : public qmtest::ContentScene {
 protected:
  void SetUp() override {
    ContentScene::SetUp();
    CSLoader::purgeCache();
  }
  // Returns null when the layout cannot be built; otherwise the scene keeps the tree alive and
  // advances it.
  Node* load(const std::string& csb) {
    Node* n = CSLoader::createNode(csb);
    if (n) scene->addChild(n);
    return n;
  }
};

// A .csb ending is replaced, a name without one gets the suffix added, and a finished path is left
// alone. The dot in "dir.v2" belongs to a directory and must not be cut as an extension.
TEST(LayoutPath, CsbNamesMapToTheXmlBesideThem) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"studio/a/b.csb", "studio/a/b.layout.xml"},
               {"b.csb", "b.layout.xml"},
               {"dir.v2/name", "dir.v2/name.layout.xml"},
               {"x.layout.xml", "x.layout.xml"}};
  for (auto& c : cases) EXPECT_EQ(layoutPathFor(c.in), c.out) << c.in;
}

// The builder reads attributes by number: every known key answers as its
// name does (text, numbers, bad numbers, absent keys), and a node whose
// attributes were changed after indexing is read by name.
TEST(LayoutNodeDesc, LookupsByKeyAgreeWithLookupsByName) {
  LayoutDesc desc;
  std::string error;
  ASSERT_TRUE(parseLayout("<layout><node type=\"Sprite\" name=\"A\" x=\"12.5\" y=\"-3\" tag=\"7\" "
                          "scale=\"2.5e9\" file=\"p.png\" flipX=\"1\" smooth=\"false\" blend=\"additive\" "
                          "userData=\"12abc\" color=\"#102030\"/></layout>",
                          desc, error))
      << error;
  // Accepts either form of parse result: the node as the root itself, or as the first child of a
  // wrapping root.
  const LayoutNodeDesc& d = desc.root.children.empty() ? desc.root : desc.root.children.front();
  // Walks every key below Count, so a newly added key is compared without touching this test. Most
  // keys are absent from the node, and the fallbacks -1 and true show that both lookups treat
  // absence alike.
  for (size_t i = 0; i < static_cast<size_t>(LayoutKey::Count); ++i) {
    const LayoutKey key = static_cast<LayoutKey>(i);
    const std::string& name = layoutKeyName(key);
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(d.find(key) != nullptr, d.find(name) != nullptr) << name;
    EXPECT_EQ(d.text(key), d.get(name)) << name;
    EXPECT_EQ(d.getFloat(key, -1.f), d.getFloat(name, -1.f)) << name;
    EXPECT_EQ(d.getInt(key, -1), d.getInt(name, -1)) << name;
    EXPECT_EQ(d.getBool(key, true), d.getBool(name, true)) << name;
  }
  EXPECT_EQ(d.getFloat(LayoutKey::x), 12.5f);
  // 2.5e9 is above the int limit of 2147483647, so the fallback 4 is returned instead of a wrapped
  // number.
  EXPECT_EQ(d.getInt(LayoutKey::scale, 4), 4) << "out of int range";
  EXPECT_EQ(d.getFloat(LayoutKey::userData, 9.f), 12.f) << "a leading number, as strtof reads it";
  EXPECT_EQ(d.find(LayoutKey::width), nullptr);

  // The copy carries an index built before width was added. The lookup by key must notice the
  // change and search by name until index() is called again.
  LayoutNodeDesc changed = d;
  changed.attrs["width"] = "40";
  EXPECT_EQ(changed.getFloat(LayoutKey::width), 40.f) << "attributes added after index() are still found";
  changed.index();
  EXPECT_EQ(changed.getFloat(LayoutKey::width), 40.f);
}

// Loads one layout holding the supported widgets and checks that each node has the right class and
// took its attributes. The casts double as type checks, since a wrong class gives null.
TEST_F(LayoutTest, EveryNodeTypeLoadsWithItsProperties) {
  Node* root = load("layouts/every_node.csb");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->getName(), "Root");
  EXPECT_EQ(root->getContentSize(), Size(720, 1280));

  auto* logo = dynamic_cast<Sprite*>(root->getChildByName("Logo"));
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->getTag(), 7);
  EXPECT_EQ(logo->getLocalZOrder(), 2);
  EXPECT_EQ(logo->getUserData(), "logo");
  EXPECT_EQ(logo->getContentSize(), Size(8, 8));
  EXPECT_EQ(logo->getPosition(), Vec2(360, 1100));

  // A sprite whose picture cannot be found still becomes a node, marked as a placeholder, so the
  // rest of the layout loads.
  auto* missing = dynamic_cast<Sprite*>(root->getChildByName("Missing"));
  ASSERT_NE(missing, nullptr);
  EXPECT_TRUE(missing->isPlaceholder());

  EXPECT_TRUE(root->getChildByName("Icon")->isType<ui::ImageView>());
  auto* title = dynamic_cast<ui::Text*>(root->getChildByName("Title"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->getString(), "Hello");
  EXPECT_EQ(title->getTextColor(), Color4B(0xff, 0xcc, 0, 0xff));
  auto* play = dynamic_cast<ui::Button*>(root->getChildByName("Play"));
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->getTitleText(), "Play");
  EXPECT_EQ(play->getContentSize(), Size(200, 80));
  EXPECT_TRUE(dynamic_cast<ui::CheckBox*>(root->getChildByName("Sound"))->isSelected());
  EXPECT_FLOAT_EQ(dynamic_cast<ui::LoadingBar*>(root->getChildByName("Progress"))->getPercent(), 40.f);
  auto* nick = dynamic_cast<ui::TextField*>(root->getChildByName("Nick"));
  ASSERT_NE(nick, nullptr);
  EXPECT_EQ(nick->getMaxLength(), 8);
  EXPECT_EQ(nick->getPlaceHolder(), "Your name");

  auto* list = dynamic_cast<ui::ScrollView*>(root->getChildByName("List"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->getInnerContainerSize(), Size(600, 1200));
  // Children of a scroll view in the layout are placed in its inner container, so they must be
  // looked up there.
  EXPECT_NE(list->getInnerContainer()->getChildByName("Item"), nullptr);

  auto* pages = dynamic_cast<ui::PageView*>(root->getChildByName("Pages"));
  // A page view's children become pages, and the first page is current after loading.
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(pages->getPages().size(), 2u);
  EXPECT_EQ(pages->getCurrentPageIndex(), 0);

  auto* dim = dynamic_cast<ui::Layout*>(root->getChildByName("Dim"));
  ASSERT_NE(dim, nullptr);
  EXPECT_FALSE(dim->isVisible());
  EXPECT_TRUE(dim->isClippingEnabled());
  EXPECT_EQ(dim->getBackGroundColorOpacity(), 0x80);

  Node* badge = root->getChildByName("Badge");
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->getPosition(), Vec2(100, 100));
  // Badge brings children of its own, so nested content has to be built as well.
  EXPECT_NE(badge->getChildByName("Star"), nullptr);
  EXPECT_TRUE(root->getChildByName("Sparkle")->isType<ParticleSystem>());
}

TEST_F(LayoutTest, BreadthFirstSearchFindsTheShallowestMatch) {
  Node* root = load("layouts/every_node.csb");
  ASSERT_NE(root, nullptr);
  // "Item" is at depth 3 inside the list (earlier in the file) and at
  // depth 2 under "Deep".
  Node* item = ui::Helper::seekNodeByName(root, "Item");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->getUserData(), "shallow");
  // The search includes the node it starts from.
  EXPECT_EQ(ui::Helper::seekNodeByName(root, "Root"), root);
  EXPECT_EQ(ui::Helper::seekNodeByName(root, "Nothing"), nullptr);
}

TEST_F(LayoutTest, LayoutPassSizesToTheVisibleArea) {
  Node* root = load("layouts/every_node.csb");
  ASSERT_NE(root, nullptr);
  root->setContentSize(Size(800, 1000));
  // Changing the root's size is followed by an explicit layout pass; Dim must then fill the new
  // 800 by 1000 area.
  ui::Helper::doLayout(root);
  Node* dim = root->getChildByName("Dim");
  EXPECT_EQ(dim->getContentSize(), Size(800, 1000));
}

// A layout that must fail to load, with text that has to appear in the first line logged about it.
struct BadFile {
  const char* file;
  const char* message;
};

class LayoutErrors : public qmtest::ContentScene, public ::testing::WithParamInterface<BadFile> {};

TEST_P(LayoutErrors, GiveNullAndALoggedError) {
  // This suite does not derive from LayoutTest, so it has to empty the cache itself.
  CSLoader::purgeCache();
  LogCapture capture;
  EXPECT_EQ(CSLoader::createNode(GetParam().file), nullptr);
  // The timeline loader reads the same layout and must refuse it too, not hand out a timeline for
  // a tree that cannot be built.
  EXPECT_EQ(CSLoader::createTimeline(GetParam().file), nullptr);
  auto lines = capture.messages("layout");
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.front().find(GetParam().message), std::string::npos) << lines.front();
}

INSTANTIATE_TEST_SUITE_P(Files, LayoutErrors,
                         ::testing::Values(BadFile{"layouts/absent.csb", "missing layout file"},
                                           BadFile{"layouts/truncated.csb", "damaged XML"},
                                           BadFile{"layouts/bad_type.csb", "unknown node type"},
                                           BadFile{"layouts/bad_clip.csb", "start <= end"}));

TEST_F(LayoutTest, ALayoutNameResolvesAgainWhenTheSearchPathsChangeOrTheCacheIsPurged) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's directory, and
  // the removal below clears leftovers from an earlier run with the same id.
  const fs::path root = fs::temp_directory_path() / ("qm_layouts_" + std::to_string(::getpid()));
  fs::remove_all(root);
  // Writes a one-node layout whose node name tells which file was read, creating the directories
  // as needed.
  auto write = [](const fs::path& file, const char* name) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "<layout><node type=\"Node\" name=\"" << name << "\"/></layout>";
  };
  write(root / "a" / "x.layout.xml", "FromA");
  write(root / "b" / "x.layout.xml", "FromB");
  auto* files = FileUtils::getInstance();
  files->setContentRoot(root.string() + "/");
  files->addSearchPath("a");
  // These nodes never join a scene, so the RefPtr is what holds them.
  RefPtr<Node> first(CSLoader::createNode("x.csb"));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->getName(), "FromA");
  // A second load with nothing changed must give the same answer as the first.
  EXPECT_EQ(RefPtr<Node>(CSLoader::createNode("x.csb"))->getName(), "FromA");
  // The whole list is replaced, so x.csb now means the file under b. A cache keyed by the bare
  // name alone would still answer FromA.
  files->setSearchPaths({"b"});
  RefPtr<Node> second(CSLoader::createNode("x.csb"));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->getName(), "FromB");
  // The same name and search paths, the file rewritten: read again once purged.
  write(root / "b" / "x.layout.xml", "Rewritten");
  CSLoader::purgeCache();
  RefPtr<Node> third(CSLoader::createNode("x.csb"));
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->getName(), "Rewritten");
  fs::remove_all(root);
}

// Loads loop.csb with its timeline already running on the root. The layout has two clips, Blink
// over frames 0 to 6 and Long over 6 to 66, and one animated node, Mover.
class TimelineTest : public LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    root = load("layouts/loop.csb");
    ASSERT_NE(root, nullptr);
    timeline = CSLoader::createTimeline("layouts/loop.csb");
    ASSERT_NE(timeline, nullptr);
    // Without this the timeline has no target to move and is not stepped by the director.
    root->runAction(timeline);
    mover = root->getChildByName("Mover");
  }
  Node* root = nullptr;
  Node* mover = nullptr;
  ActionTimeline* timeline = nullptr;
};

TEST_F(TimelineTest, ClipEndFiresOncePerPlayAndOnEveryLoopCycle) {
  int blinkEnds = 0, lastFrames = 0;
  timeline->setAnimationEndCallFunc("Blink", [&] { ++blinkEnds; });
  timeline->setLastFrameCallFunc([&] { ++lastFrames; });
  ASSERT_TRUE(timeline->play("Blink", false));
  EXPECT_EQ(timeline->getStartFrame(), 0);
  EXPECT_EQ(timeline->getEndFrame(), 6);
  // Blink ends on frame 6: five steps must not report it, and the sixth reports the clip end and
  // the last frame together.
  frames(5);
  EXPECT_EQ(blinkEnds, 0);
  EXPECT_EQ(timeline->getCurrentFrame(), 5);
  frames(1);
  EXPECT_EQ(blinkEnds, 1);
  EXPECT_EQ(lastFrames, 1);
  EXPECT_FALSE(timeline->isPlaying());
  EXPECT_FLOAT_EQ(mover->getPositionX(), 60.f);
  frames(20);
  EXPECT_EQ(blinkEnds, 1) << "a finished clip reports its end once";

  ASSERT_TRUE(timeline->play("Blink", true));
  // Three cycles of six frames add three ends to the one already counted, giving 4.
  frames(6 * 3);
  EXPECT_EQ(blinkEnds, 4);
  EXPECT_EQ(lastFrames, 4);
  EXPECT_TRUE(timeline->isPlaying());
  // One long frame spanning two cycles reports both.
  frames(1, 12.f / 60.f);
  // A step of 12/60 s crosses the clip's end twice, so the count goes from 4 to 6 even though only
  // one update ran.
  EXPECT_EQ(blinkEnds, 6);
}

TEST_F(TimelineTest, KeyFramesInterpolateAndFrameEventsFire) {
  std::vector<std::string> events;
  // The callback also checks the sender: the event has to name Mover and frame 6, where its key
  // sits.
  timeline->setFrameEventCallFunc([&](const TimelineFrameEvent& e) {
    events.push_back(e.event);
    EXPECT_EQ(e.node, mover);
    EXPECT_EQ(e.frame, 6);
  });
  ASSERT_TRUE(timeline->play("Long", false));
  // play() applies the clip's first frame at once, so Mover is already at 60 before any step.
  EXPECT_FLOAT_EQ(mover->getPositionX(), 60.f);
  EXPECT_EQ(events.size(), 1u) << "the start frame's event fires when play starts";
  // Frame 6 + 30 = 36 is halfway through Long, and x is halfway between 60 and 0.
  frames(30);
  EXPECT_EQ(timeline->getCurrentFrame(), 36);
  EXPECT_NEAR(mover->getPositionX(), 30.f, 1e-3);
  frames(30);
  EXPECT_EQ(timeline->getCurrentFrame(), 66);
  EXPECT_NEAR(mover->getPositionX(), 0.f, 1e-3);
  EXPECT_EQ(timeline->getDuration(), 66);
}

TEST_F(TimelineTest, MissingClipPlaysNothingAndPauseHolds) {
  EXPECT_FALSE(timeline->play("Nope", true));
  EXPECT_FALSE(timeline->isPlaying());
  ASSERT_TRUE(timeline->play("Long", true));
  frames(10);
  timeline->pause();
  // Long starts at frame 6, so ten steps reach 16. The ten paused steps must add nothing, and two
  // more after resuming give 18.
  frames(10);
  EXPECT_EQ(timeline->getCurrentFrame(), 16);
  timeline->resume();
  frames(2);
  EXPECT_EQ(timeline->getCurrentFrame(), 18);
  AnimationInfo info = timeline->getAnimationInfo("Long");
  EXPECT_EQ(info.startIndex, 6);
  EXPECT_EQ(info.endIndex, 66);
  EXPECT_TRUE(timeline->IsAnimationInfoExists("Blink"));
}

TEST_F(TimelineTest, EndCallbackMayRestartTheTimeline) {
  int ends = 0;
  timeline->setAnimationEndCallFunc("Blink", [&] {
    // Only the first end restarts the clip; without the condition it would replay forever. The
    // callback runs while the timeline is being updated, so play() has to work from inside it.
    if (++ends == 1) timeline->play("Blink", false);
  });
  timeline->play("Blink", false);
  // Two passes need 12 frames. The rest show that the second end is final.
  frames(30);
  EXPECT_EQ(ends, 2);
}

// Timelines made from one layout share its keys, read once: each still
// plays, edits its clips and clones on its own.
TEST_F(TimelineTest, TimelinesOfOneLayoutShareKeysButPlayApart) {
  Node* other = load("layouts/loop.csb");
  ASSERT_NE(other, nullptr);
  ActionTimeline* second = CSLoader::createTimeline("layouts/loop.csb");
  ASSERT_NE(second, nullptr);
  // Each timeline needs its own tree, or both would move the same Mover.
  other->runAction(second);
  Node* otherMover = other->getChildByName("Mover");
  ASSERT_TRUE(timeline->play("Long", false));
  ASSERT_TRUE(second->play("Blink", false));
  // One stretch of 30 frames has to leave the first timeline at 36, still inside Long, while the
  // second stops at Blink's last frame, 6.
  frames(30);
  EXPECT_EQ(timeline->getCurrentFrame(), 36);
  EXPECT_NEAR(mover->getPositionX(), 30.f, 1e-3);
  EXPECT_EQ(second->getCurrentFrame(), 6) << "the other clip ran to its own end";
  EXPECT_FLOAT_EQ(otherMover->getPositionX(), 60.f);

  // Clip edits on the second timeline may reach neither the first one nor the shared layout that
  // later timelines are made from.
  second->removeAnimationInfo("Long");
  second->addAnimationInfo(AnimationInfo{"Extra", 0, 3});
  EXPECT_TRUE(timeline->IsAnimationInfoExists("Long")) << "clip edits stay with their timeline";
  EXPECT_FALSE(timeline->IsAnimationInfoExists("Extra"));
  ActionTimeline* third = CSLoader::createTimeline("layouts/loop.csb");
  ASSERT_NE(third, nullptr);
  EXPECT_TRUE(third->IsAnimationInfoExists("Long")) << "a fresh timeline has the layout's clips";

  // A clone copies the clip list as edited, with Extra and without Long, but not the running
  // target, so it gets a tree of its own below.
  ActionTimeline* copy = second->clone();
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->IsAnimationInfoExists("Extra"));
  EXPECT_FALSE(copy->IsAnimationInfoExists("Long"));
  Node* cloned = load("layouts/loop.csb");
  ASSERT_NE(cloned, nullptr);
  cloned->runAction(copy);
  ASSERT_TRUE(copy->play("Blink", false));
  frames(6);
  EXPECT_FLOAT_EQ(cloned->getChildByName("Mover")->getPositionX(), 60.f) << "a clone plays the shared keys";
  // The first timeline kept running during the clone's six frames: 36 + 6 = 42.
  EXPECT_EQ(timeline->getCurrentFrame(), 42);
}

TEST_F(LayoutTest, TimelineDrivesOpacityScaleVisibilityAndColour) {
  Node* root = load("layouts/every_node.csb");
  ASSERT_NE(root, nullptr);
  auto* tl = CSLoader::createTimeline("layouts/every_node.csb");
  ASSERT_NE(tl, nullptr);
  root->runAction(tl);
  Node* logo = root->getChildByName("Logo");
  Node* title = root->getChildByName("Title");
  ASSERT_TRUE(tl->play("Show", false));
  // Show's first frame is applied by play() itself, so the logo is transparent and the title
  // hidden before any step.
  EXPECT_EQ(logo->getOpacity(), 0);
  EXPECT_FALSE(title->isVisible());
  // Halfway through the 30 frames the scale lies between its keys, while visibility, which has no
  // in-between, has already switched.
  frames(15);
  EXPECT_NEAR(logo->getScale(), 0.75f, 1e-4);
  EXPECT_TRUE(title->isVisible());
  EXPECT_EQ(title->getColor(), Color3B::WHITE);
  frames(15);
  EXPECT_EQ(logo->getOpacity(), 255);
  ASSERT_TRUE(tl->play("Idle", false));
  // Starting Idle on the same timeline replaces Show. Its rotation does not blend between keys, so
  // the logo stands at exactly 90 after 45 frames.
  frames(45);
  EXPECT_FLOAT_EQ(logo->getRotation(), 90.f) << "step keys hold their value";
}

}  // namespace
