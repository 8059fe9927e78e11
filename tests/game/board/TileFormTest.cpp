/*
 * Checks how named tile forms are loaded from a tile map file, turned into cell offsets, merged
 * and clipped to the map. The fixture tests fill the shared catalogue from a small file before
 * each test and empty it afterwards, while the content tests load the shipped file into a TileForm
 * of their own. Cell lists are compared element by element, so their order is part of what is
 * checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entity/MapData.h"
#include "board/TileForm.h"
#include "engine/FileUtils.h"
#include "engine/Ref.h"
#include "PrintVec2.h"

namespace {
const std::string kForms = QM_FIXTURES_DIR "/entity/forms.tmx";
using Cells = std::vector<engine::Vec2>;

class TileFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    forms = TileForm::GetInstance();
    ASSERT_TRUE(forms->Load(kForms));
    // Releases whatever loading left in the autorelease pool, so the tests read the catalogue once
    // such temporaries are gone.
    engine::AutoreleasePool::getInstance()->clear();
  }
  void TearDown() override {
    // The catalogue is a singleton and would otherwise carry its forms into the next test.
    forms->Clear();
    engine::AutoreleasePool::getInstance()->clear();
  }
  TileForm* forms = nullptr;
};
}  // namespace

TEST_F(TileFormTest, LayersBecomeFormsInFileOrder) {
  EXPECT_EQ(forms->GetFormNames(), (std::vector<std::string>{"RightOne", "Plus", "Line", "NoCenter"}));
  // Centre minus member: a member drawn right of the centre reaches left.
  EXPECT_EQ(forms->GetForm("RightOne"), (Cells{{0, 0}, {-1, 0}}));
  EXPECT_EQ(forms->GetForm(std::vector<std::string>{"RightOne"}, {4, 4}), (Cells{{4, 4}, {3, 4}}));
  EXPECT_TRUE(forms->GetForm("Missing").empty());
}

TEST_F(TileFormTest, FormWithoutCentreUsesTheOrigin) {
  EXPECT_FALSE(forms->HasCenter("NoCenter"));
  EXPECT_TRUE(forms->HasCenter("Plus"));
  // With no centre drawn, (0, 0) stands in for it in the same subtraction: a member at (1, 0)
  // gives (-1, 0).
  EXPECT_EQ(forms->GetForm("NoCenter"), (Cells{{0, 0}, {-1, 0}}));
}

TEST_F(TileFormTest, LoadingAgainReplacesTheCatalogue) {
  ASSERT_TRUE(forms->Load(kForms));
  EXPECT_EQ(forms->GetFormNames().size(), 4u);
  // A file that cannot be read keeps what was there.
  EXPECT_FALSE(forms->Load(QM_FIXTURES_DIR "/entity/no_such_forms.tmx"));
  EXPECT_EQ(forms->GetFormNames().size(), 4u);
}

// RightOne at (4, 4) gives (4, 4) and (3, 4). Plus then adds just (4, 5), (5, 4) and (4, 3),
// because its other two cells are already listed.
TEST_F(TileFormTest, UnionKeepsEachCellOnceInTheOrderNamed) {
  struct Case {
    const char* what;
    std::vector<std::string> names;
    engine::Vec2 at;
    Cells want;
  };
  const Case cases[] = {
      {"one form", {"Plus"}, {4, 4}, {{4, 5}, {5, 4}, {4, 4}, {3, 4}, {4, 3}}},
      {"overlap counted once", {"RightOne", "Plus"}, {4, 4}, {{4, 4}, {3, 4}, {4, 5}, {5, 4}, {4, 3}}},
      {"order follows the names", {"Plus", "RightOne"}, {4, 4}, {{4, 5}, {5, 4}, {4, 4}, {3, 4}, {4, 3}}},
      {"unknown names skipped", {"Nope", "RightOne", "Nope"}, {1, 1}, {{1, 1}, {0, 1}}},
      {"line", {"Line"}, {0, 0}, {{1, 0}, {0, 0}, {-1, 0}, {-2, 0}}},
      {"nothing", {}, {0, 0}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(forms->GetForm(c.names, c.at), c.want) << c.what;
}

TEST_F(TileFormTest, ClippingToTheMapKeepsOrder) {
  MapData::GetInstance()->Reset(9, 9);
  EXPECT_EQ(forms->GetFormInMap({"Line"}, {0, 0}), (Cells{{1, 0}, {0, 0}}));
  // A 9 by 9 map has coordinates 0 to 8, so Plus around (8, 0) loses (9, 0) and (8, -1).
  EXPECT_EQ(forms->GetFormInMap({"Plus"}, {8, 0}), (Cells{{8, 1}, {8, 0}, {7, 0}}));
  Cells cells{{0, 0}, {9, 0}, {0, 9}, {-1, 2}, {8, 8}};
  TileForm::ClipToMap(cells, engine::Size(9, 9));
  EXPECT_EQ(cells, (Cells{{0, 0}, {8, 8}}));
}

TEST(TileFormContent, ShippedFormsAllHaveACentre) {
  TileForm forms;
  ASSERT_TRUE(forms.Load(QM_CONTENT_DIR "/tile_forms/forms.tmx"));
  engine::AutoreleasePool::getInstance()->clear();
  for (const char* name : {"Around", "Column", "Cross", "Row", "Square3"}) {
    EXPECT_TRUE(forms.HasForm(name)) << name;
    EXPECT_TRUE(forms.HasCenter(name)) << name;
  }
  EXPECT_EQ(forms.GetForm("Square3").size(), 9u);
  EXPECT_EQ(forms.GetForm("Cross").size(), 33u);
}

TEST(TileFormContent, LoadsByTheGamesContentPath) {
  auto* files = engine::FileUtils::getInstance();
  const std::string oldRoot = files->getContentRoot();
  const std::vector<std::string> oldPaths = files->getSearchPaths();
  // Root and search paths belong to the shared FileUtils and are put back at the end. The checks
  // in between use EXPECT, which carries on after a failure, so the restoring lines are still
  // reached.
  files->setContentRoot(QM_CONTENT_DIR);
  files->setSearchPaths({"studio"});
  TileForm forms;
  EXPECT_TRUE(forms.Load("tile_forms/forms.tmx"));
  engine::AutoreleasePool::getInstance()->clear();
  EXPECT_TRUE(forms.HasForm("Row"));
  files->setContentRoot(oldRoot);
  files->setSearchPaths(oldPaths);
}
