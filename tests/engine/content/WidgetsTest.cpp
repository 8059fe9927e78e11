/*
 * Drives widgets and drawing nodes through a running scene and checks what they report, where they
 * end up and what they draw. Touches are injected straight into the event dispatcher and a frame
 * is run afterwards, so the listeners and the draw list can be read right after a helper returns.
 * Input tests collect events in local vectors or counters captured by reference; drawing tests
 * read the commands left in the director's draw list, where the order of commands follows the
 * order in which nodes were added. A node has to be in the scene, with a frame run after that,
 * before its commands can be read.
 */
#include <gtest/gtest.h>

#include "ContentTestUtil.h"
#include "engine/ClippingNode.h"
#include "engine/DrawNode.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/ui/Text.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"
#include "engine/LayerColor.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextField.h"

using namespace engine;

namespace {

class WidgetTest : public qmtest::ContentScene {
 protected:
  static EventDispatcher* input() { return Director::getInstance()->getEventDispatcher(); }
  // Sends no move between press and release, so a listener sees exactly a begin and an end. The
  // closing frame lets work put off until the next loop happen before the caller checks.
  static void tap(const Vec2& p) {
    input()->injectTouchBegan(1, p);
    input()->injectTouchEnded(1, p);
    frames(1);
  }
  // Moves in equal steps that end exactly on the target: with 4 steps the points lie at 0.25, 0.5,
  // 0.75 and 1 of the way. `steps` must be at least 1, or the release comes with no move before
  // it. Touch id 2 keeps a drag apart from the taps, which use id 1.
  static void drag(const Vec2& from, const Vec2& to, int steps = 4) {
    input()->injectTouchBegan(2, from);
    for (int i = 1; i <= steps; ++i) input()->injectTouchMoved(2, Vec2::lerp(from, to, float(i) / float(steps)));
    input()->injectTouchEnded(2, to);
    frames(1);
  }
  const DrawList& drawn() { return Director::getInstance()->getDrawList(); }
};

TEST_F(WidgetTest, ButtonClicksOnlyWhenEnabledAndInside) {
  auto* b = ui::Button::create("images/sample.png");
  b->setContentSize(Size(100, 50));
  b->setPosition(200, 200);
  scene->addChild(b);
  frames(1);
  int clicks = 0;
  std::vector<ui::Widget::TouchEventType> touches;
  b->addClickEventListener([&](Ref*) { ++clicks; });
  b->addTouchEventListener([&](Ref*, ui::Widget::TouchEventType t) { touches.push_back(t); });
  tap(Vec2(200, 200));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(touches, (std::vector<ui::Widget::TouchEventType>{ui::Widget::TouchEventType::BEGAN,
                                                              ui::Widget::TouchEventType::ENDED}));
  tap(Vec2(400, 400));
  EXPECT_EQ(clicks, 1) << "outside";
  // Pressed inside, released outside: cancelled, no click.
  input()->injectTouchBegan(1, Vec2(200, 200));
  // The release is 200 to the side of the button's position, twice its whole width, so it is
  // outside however the button is anchored.
  input()->injectTouchEnded(1, Vec2(400, 200));
  EXPECT_EQ(clicks, 1);
  b->setEnabled(false);
  tap(Vec2(200, 200));
  EXPECT_EQ(clicks, 1) << "disabled";
  // Enabled again so that the next tap tests the cleared listener and nothing else.
  b->setEnabled(true);
  b->addClickEventListener(nullptr);
  tap(Vec2(200, 200));
  EXPECT_EQ(clicks, 1) << "cleared";
  b->setVisible(false);
  // A working listener is put back first; the count can now stay at 1 only because the button is
  // hidden.
  b->addClickEventListener([&](Ref*) { ++clicks; });
  tap(Vec2(200, 200));
  EXPECT_EQ(clicks, 1) << "hidden";
}

TEST_F(WidgetTest, ClickCallbackMayRemoveTheButton) {
  auto* b = ui::Button::create("images/sample.png");
  b->setPosition(100, 100);
  scene->addChild(b);
  frames(1);
  bool removed = false;
  // The closure still writes through its captured reference after the button has left the scene,
  // so the button that holds the closure must stay alive until the callback returns.
  b->addClickEventListener([&](Ref* sender) {
    static_cast<Node*>(sender)->removeFromParent();
    removed = true;
  });
  tap(Vec2(100, 100));
  EXPECT_TRUE(removed);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(WidgetTest, ButtonTakesTouchesAgainAfterACleanupAndANewParent) {
  auto* b = ui::Button::create("images/sample.png");
  // Removal drops the scene's reference; this one keeps the button alive so it can be added a
  // second time.
  RefPtr<ui::Button> keep(b);
  b->setPosition(100, 100);
  scene->addChild(b);
  int clicks = 0;
  b->addClickEventListener([&](Ref*) { ++clicks; });
  frames(1);
  b->removeFromParent();  // with cleanup
  frames(1);
  tap(Vec2(100, 100));
  EXPECT_EQ(clicks, 0);
  // The click listener is not registered again: it has to survive the cleanup, and the button has
  // to become touchable just by joining the scene.
  scene->addChild(b);
  frames(1);
  tap(Vec2(100, 100));
  EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, CheckBoxTogglesAndTextFieldLimitsLength) {
  auto* c = ui::CheckBox::create("images/sample.png", "images/sample.png");
  c->setPosition(50, 50);
  scene->addChild(c);
  std::vector<ui::CheckBox::EventType> seen;
  c->addEventListener([&](Ref*, ui::CheckBox::EventType t) { seen.push_back(t); });
  frames(1);
  tap(Vec2(50, 50));
  tap(Vec2(50, 50));
  EXPECT_EQ(seen, (std::vector<ui::CheckBox::EventType>{ui::CheckBox::EventType::SELECTED,
                                                        ui::CheckBox::EventType::UNSELECTED}));

  // The field never joins the scene. Attaching, typing and deleting are direct calls, so no touch
  // or frame is involved.
  auto* f = ui::TextField::create("name", "", 20);
  f->setMaxLengthEnabled(true);
  f->setMaxLength(4);
  std::vector<ui::TextField::EventType> ev;
  f->addEventListener([&](Ref*, ui::TextField::EventType t) { ev.push_back(t); });
  f->attachWithIME();
  f->insertText("h\xC3\xA9llo");  // five code points, one of them two bytes
  // The limit counts code points, not bytes: four characters are kept, which take five bytes.
  EXPECT_EQ(f->getString(), "h\xC3\xA9ll");
  f->insertText("x");  // full: nothing changes, nothing reported
  f->deleteBackward();
  f->deleteBackward();
  f->deleteBackward();
  // Three deletions take off l, l and the two-byte character as a whole, leaving one letter.
  // Cutting single bytes would have left a broken sequence.
  EXPECT_EQ(f->getString(), "h");
  f->detachWithIME();
  using E = ui::TextField::EventType;
  // Two insertions were tried but one is listed, because the one made at full length reports
  // nothing.
  EXPECT_EQ(ev, (std::vector<E>{E::ATTACH_WITH_IME, E::INSERT_TEXT, E::DELETE_BACKWARD, E::DELETE_BACKWARD,
                                E::DELETE_BACKWARD, E::DETACH_WITH_IME}));
}

TEST_F(WidgetTest, ScrollViewClampsJumpsAndReportsMoves) {
  auto* v = ui::ScrollView::create();
  v->setContentSize(Size(200, 100));
  v->setInnerContainerSize(Size(200, 500));
  v->setPosition(0, 0);
  scene->addChild(v);
  frames(1);
  std::vector<ui::ScrollView::EventType> ev;
  v->addEventListener([&](Ref*, ui::ScrollView::EventType t) { ev.push_back(t); });
  // The inner container's lowest y is the view height minus the inner height, 100 - 500 = -400,
  // which shows its top edge; y = 0 shows the bottom.
  EXPECT_EQ(v->getInnerContainerPosition(), Vec2(0, -400)) << "starts at the top";
  v->jumpToBottom();
  EXPECT_EQ(v->getInnerContainerPosition(), Vec2(0, 0));
  v->jumpToTop();
  EXPECT_EQ(v->getInnerContainerPosition(), Vec2(0, -400));
  v->setInnerContainerPosition(Vec2(50, -1000));
  // Both widths are 200, so x has no room to move and 50 becomes 0; y = -1000 stops at the lower
  // limit of -400.
  EXPECT_EQ(v->getInnerContainerPosition(), Vec2(0, -400)) << "clamped";
  // Without inertia the container stops where the finger leaves it, which makes the position after
  // the drag exact.
  v->setInertiaScrollEnabled(false);
  // Drops what the jumps above may have reported, so that a move found later comes from the drag.
  ev.clear();
  drag(Vec2(100, 20), Vec2(100, 80));
  // The finger went up by 80 - 20 = 60 and the container follows it one to one: -400 + 60 = -340.
  EXPECT_EQ(v->getInnerContainerPosition(), Vec2(0, -340));
  EXPECT_NE(std::find(ev.begin(), ev.end(), ui::ScrollView::EventType::CONTAINER_MOVED), ev.end());
  v->setInertiaScrollEnabled(true);
  drag(Vec2(100, 20), Vec2(100, 80));
  // Read after the frame that ends the drag. From -340 there is still room up to 0, so a further
  // rise in y can be seen during the next 30 frames.
  Vec2 released = v->getInnerContainerPosition();
  frames(30);
  EXPECT_GT(v->getInnerContainerPosition().y, released.y) << "inertia carries on";
  // Children go into the inner container.
  auto* child = engine::create<Node>();
  v->addChild(child);
  EXPECT_EQ(child->getParent(), v->getInnerContainer());
}

TEST_F(WidgetTest, PageViewPagesAndTurning) {
  auto* pv = ui::PageView::create();
  pv->setContentSize(Size(300, 200));
  scene->addChild(pv);
  frames(1);
  auto* a = ui::Layout::create();
  auto* b = ui::Layout::create();
  auto* c = ui::Layout::create();
  pv->addPage(a);
  pv->addPage(c);
  // Added last but placed at index 1, so the third page has to move on. Pages are as wide as the
  // view, which puts index 1 at x = 300.
  pv->insertPage(b, 1);
  EXPECT_EQ(pv->getPages(), (std::vector<ui::Widget*>{a, b, c}));
  EXPECT_EQ(b->getPosition(), Vec2(300, 0));
  int turns = 0;
  // Registered after the pages are in place, so adding them is not counted as turning.
  pv->addEventListener([&](Ref*, ui::PageView::EventType) { ++turns; });
  // A drag of 30 falls short of 50 and the view stays on page 0; a drag of 80 exceeds it and turns
  // one page, moving the container by one page width to x = -300.
  pv->setCustomScrollThreshold(50);
  drag(Vec2(200, 100), Vec2(170, 100));
  EXPECT_EQ(pv->getCurrentPageIndex(), 0) << "below the threshold";
  drag(Vec2(200, 100), Vec2(120, 100));
  EXPECT_EQ(pv->getCurrentPageIndex(), 1);
  EXPECT_EQ(pv->getInnerContainerPosition(), Vec2(-300, 0));
  pv->scrollToPage(2);
  EXPECT_EQ(pv->getCurrentPageIndex(), 2);
  pv->removePageAtIndex(2);
  // The current page was the last one, so removing it moves the index back to the new last page.
  EXPECT_EQ(pv->getCurrentPageIndex(), 1);
  EXPECT_EQ(pv->getItem(5), nullptr);
  // The total matches the three changes of index: the long drag, the scroll to page 2 and the
  // removal. The short drag adds nothing.
  EXPECT_EQ(turns, 3);
}

TEST_F(WidgetTest, MissingPicturesDrawPlaceholders) {
  auto* s = Sprite::create("images/absent.png");
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->isPlaceholder());
  auto* real = Sprite::create("images/sample.png");
  auto* img = ui::ImageView::create("images/absent.png");
  scene->addChild(s);
  scene->addChild(real);
  scene->addChild(img);
  frames(1);
  auto quads = drawn().all<QuadCommand>();
  // Checked with an assert because the quads are indexed next. They come in child order: the
  // missing sprite, the real one, then the image view.
  ASSERT_EQ(quads.size(), 3u);
  EXPECT_EQ(quads[0]->texture, "");
  EXPECT_NE(quads[1]->texture.find("sample.png"), std::string::npos);
  EXPECT_EQ(quads[2]->texture, "");
  auto* copy = Sprite::create();
  copy->setSpriteFrameFrom(real);
  EXPECT_EQ(copy->getTexture(), real->getTexture());
  // Choosing a smaller part of the texture also resizes the sprite to that part.
  copy->setTextureRect(Rect(0, 0, 4, 4));
  EXPECT_EQ(copy->getContentSize(), Size(4, 4));
}

TEST_F(WidgetTest, AMissingPictureIsReportedOnceNotEveryFrame) {
  // The cache is shared by the whole process; emptying it keeps earlier tests from influencing how
  // often the picture is reported.
  TextureCache::getInstance()->removeAllTextures();
  LogCapture capture;
  auto* b = ui::Button::create("images/gone.png");
  auto* bar = ui::LoadingBar::create("images/gone.png", 50);
  scene->addChild(b);
  scene->addChild(bar);
  frames(5);
  EXPECT_EQ(capture.messages("texture").size(), 1u);
  // Two widgets ran for five frames, yet two quads are found and not ten: the list holds the
  // latest frame alone. Both widgets still draw although their picture is missing.
  EXPECT_EQ(drawn().count<QuadCommand>(), 2u);
}

TEST_F(WidgetTest, LabelsMeasureAndCarryTheirStyle) {
  auto* l = Label::createWithTTF("ab\nabcd", "fonts/none.ttf", 20);
  l->setTextColor(Color4B(255, 0, 0, 128));
  l->enableOutline(Color4B::BLACK, 2);
  l->setOpacity(128);
  scene->addChild(l);
  Size s = l->getContentSize();
  EXPECT_GT(s.width, 0);
  // The text has two lines, so it must be taller than one font size.
  EXPECT_GT(s.height, l->getFontSize());
  frames(1);
  auto texts = drawn().all<TextCommand>();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->color.r, 255);
  // 128 * 128 / 255 is about 64.25, stored as 64.
  EXPECT_EQ(texts[0]->color.a, 64) << "own alpha times the node's opacity";
  EXPECT_FLOAT_EQ(texts[0]->outlineWidth, 2.f);
}

