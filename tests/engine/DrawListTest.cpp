#include "engine/DrawList.h"

#include <gtest/gtest.h>

using namespace engine;

// Clearing keeps the command objects for the next frame; what a frame shows
// must still be exactly what it drew, never a field left from an older one.
TEST(DrawList, ReusedSlotsShowOnlyThisFramesCommands) {
  DrawList list;
  list.reserve(8);  // so the slots stay where they are and can be compared
  QuadCommand& a = list.newQuad();
  a.texture = "/content/pictures/pieces/red.png";
  a.rotated = true;
  list.addText(TextCommand{});
  list.popClip();
  ASSERT_EQ(list.size(), 3u);

  list.clear();
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(list.commands().empty());

  // Same kind in the same slot: the object is reused, the caller sets it anew.
  QuadCommand& b = list.newQuad();
  EXPECT_EQ(&b, &a);
  // A different kind replaces what the slot held.
  QuadCommand& c = list.newQuad();
  EXPECT_EQ(list.count<QuadCommand>(), 2u);
  EXPECT_EQ(list.count<TextCommand>(), 0u);
  EXPECT_TRUE(c.texture.empty());
  EXPECT_FALSE(c.rotated);
  list.addGeometry(GeometryCommand{});
  EXPECT_EQ(list.size(), 3u);
  EXPECT_EQ(list.count<ClipPopCommand>(), 0u);
}
