// quillmere-tool growth [--content DIR] ROLE [--grade G]: a role's grade rows
// from the tables, what each next upgrade costs, and the diamond price of
// those materials for a player who holds none of them (for balancing).
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "ToolCommand.h"
#include "data/CiPlayerRoleGrowth.h"
#include "data/ConfigLoader.h"
#include "data/TablePlayerRoleGrowth.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "growth/DiamondExchangeIntoMaterialCalc.h"

namespace {

// Loads the tables of a content folder and prints one role's grades from a chosen grade upward. A
// row's material counts are the cost of the step to the next grade, so the highest grade prints
// without any. PriceText fills the two diamond columns and shows a negative price as not sold. The
// content root and the writable path must be set before the loader runs, and the exchange prices
// are taken from the tables only after it.
std::string PriceText(int price) { return price < 0 ? std::string("not sold") : std::to_string(price); }

int RunGrowth(const std::vector<std::string>& args) {
  std::string dir = QM_CONTENT_DIR, role;
  int fromGrade = 1;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--grade" || args[i] == "--content") {
      if (i + 1 >= args.size()) return ToolFail("growth: " + args[i] + " needs a value");
      // This moves i on to the value, so the option's own name is now at i - 1.
      const std::string value = args[++i];
      if (args[i - 1] == "--content") {
        dir = value;
        continue;
      }
      char* end = nullptr;
      fromGrade = static_cast<int>(std::strtol(value.c_str(), &end, 10));
      // strtol leaves end at the first character it could not use, so "3x" is refused at the x. An
      // empty value leaves end at the terminator and needs its own test.
      if (value.empty() || *end != '\0' || fromGrade < 1) return ToolFail("growth: --grade wants a grade from 1");
    } else if (!args[i].empty() && args[i][0] == '-') {
      return ToolFail("growth: unknown option " + args[i]);
    } else if (role.empty()) {
      role = args[i];
    } else {
      return ToolFail("growth: give one role");
    }
  }
  if (role.empty()) return ToolFail("growth: give a role id, e.g. PlayerRoleTiger");
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return ToolFail("growth: no content directory at " + dir);

  auto* files = engine::FileUtils::getInstance();
  files->setContentRoot(std::filesystem::absolute(dir).lexically_normal().string());
  // The process id in the name keeps two runs at the same time out of each other's folder.
  const std::string scratch =
      (std::filesystem::temp_directory_path() / ("quillmere-growth-" + std::to_string(::getpid()))).string();
  files->addSearchPath("studio");
  files->setWritablePath(scratch);
  ConfigLoader loader;
  {
    // Table problems are `check`'s business; the cost table stays readable.
    engine::LogCapture quiet;
    loader.Load();
  }
  std::filesystem::remove_all(scratch, ec);

  const auto grades = TablePlayerRoleGrowth::GetInstance()->GradesOf(role);
  if (grades.empty()) return ToolFail("growth: no growth rows for " + role);
  // Starting at the highest grade is allowed: of 5 grades, 5 prints a single row and 6 is refused.
  if (fromGrade > static_cast<int>(grades.size()))
    return ToolFail("growth: " + role + " has " + std::to_string(grades.size()) + " grades");
  const auto exchange = DiamondExchangeIntoMaterialCalc::FromTable();

  std::printf("%s: %zu grades\n", role.c_str(), grades.size());
  std::printf("grade  attack  skill need  material1  material2  diamonds1  diamonds2\n");
  int total1 = 0, total2 = 0;
  for (int g = fromGrade; g <= static_cast<int>(grades.size()); ++g) {
    // Grades count from 1 and the list from 0, so grade 1 is grades[0]. The argument check keeps
    // fromGrade at 1 or more, and so the index in range.
    const CiPlayerRoleGrowth* row = grades[g - 1];
    if (g == static_cast<int>(grades.size())) {
      std::printf("%5d  %6d  %10d  (highest grade)\n", g, row->AttackValue, row->SkillNeed);
      break;
    }
    // Only the steps printed are summed: from grade 3 of 5 these are rows 3 and 4, and from the
    // highest grade both totals stay 0.
    total1 += row->Material1;
    total2 += row->Material2;
    std::printf("%5d  %6d  %10d  %9d  %9d  %9s  %9s\n", g, row->AttackValue, row->SkillNeed, row->Material1,
                row->Material2, PriceText(exchange.PriceOf(1, row->Material1)).c_str(),
                PriceText(exchange.PriceOf(2, row->Material2)).c_str());
  }
  std::printf("to the highest grade: material1 %d, material2 %d\n", total1, total2);
  return 0;
}

QM_TOOL_COMMAND("growth", "[--content DIR] ROLE [--grade G]: a role's grade rows, upgrade costs and diamond prices",
                RunGrowth);

}  // namespace
