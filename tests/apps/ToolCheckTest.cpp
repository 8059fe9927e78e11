// Runs `quillmere-tool check` on a copy of the sample content with one fault
// put in, as a content author would meet it: each fault must be reported,
// by file, and fail a strict check.
#ifdef QM_TOOL_BIN
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include "RunCommand.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps line ends as they are, so Replace writes back the same bytes apart from its
// one change. A file that cannot be opened reads as an empty string, which Replace then reports as
// lacking the text.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Changes the first match only. The ASSERT needs a void function and leaves just this one: the
// calling test is marked as failed but goes on with the content unchanged.
void Replace(const fs::path& p, const std::string& what, const std::string& with) {
  std::string text = Read(p);
  auto at = text.find(what);
  ASSERT_NE(at, std::string::npos) << p << " lacks " << what;
  // The temporary stream is closed at the end of this statement, so the whole text is on disk
  // before the tool starts.
  std::ofstream(p, std::ios::binary) << text.replace(at, what.size(), with);
}

// A level "99" on a small fixture board (one kind of piece among red ones)
// with the stage of level 1, asking for `targets` (names, then counts).
void AddFixtureLevel(const fs::path& content, const std::string& board, const std::string& names,
                     const std::string& counts) {
  // copy_file throws when the destination exists, so one content copy can take each board only
  // once.
  fs::copy_file(fs::path(QM_FIXTURES_DIR) / "targets" / (board + ".tmx"), content / "maps/boards" / ("check_" + board + ".tmx"));
  // The row is appended without a leading newline, so the table must already end in one. The
  // quotes keep each comma list in a single field; names "Locker,Enemy" with counts "1,1" ask for
  // one of each.
  std::ofstream(content / "config/level.csv", std::ios::app)
      << "99,maps/boards/check_" << board << ".tmx,\"0,0\",maps/stages/level_01.tmx,\"0,800\",9,"
      << "\"EliminationRed,EliminationGreen,EliminationBlue,EliminationYellow,EliminationPurple\",\"100,0,0,0,0\",\""
      << names << "\",\"" << counts << "\",LevelDescription1,5,1,30,bgmLevel,LevelName1\n";
}

