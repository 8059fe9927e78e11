// quillmere-tool layout FILE: the node tree and timeline clips of a layout
// (a "*.csb" name or the "*.layout.xml" file itself).
#include <cstdio>
#include <filesystem>
#include <string>

#include "ToolCommand.h"
#include "engine/AnimationData.h"
#include "engine/FileUtils.h"
#include "engine/LayoutData.h"

namespace {

void printNode(const engine::LayoutNodeDesc& n, int depth) {
  std::string indent(static_cast<size_t>(depth) * 2, ' ');
  std::string size = n.find("width") || n.find("height") ? n.get("width", "-") + "x" + n.get("height", "-") : "auto";
  std::printf("%s%s \"%s\" at (%s, %s) size %s", indent.c_str(), n.type.c_str(), n.get("name").c_str(),
              n.get("x", "0").c_str(), n.get("y", "0").c_str(), size.c_str());
  if (n.find("userData")) std::printf(" userData \"%s\"", n.get("userData").c_str());
  if (n.find("file")) std::printf(" file %s", n.get("file").c_str());
  std::printf("\n");
  for (auto& c : n.children) printNode(c, depth + 1);
}

int runLayout(const std::vector<std::string>& args) {
  if (args.size() != 1) return ToolFail("layout: give one layout file");
  std::string file = engine::layoutPathFor(args[0]);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return ToolFail("layout: no file at " + file);
  std::string text;
  {
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return ToolFail("layout: cannot read " + file);
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
  }
  engine::LayoutDesc desc;
  std::string error;
  if (!engine::parseLayout(text, desc, error)) return ToolFail("layout: " + file + ": " + error);
  std::printf("layout %s\n", file.c_str());
  printNode(desc.root, 0);
  if (!desc.hasTimeline) {
    std::printf("no timeline\n");
    return 0;
  }
  std::printf("timeline %d frames (%.3f s at 60 fps)\n", desc.timeline.duration, desc.timeline.duration / 60.0);
  for (auto& c : desc.timeline.clips) std::printf("  clip %s frames %d-%d\n", c.name.c_str(), c.start, c.end);
  for (auto& t : desc.timeline.tracks) {
    std::printf("  track %s:", t.target.c_str());
    for (auto& k : t.keys) std::printf(" %d%s", k.frame, k.event.empty() ? "" : ("(" + k.event + ")").c_str());
    std::printf("\n");
  }
  return 0;
}

// Every layout, armature and skeleton description under the content folder
// must parse.
void checkDescriptions(CheckReport& report) {
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(report.contentDir, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    std::string name = it->path().filename().string();
    auto ends = [&](const std::string& suffix) {
      return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    bool layout = ends(".layout.xml"), armature = ends(".armature.xml"), skeleton = ends(".skeleton.xml");
    if (!layout && !armature && !skeleton) continue;
    std::string rel = std::filesystem::relative(it->path(), report.contentDir).string();
    std::string text, error;
    if (!engine::FileUtils::getInstance()->readFile(it->path().string(), text)) {
      report.Error(rel, "cannot read");
      continue;
    }
    std::string dir = it->path().parent_path().string() + "/";
    bool ok;
    if (layout) {
      engine::LayoutDesc desc;
      ok = engine::parseLayout(text, desc, error);
    } else if (armature) {
      std::vector<engine::ArmatureData> list;
      ok = engine::parseArmatureFile(text, dir, list, error);
    } else {
      engine::SkeletonData data;
      ok = engine::parseSkeletonFile(text, dir, data, error);
    }
    if (!ok) report.Error(rel, error);
  }
}

}  // namespace

QM_TOOL_COMMAND("layout", "FILE: print a layout's node tree and timeline clips (FILE.csb reads FILE.layout.xml)",
                runLayout);
QM_CONTENT_CHECK("41-layouts", checkDescriptions);
