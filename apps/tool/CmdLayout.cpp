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

// Prints one layout for the command and checks the descriptions under the content folder for the
// content check. The command resolves the name, reads the file, parses it and lets printNode write
// the tree by recursion, two spaces deeper per level, before the clips and tracks. The check picks
// a parser by file suffix and hands the result to CheckLayoutFiles or CheckPicture, which report
// under the path relative to the content folder. That check needs the content root and search
// paths set beforehand.
void printNode(const engine::LayoutNodeDesc& n, int depth) {
  std::string indent(static_cast<size_t>(depth) * 2, ' ');
  // One of the two attributes is enough to print a size, with a dash for the other: width 120
  // alone gives "120x-".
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
    // Binary mode and the explicit count in append keep the bytes just as they are in the file,
    // zero bytes included.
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
  // A layout without a timeline is a normal result, so this returns success.
  if (!desc.hasTimeline) {
    std::printf("no timeline\n");
    return 0;
  }
  // Frames become seconds at 60 per second: 90 frames print as 1.500.
  std::printf("timeline %d frames (%.3f s at 60 fps)\n", desc.timeline.duration, desc.timeline.duration / 60.0);
  for (auto& c : desc.timeline.clips) std::printf("  clip %s frames %d-%d\n", c.name.c_str(), c.start, c.end);
  for (auto& t : desc.timeline.tracks) {
    std::printf("  track %s:", t.target.c_str());
    // A key at frame 30 with the event "hit" prints as 30(hit), one without an event as 30. The
    // temporary string lives until printf returns, so its c_str stays valid.
    for (auto& k : t.keys) std::printf(" %d%s", k.frame, k.event.empty() ? "" : ("(" + k.event + ")").c_str());
    std::printf("\n");
  }
  return 0;
}

// Every file a layout node names (pictures, nested layouts, particles) must
// be there; the engine resolves them through the search paths.
void CheckLayoutFiles(CheckReport& report, const std::string& rel, const engine::LayoutNodeDesc& node) {
  // Only these attributes are taken as file names. A new attribute that names a file has to be
  // added here, or the check passes over it.
  static const char* const kFileAttributes[] = {"file", "normal", "pressed", "disabled", "background", "plist"};
  auto* files = engine::FileUtils::getInstance();
  for (const char* attr : kFileAttributes) {
    const std::string* value = node.find(attr);
    if (value == nullptr || value->empty()) continue;
    std::string path = *value;
    // Nested layouts are named as .csb but read from another path, so that path is the one to look
    // for.
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".csb") == 0) path = engine::layoutPathFor(path);
    // The name is tested as written in the layout, before the path is looked up, so a name leading
    // outside is never reported as merely missing.
    if (!engine::FileUtils::isContentName(*value))
      report.Error(rel, "line " + std::to_string(node.line) + ": " + attr + " \"" + *value +
                            "\" leads outside the content folder");
    else if (!files->isFileExist(path))
      report.Error(rel, "line " + std::to_string(node.line) + ": " + attr + " " + *value + " is missing");
  }
  for (const auto& child : node.children) CheckLayoutFiles(report, rel, child);
}

// A picture an armature or skeleton description names, resolved against it.
void CheckPicture(CheckReport& report, const std::string& rel, const std::string& what, const std::string& path) {
  // An empty path means the description names no picture here, which is no error.
  if (path.empty()) return;
  auto* files = engine::FileUtils::getInstance();
  if (!files->isAllowedPath(path))
    report.Error(rel, what + " picture leads outside the content folder");
  else if (!files->isFileExist(path))
    report.Error(rel, what + " picture " +
                          std::filesystem::path(path).lexically_relative(report.contentDir).string() + " is missing");
}

// Every layout, armature and skeleton description under the content folder
// must parse, and the pictures it names must be there.
void checkDescriptions(CheckReport& report) {
  std::error_code ec;
  // increment(ec) stores a failure in ec where ++ would throw, and the loop condition then ends
  // the walk.
  for (auto it = std::filesystem::recursive_directory_iterator(report.contentDir, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    std::string name = it->path().filename().string();
    auto ends = [&](const std::string& suffix) {
      // The name must be longer than the suffix: "menu.layout.xml" matches, a file called just
      // ".layout.xml" does not.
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
    // The armature and skeleton parsers get the description's own folder, with the closing slash,
    // to resolve its pictures against.
    std::string dir = it->path().parent_path().string() + "/";
    bool ok;
    if (layout) {
      engine::LayoutDesc desc;
      ok = engine::parseLayout(text, desc, error);
      if (ok) CheckLayoutFiles(report, rel, desc.root);
    } else if (armature) {
      std::vector<engine::ArmatureData> list;
      ok = engine::parseArmatureFile(text, dir, list, error);
      // This loop does not wait for ok, so armatures already in the list are checked even if the
      // parse failed. The other two branches check pictures only after a successful parse.
      for (const auto& a : list) {
        CheckPicture(report, rel, "armature \"" + a.name + "\"", a.image);
        for (const auto& m : a.movements)
          for (const auto& frame : m.frames)
            CheckPicture(report, rel, "armature \"" + a.name + "\" movement \"" + m.name + "\" frame", frame);
      }
    } else {
      engine::SkeletonData data;
      ok = engine::parseSkeletonFile(text, dir, data, error);
      if (ok) {
        CheckPicture(report, rel, "skeleton", data.image);
        for (const auto& skin : data.skins) CheckPicture(report, rel, "skin \"" + skin.name + "\"", skin.image);
      }
    }
    // The three parsers share ok and error, so a failed parse of either kind is reported here,
    // once per file.
    if (!ok) report.Error(rel, error);
  }
}

}  // namespace

QM_TOOL_COMMAND("layout", "FILE: print a layout's node tree and timeline clips (FILE.csb reads FILE.layout.xml)",
                runLayout);
QM_CONTENT_CHECK("41-layouts", checkDescriptions);