// The name becomes both the test's suffix and a part of its folder name, so it must be unique and
// hold only letters, digits or underscores.
struct Fault {
  const char* name;
  std::function<void(const fs::path& content)> breakIt;
  std::string expected;  // a part of one reported line
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the struct's
// raw bytes.
void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

class ToolCheckFault : public ::testing::TestWithParam<Fault> {
 protected:
  void TearDown() override {
    // With an error code, remove_all does not throw, so a failed clean-up cannot fail the case.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Kept as a member so that TearDown removes the copy even when the body ends early by an
  // exception.
  fs::path dir_;
};

TEST_P(ToolCheckFault, IsReported) {
  const Fault& f = GetParam();
  // The process id keeps test processes running side by side apart, and the fault's name keeps the
  // cases apart.
  dir_ = fs::temp_directory_path() / ("qm_toolcheck_" + std::to_string(::getpid()) + "_" + f.name);
  // A folder left under the same name would make the copy below throw on the first file that
  // already exists.
  fs::remove_all(dir_);
  fs::create_directories(dir_);
  fs::copy(QM_CONTENT_DIR, dir_ / "content", fs::copy_options::recursive);
  f.breakIt(dir_ / "content");
  int status = 0;
  const std::string out = RunCommand(std::string(QM_TOOL_BIN) + " check --strict " + (dir_ / "content").string(), &status);
  EXPECT_NE(out.find(f.expected), std::string::npos) << "expected ..." << f.expected << "...\ngot:\n" << out;
  // The status must be exactly 1, so a tool that prints the message but ends in some other way
  // still fails the case.
  EXPECT_EQ(status, 1) << out;
}

// Each expected text stops before details that depend on the content, such as how many enemies the
// stage holds. HugeEliminationLimit writes a number too big for 32 bits and expects it reported as
// 2147483647, the largest 32-bit int.
INSTANTIATE_TEST_SUITE_P(
    Check, ToolCheckFault,
    ::testing::Values(
        Fault{"PiecePicture", [](const fs::path& c) { fs::remove(c / "pictures/pieces/red.png"); },
              "pictures/pieces/red.png"},
        Fault{"TilesetImage", [](const fs::path& c) { fs::remove(c / "maps/boards/board.png"); },
              "maps/boards/level_01.tmx: tileset \"board\" image maps/boards/board.png is missing"},
        Fault{"LanguageMissing", [](const fs::path& c) { fs::remove(c / "language/language.xml"); },
              "language/language.xml: missing"},
        Fault{"LanguageBroken",
              [](const fs::path& c) { std::ofstream(c / "language/language.xml") << "<Workbook><Worksheet"; },
              "language/language.xml: cannot be read"},
        Fault{"UnknownTileNumber",
              [](const fs::path& c) {
                Replace(c / "maps/boards/level_01.tmx", "2,1,2,1,2,1,2,1,2,", "2,1,2,1,99,1,2,1,2,");
              },
              "maps/boards/level_01.tmx: layer \"Background\" uses tile number 99"},
        Fault{"ArmatureOfTheReshuffle",
              [](const fs::path& c) {
                Replace(c / "studio/animations/armatures/effects.armature.xml", "name=\"sisuo_sn\"", "name=\"sisuo\"");
              },
              "armature \"sisuo_sn\" is in no armature description"},
        Fault{"LayoutPicture",
              [](const fs::path& c) { fs::remove(c / "pictures/ui/panel_small.png"); },
              "exit.layout.xml: line 6: file pictures/ui/panel_small.png is missing"},
        Fault{"MapOutsideContent",
              [](const fs::path& c) { Replace(c / "config/level.csv", "maps/boards/level_01.tmx", "../../level_01.tmx"); },
              "MapFileName \"../../level_01.tmx\" leads outside the content folder"},
        Fault{"BoardTooBig",
              [](const fs::path& c) {
                // The trailing "tilewidth" ties the match to the map element, since a layer has a
                // width and height too.
                Replace(c / "maps/boards/level_01.tmx", "width=\"9\" height=\"10\" tilewidth", "width=\"65\" height=\"65\" tilewidth");
              },
              "the board is 65 x 65 cells"},
        Fault{"HugeEliminationLimit",
              [](const fs::path& c) { Replace(c / "config/general.csv", "\n1,0.08,3,", "\n1,0.08,99999999999999999999,"); },
              "EliminationLimitNum 2147483647 is outside its range"},
        Fault{"LevelWithoutMapNode", [](const fs::path& c) { AddFixtureLevel(c, "red", "EliminationRed", "5"); },
              "level 99 has no node on the map"},
        Fault{"TargetKindNotOnTheBoard", [](const fs::path& c) { AddFixtureLevel(c, "red", "Locker,Enemy", "1,1"); },
              "level 99 (maps/boards/check_red.tmx / maps/stages/level_01.tmx): target \"Locker\" asks for 1, but "
              "the board holds no Locker and nothing in the level brings one"},
        Fault{"TargetColourNeverFalls", [](const fs::path& c) { AddFixtureLevel(c, "red", "EliminationBlue", "1"); },
              "target \"EliminationBlue\" asks for 1, but the board holds no EliminationBlue"},
        Fault{"TargetMoreThanCanAppear", [](const fs::path& c) { AddFixtureLevel(c, "rock", "Rock,Enemy", "2,1"); },
              "target \"Rock\" asks for 2, but at most 1 can ever appear"},
        Fault{"MoreEnemiesThanTheStageHolds", [](const fs::path& c) { AddFixtureLevel(c, "red", "Enemy", "500"); },
              "target \"Enemy\" asks for 500, but the stage holds only"}),
    [](const auto& info) { return std::string(info.param.name); });

// The tool resolves a relative content folder the way the game does.
TEST(ToolCheck, ARelativeContentFolderChecksClean) {
  const fs::path before = fs::current_path();
  // The working directory belongs to the whole process, so it is put back right after the command,
  // before any check.
  fs::current_path(fs::path(QM_CONTENT_DIR).parent_path());
  int status = 0;
  const std::string out = RunCommand(std::string(QM_TOOL_BIN) + " check --strict content", &status);
  fs::current_path(before);
  EXPECT_EQ(status, 0) << out;
  // The comma and space matter: "10 errors" also contains "0 errors", but not ", 0 errors".
  EXPECT_NE(out.find(", 0 errors"), std::string::npos) << out;
}

}  // namespace
#endif
