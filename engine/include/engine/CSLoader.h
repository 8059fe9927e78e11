#pragma once
// Builds node trees and timelines from layout files. The game names layouts
// "*.csb"; the reader loads our XML format from "<stem>.layout.xml" in the
// same folder (docs/formats.md).
#include <string>

#include "engine/LayoutData.h"
#include "engine/Node.h"
#include "engine/Timeline.h"

namespace engine {

class CSLoader {
 public:
  static CSLoader* getInstance();
  // Null and a logged error (category "layout") when the file is missing
  // or damaged.
  static Node* createNode(const std::string& filename);
  // The layout's timeline (an empty one when the layout has none); null
  // when the file is missing or damaged.
  static ActionTimeline* createTimeline(const std::string& filename);
  // From parsed data (tests, tools, fuzzing).
  static Node* createNodeFromDesc(const LayoutDesc& desc);
  // Forgets cached layouts (content changed on disk, tests).
  static void purgeCache();
};

}  // namespace engine
