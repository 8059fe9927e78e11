#pragma once
// Reader of XML property lists (particle descriptions): <dict>, <array>,
// <string>, <integer>, <real>, <true/>, <false/>, <date> (as string),
// <data> (base64 text kept as string).
#include <string>

#include "engine/Value.h"

namespace engine {

// Reads the file through FileUtils (search paths apply). A missing or
// malformed file gives an empty map and a log line (category "file").
ValueMap plistToValueMap(const std::string& path);
// Same, from the text of a plist.
ValueMap plistDataToValueMap(const std::string& xml);
// The root <array> of a plist; empty when the root is not an array.
ValueVector plistToValueVector(const std::string& path);

}  // namespace engine
