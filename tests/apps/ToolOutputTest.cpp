// What quillmere-tool prints: its help, and data messages as UTF-8.
#ifdef QM_TOOL_BIN
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/TextEncoding.h"
#include "data/Csv.h"
#include "RunCommand.h"

namespace fs = std::filesystem;

namespace {

std::string tool() { return std::string("ASAN_OPTIONS=detect_leaks=0 ") + QM_TOOL_BIN; }

// Each command is listed once, by its name and then its arguments.
TEST(ToolOutput, HelpListsEachCommandWithItsArgumentsOnce) {
  int status = 0;
  std::string out = RunCommand(tool() + " help", &status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("\n  save show DIR: "), std::string::npos) << out;
  for (const char* name : {"check", "container", "kvg", "layout", "map", "save", "table"}) {
    std::string doubled = std::string("  ") + name + " " + name + " ";
    EXPECT_EQ(out.find(doubled), std::string::npos) << out;
    EXPECT_NE(out.find(std::string("\n  ") + name + " "), std::string::npos) << name;
  }
}

// A table with a syntax error: the message is the game's own, in UTF-8.
TEST(ToolOutput, ACsvSyntaxErrorIsPrintedAsUtf8) {
  fs::path file = fs::temp_directory_path() / ("qm_tool_" + std::to_string(::getpid()) + ".csv");
  std::ofstream(file, std::ios::binary) << "FieldOrientation=Landscape\r\nfree\r\nId,A\r\n\r\n1,2\r\n";
  int status = 0;
  std::string out = RunCommand(tool() + " table " + file.string(), &status);
  fs::remove(file);
  EXPECT_NE(status, 0) << out;
  EXPECT_TRUE(TextEncoding::IsUtf8(out)) << out;
  EXPECT_NE(out.find(TextEncoding::GbkToUtf8(Csv::ErrorEmptyLine())), std::string::npos) << out;
}

}  // namespace
#endif
