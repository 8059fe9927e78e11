#pragma once
// A particle effect: its description file and, read from that file when the
// table loads, the description's key/value map every system of this id is
// created from. Row of "config/particle.csv".
#include <string>
#include <unordered_map>

struct CiParticle {
  std::string Id;
  std::string ValueMapData;  // particle description file (property list)
  // Filled by the converter, not a column: the top-level entries of the
  // description as text (numbers as written, <true/> as "true").
  std::unordered_map<std::string, std::string> ValueMap;
};
