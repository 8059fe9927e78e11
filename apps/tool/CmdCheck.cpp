// quillmere-tool check [CONTENT_DIR] [--strict]: loads what the game loads and
// lists every content error as "file: message", then a summary line.
#include <cstdio>
#include <filesystem>

#include <unistd.h>

#include "ToolCommand.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {

int runCheck(const std::vector<std::string>& args) {
  bool strict = false;
  std::string dir;
  for (auto& a : args) {
    if (a == "--strict")
      strict = true;
    else if (!a.empty() && a[0] == '-')
      return ToolFail("check: unknown option " + a);
    else if (dir.empty())
      dir = a;
    else
      return ToolFail("check: more than one content directory given");
  }
  if (dir.empty()) dir = QM_CONTENT_DIR;
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return ToolFail("check: no content directory at " + dir);

  CheckReport report;
  report.contentDir = std::filesystem::absolute(dir).lexically_normal().string();
  if (report.contentDir.back() != '/') report.contentDir.push_back('/');
  auto* files = engine::FileUtils::getInstance();
  files->setContentRoot(report.contentDir);
  files->addSearchPath("studio");
  // Checking must never touch a player's settings or saves: whatever the
  // loaders write goes to a scratch folder.
  std::string scratch = (std::filesystem::temp_directory_path() / ("quillmere-check-" + std::to_string(::getpid()))).string();
  files->setWritablePath(scratch);

  for (auto& checker : CheckRegistry::sorted()) checker.run(report);
  std::filesystem::remove_all(scratch, ec);

  for (auto& e : report.errors) std::printf("%s\n", e.c_str());
  for (auto& p : report.pending) std::printf("pending: %s\n", p.c_str());
  std::printf("%d tables, %d rows, %zu errors\n", report.tables, report.rows, report.errors.size());
  if (!report.pending.empty()) std::printf("pending: %zu\n", report.pending.size());
  return strict && !report.errors.empty() ? 1 : 0;
}

QM_TOOL_COMMAND("check", "[CONTENT_DIR] [--strict]: load all content and report its errors", runCheck);

}  // namespace