TEST_F(WidgetTest, ALabelGivenItsTextAgainKeepsOrRestoresItsMeasuredSize) {
  auto* l = Label::createWithTTF("abc", "", 20);
  const Size measured = l->getContentSize();
  // The revision serves as a trace of layout work: if it has not changed, the label was not laid
  // out again.
  const uint64_t revision = l->getRevision();
  l->setString("abc");
  EXPECT_EQ(l->getRevision(), revision) << "the same text is not laid out again";
  EXPECT_EQ(l->getContentSize(), measured);
  // Resized by hand, the same text lays the label out again.
  l->setContentSize(Size(500, 500));
  l->setString("abc");
  EXPECT_EQ(l->getContentSize(), measured);
  // A new font size since measures again, whatever the text.
  l->setFontSize(40);
  l->setString("abc");
  EXPECT_GT(l->getContentSize().width, measured.width);
  // A text widget made in one go measures as one set up step by step.
  auto* t = ui::Text::create("abcd", "", 30);
  auto* u = ui::Text::create();
  u->setFontName("");
  u->setFontSize(30);
  u->setString("abcd");
  // The widget and the renderer inside it each have a size, and both have to agree whichever way
  // the text was set up.
  EXPECT_EQ(t->getContentSize(), u->getContentSize());
  EXPECT_EQ(t->getVirtualRenderer()->getContentSize(), u->getVirtualRenderer()->getContentSize());
}

