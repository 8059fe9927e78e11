// Content check of the start-up screens: the loading screen, the intro and
// the change-scene cover have the nodes and clips the game looks up, and
// the loading screen's animations their "Show".
#include <string>
#include <vector>

#include "ToolCommand.h"
#include "app/SceneTransition.h"
#include "engine/CSLoader.h"
#include "engine/LayoutData.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Timeline.h"
#include "startup/AnimatedTitles.h"
#include "startup/LyrGameLoading.h"

namespace {

// Loads each start-up layout by its csb name and looks up the names the game depends on, so a
// renamed node or clip shows as a report line. CheckStartup calls Check once per layout with a
// list of node names and a list of clip names, either of which may be empty. A layout that cannot
// be read gives one error and ends that call; otherwise each missing name gets its own error.
void Check(CheckReport& report, const char* csb, const std::vector<const char*>& nodes,
           const std::vector<const char*>& clips) {
  const std::string file = engine::layoutPathFor(csb);
  engine::RefPtr<engine::Node> root = engine::CSLoader::createNode(csb);
  // The timeline is asked for only when the root exists, so the one test below covers both
  // failures.
  engine::RefPtr<engine::ActionTimeline> timeline = root ? engine::CSLoader::createTimeline(csb) : nullptr;
  if (!root || !timeline) {
    report.Error(file, "the layout cannot be read");
    return;
  }
  for (const char* name : nodes)
    if (root->findChildByNameBreadthFirst(name) == nullptr && root->getName() != name)
      report.Error(file, std::string("no node named \"") + name + "\"");
  for (const char* clip : clips)
    if (!timeline->IsAnimationInfoExists(clip)) report.Error(file, std::string("no clip \"") + clip + "\"");
}

void CheckStartup(CheckReport& report) {
  engine::LogCapture quiet;
  // The clip list is empty, yet the layout must still have a readable timeline to pass Check.
  Check(report, LyrGameLoading::kLayoutFile,
        {"txtInfo", "LoadingProgress", "LoadingBar", "txtProgress", "StartGamePrompt", "bg", "txtVersion",
         "ClickRegion"},
        {});
  Check(report, LyrGameLoading::kStartPromptCsb, {}, {"Show"});
  Check(report, LyrGameLoading::kHomeCsb, {}, {"Show"});
  Check(report, AnimatedTitles::kLayoutFile, {"Hint", "ClickRegion"}, {"Show", "Show2"});
  Check(report, AnimatedTitles::kHintCsb, {}, {"Show"});
  Check(report, SceneTransition::kChangeSceneCsb, {"txtTips"}, {"Close", "Open"});
}

QM_CONTENT_CHECK("15-startup", CheckStartup);

}  // namespace