TEST_F(WidgetTest, ShapesClipsAndProgress) {
  auto* d = DrawNode::create();
  d->drawCircle(Vec2(0, 0), 10, 0, 12, false, Color4F::WHITE);
  d->drawDot(Vec2(5, 5), 3, Color4F::RED);
  Vec2 tri[3] = {Vec2(0, 0), Vec2(10, 0), Vec2(0, 10)};
  d->drawPolygon(tri, 3, Color4F::GREEN, 1, Color4F::BLUE);
  scene->addChild(d);
  auto* stencil = DrawNode::create();
  stencil->drawSolidRect(Vec2(0, 0), Vec2(50, 50), Color4F::WHITE);
  auto* clip = ClippingNode::create(stencil);
  clip->setInverted(true);
  clip->addChild(LayerColor::create(Color4B(0, 0, 0, 200), 100, 100));
  scene->addChild(clip);
  auto* bar = ProgressTimer::create(Sprite::create("images/sample.png"));
  bar->setType(ProgressTimer::Type::BAR);
  // Change along x alone, with the midpoint at x = 0, makes the bar shrink in width while its left
  // edge stays put.
  bar->setBarChangeRate(Vec2(1, 0));
  bar->setMidpoint(Vec2(0, 0));
  bar->setPercentage(250);
  // Percentages above 100 are cut to 100, so 250 reads back as 100.
  EXPECT_FLOAT_EQ(bar->getPercentage(), 100.f);
  bar->setPercentage(50);
  scene->addChild(bar);
  frames(1);
  auto geo = drawn().all<GeometryCommand>();
  ASSERT_GE(geo.size(), 4u);
  // Each segment is stored as its own pair of end points, 12 * 2 = 24, without sharing vertices
  // between neighbours.
  EXPECT_EQ(geo[0]->vertices.size(), 24u) << "12 segments";
  EXPECT_EQ(geo[1]->kind, GeometryCommand::Kind::Points);
  auto clips = drawn().all<ClipPushCommand>();
  ASSERT_EQ(clips.size(), 1u);
  EXPECT_TRUE(clips[0]->inverted);
  // The stencil's single rectangle reaches the clip as two polygons.
  EXPECT_EQ(clips[0]->polygons.size(), 2u);
  EXPECT_EQ(drawn().count<ClipPopCommand>(), 1u);
  auto quads = drawn().all<QuadCommand>();
  ASSERT_EQ(quads.size(), 1u);
  // At 50 percent the 8-pixel width becomes 8 * 0.5 = 4.
  EXPECT_FLOAT_EQ(quads[0]->corners[1].x - quads[0]->corners[0].x, 4.f) << "half of an 8-pixel bar";
}

}  // namespace
