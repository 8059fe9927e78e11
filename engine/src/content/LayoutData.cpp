/*
 * Turns layout XML into a tree of node descriptions plus an optional timeline, and answers typed
 * questions about each node's attributes. Loading maps the asked path to a layout file, reads it
 * and parses it; the parser checks types, numbers, colours and frames on the way, and the first
 * error ends the parse. Each node indexes its attributes once they are copied, and lookups use
 * that index as long as the attribute count still matches. Text, number and flag getters answer
 * absent keys with an empty string or the caller's fallback.
 */
#include "engine/LayoutData.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <set>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

namespace {

// Bounds the parser's recursion; the root is depth 0, so a node at depth 64 still passes.
constexpr int kMaxDepth = 64;
constexpr int kMaxFrame = 60 * 60 * 60;  // an hour of animation

const std::set<std::string>& nodeTypes() {
  static const std::set<std::string> types = {"Node",      "Sprite",     "ImageView", "Text",   "Button",
                                              "CheckBox",  "LoadingBar", "TextField", "ScrollView",
                                              "PageView",  "Layout",     "Panel",     "ProjectNode", "Particle"};
  return types;
}

const std::set<std::string>& keyProperties() {
  static const std::set<std::string> props = {"x", "y", "scaleX", "scaleY", "scale", "rotation",
                                              "opacity", "visible", "color"};
  return props;
}

// Accepts only a whole decimal string: null, "", "12px" and values beyond one billion either way
// give false and leave out unchanged. The bound keeps the cast to int in range.
bool toInt(const char* text, int& out) {
  if (!text) return false;
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || errno == ERANGE || v < -1000000000l || v > 1000000000l) return false;
  out = static_cast<int>(v);
  return true;
}

// The whole text must be one finite number, so "12px" is refused here although getFloat would read
// it as 12.
bool isNumber(const std::string& text) {
  if (text.empty()) return false;
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  return end && *end == '\0' && std::isfinite(v);
}

struct Parser {
  std::string error;
  bool fail(const std::string& msg, int line) {
    // Only the first message is kept, so the innermost cause survives while callers pass false
    // upwards.
    if (error.empty()) error = "line " + std::to_string(line) + ": " + msg;
    return false;
  }

  // Fills out in place and recurses into the children. On failure out stays half filled;
  // parseLayout clears the whole layout then.
  bool node(const tinyxml2::XMLElement* e, LayoutNodeDesc& out, int depth) {
    out.line = e->GetLineNum();
    if (depth > kMaxDepth) return fail("nodes nested too deeply", out.line);
    const char* type = e->Attribute("type");
    out.type = type ? type : "Node";
    if (!isLayoutNodeType(out.type)) return fail("unknown node type '" + out.type + "'", out.line);
    for (auto* a = e->FirstAttribute(); a; a = a->Next()) out.attrs[a->Name()] = a->Value();
    // Must follow the copying of the attributes, because the index records their count and values.
    out.index();
    for (const char* numeric : {"x", "y", "width", "height", "anchorX", "anchorY", "scale", "scaleX", "scaleY",
                                "rotation", "skewX", "skewY", "opacity", "z", "tag", "fontSize", "percent"}) {
      auto it = out.attrs.find(numeric);
      if (it != out.attrs.end() && !isNumber(it->second))
        return fail("attribute " + std::string(numeric) + " is not a number: '" + it->second + "'", out.line);
    }
    for (const char* colour : {"color", "bgColor", "textColor", "outlineColor", "titleColor"}) {
      auto it = out.attrs.find(colour);
      unsigned char rgba[4];
      if (it != out.attrs.end() && !parseLayoutColor(it->second, rgba))
        return fail("attribute " + std::string(colour) + " is not a colour: '" + it->second + "'", out.line);
    }
    for (auto* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
      if (std::string(c->Name()) != "node") return fail("unexpected <" + std::string(c->Name()) + ">", c->GetLineNum());
      out.children.emplace_back();
      // The reference to the new child stays good during the call: the recursion grows only that
      // child's own list, not this one.
      if (!node(c, out.children.back(), depth + 1)) return false;
    }
    return true;
  }

  // Reads clips and tracks in any order. Clip and key frames may lie beyond the stated duration,
  // which is stretched at the end to cover them.
  bool timeline(const tinyxml2::XMLElement* e, LayoutTimelineDesc& out) {
    int duration = 0;
    if (e->Attribute("duration") && (!toInt(e->Attribute("duration"), duration) || duration < 0 ||
                                     duration > kMaxFrame))
      return fail("bad timeline duration", e->GetLineNum());
    int last = 0;
    for (auto* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
      std::string tag = c->Name();
      int line = c->GetLineNum();
      if (tag == "clip") {
        LayoutClip clip;
        clip.name = c->Attribute("name") ? c->Attribute("name") : "";
        if (clip.name.empty()) return fail("clip without a name", line);
        // start may equal end, which makes a clip of a single frame.
        if (!toInt(c->Attribute("start"), clip.start) || !toInt(c->Attribute("end"), clip.end) || clip.start < 0 ||
            clip.end < clip.start || clip.end > kMaxFrame)
          return fail("clip '" + clip.name + "' needs frames 0 <= start <= end", line);
        for (auto& other : out.clips)
          if (other.name == clip.name) return fail("clip '" + clip.name + "' given twice", line);
        last = std::max(last, clip.end);
        out.clips.push_back(clip);
      } else if (tag == "track") {
        LayoutTrack track;
        track.target = c->Attribute("node") ? c->Attribute("node") : "";
        if (track.target.empty()) return fail("track without a node", line);
        for (auto* k = c->FirstChildElement(); k; k = k->NextSiblingElement()) {
          if (std::string(k->Name()) != "key") return fail("unexpected <" + std::string(k->Name()) + ">", k->GetLineNum());
          LayoutKeyFrame key;
          if (!toInt(k->Attribute("frame"), key.frame) || key.frame < 0 || key.frame > kMaxFrame)
            return fail("key without a valid frame", k->GetLineNum());
          // Equal frames are refused too, so a track has at most one key per frame and its keys
          // are sorted as stored.
          if (!track.keys.empty() && key.frame <= track.keys.back().frame)
            return fail("key frames of a track must ascend", k->GetLineNum());
          for (auto* a = k->FirstAttribute(); a; a = a->Next()) {
            std::string name = a->Name();
            if (name == "frame") continue;
            if (name == "tween") {
              key.tween = a->Value();
              if (key.tween != "linear" && key.tween != "step" && key.tween != "easeIn" && key.tween != "easeOut" &&
                  key.tween != "easeInOut")
                return fail("unknown tween '" + key.tween + "'", k->GetLineNum());
            } else if (name == "event") {
              key.event = a->Value();
            } else if (keyProperties().count(name)) {
              std::string v = a->Value();
              unsigned char rgba[4];
              // The value is checked by the kind of property but stored as text, so whoever uses
              // the key converts it again.
              bool ok = name == "visible" ? (v == "true" || v == "false" || v == "1" || v == "0")
                        : name == "color" ? parseLayoutColor(v, rgba)
                                          : isNumber(v);
              if (!ok) return fail("bad value for " + name + ": '" + v + "'", k->GetLineNum());
              key.values[name] = v;
            } else {
              return fail("unknown key property '" + name + "'", k->GetLineNum());
            }
          }
          last = std::max(last, key.frame);
          track.keys.push_back(std::move(key));
        }
        out.tracks.push_back(std::move(track));
      } else {
        return fail("unexpected <" + tag + "> in timeline", line);
      }
    }
    // With duration="30" and a last key at frame 45 the result is 45; without the attribute it is
    // simply the last frame used.
    out.duration = std::max(duration, last);
    return true;
  }
};

}  // namespace

namespace {
// Maps a key to one of 64 bits from its length, first and last characters. "x" gives 1*7 + 120*3 +
// 120 = 487, and 487 & 63 = 39. Different keys can share a bit, so a set bit means "perhaps
// present" and only a clear one proves absence.
uint64_t keyBit(const std::string& key) {
  if (key.empty()) return 1;
  const unsigned h = static_cast<unsigned>(key.size()) * 7u + static_cast<unsigned char>(key.front()) * 3u +
                     static_cast<unsigned char>(key.back());
  return uint64_t{1} << (h & 63u);
}
}  // namespace

// The name's position in the list is the key's numeric value, so the list and the enum must keep
// the same order. Count and anything above it give an empty string.
const std::string& layoutKeyName(LayoutKey key) {
  static const std::string names[] = {
#define QM_LAYOUT_KEY_NAME(k) #k,
      QM_LAYOUT_KEYS(QM_LAYOUT_KEY_NAME)
#undef QM_LAYOUT_KEY_NAME
  };
  static const std::string none;
  const size_t i = static_cast<size_t>(key);
  return i < static_cast<size_t>(LayoutKey::Count) ? names[i] : none;
}

namespace {
const std::map<std::string, LayoutKey, std::less<>>& keysByName() {
  static const std::map<std::string, LayoutKey, std::less<>> keys = [] {
    std::map<std::string, LayoutKey, std::less<>> m;
    for (size_t i = 0; i < static_cast<size_t>(LayoutKey::Count); ++i)
      m.emplace(layoutKeyName(static_cast<LayoutKey>(i)), static_cast<LayoutKey>(i));
    return m;
  }();
  return keys;
}

// What getFloat reads: a leading number, finite.
bool readNumber(const std::string& v, float& out) {
  char* end = nullptr;
  float f = std::strtof(v.c_str(), &end);
  if (end == v.c_str() || !std::isfinite(f)) return false;
  out = f;
  return true;
}
}  // namespace

// Rebuilds everything from attrs: the presence bits, and for known keys the value already
// converted to number, colour and flag. Run it again after changing a value in place, since
// readers notice only a changed number of attributes.
void LayoutNodeDesc::index() {
  keyBits = 0;
  knownValues.clear();
  knownSlots.fill(0);
  const auto& known = keysByName();
  for (const auto& [key, value] : attrs) {
    keyBits |= keyBit(key);
    auto k = known.find(key);
    if (k == known.end()) continue;
    KnownValue& known = knownValues.emplace_back();
    known.text = value;
    known.isNumber = readNumber(value, known.number);
    known.isColor = parseLayoutColor(value, known.color);
    known.isTrue = value == "true" || value == "1";
    // Taken after the append, so the slot is the position plus one and 0 stays free for "not
    // given": the first known value gets slot 1 and is read back at knownValues[0].
    knownSlots[static_cast<size_t>(k->second)] = static_cast<uint8_t>(knownValues.size());
  }
  indexedKeys = attrs.size();
}

const std::string* LayoutNodeDesc::findByName(LayoutKey key) const { return find(layoutKeyName(key)); }

bool LayoutNodeDesc::getColor(LayoutKey key, unsigned char rgba[4]) const {
  // Attributes were added or removed since the last index(), so the slots may be out of date and
  // the text is parsed afresh.
  if (indexedKeys != attrs.size()) {
    const std::string* v = find(key);
    return v != nullptr && parseLayoutColor(*v, rgba);
  }
  const uint8_t slot = knownSlots[static_cast<size_t>(key)];
  if (slot == 0 || !knownValues[slot - 1u].isColor) return false;
  for (int i = 0; i < 4; ++i) rgba[i] = knownValues[slot - 1u].color[i];
  return true;
}

const std::string& LayoutNodeDesc::text(LayoutKey key) const {
  static const std::string none;
  const std::string* v = find(key);
  return v ? *v : none;
}


int LayoutNodeDesc::getInt(LayoutKey key, int fallback) const {
  if (!find(key)) return fallback;
  float f = getFloat(key, static_cast<float>(fallback));
  // Checked before the cast, because converting a float outside int's range is undefined.
  if (f > 2e9f || f < -2e9f) return fallback;
  return static_cast<int>(f);
}


const std::string* LayoutNodeDesc::find(const std::string& key) const {
  // The bits can rule a key out without a map search, but only while the index matches the
  // attributes; a stale one could deny a key added later.
  if (indexedKeys == attrs.size() && (keyBits & keyBit(key)) == 0) return nullptr;
  auto it = attrs.find(key);
  return it == attrs.end() ? nullptr : &it->second;
}

std::string LayoutNodeDesc::get(const std::string& key, const std::string& fallback) const {
  auto* v = find(key);
  return v ? *v : fallback;
}

// Takes a leading number and ignores what follows: "12px" gives 12, while "abc" or an infinite
// value gives the fallback.
float LayoutNodeDesc::getFloat(const std::string& key, float fallback) const {
  auto* v = find(key);
  if (!v) return fallback;
  char* end = nullptr;
  float f = std::strtof(v->c_str(), &end);
  return (end == v->c_str() || !std::isfinite(f)) ? fallback : f;
}

// Goes through float and cuts towards zero, so "3.9" gives 3 and "-3.9" gives -3. Large integers
// are rounded to what a float can hold.
int LayoutNodeDesc::getInt(const std::string& key, int fallback) const {
  auto* v = find(key);
  if (!v) return fallback;
  float f = getFloat(key, static_cast<float>(fallback));
  if (f > 2e9f || f < -2e9f) return fallback;
  return static_cast<int>(f);
}

bool LayoutNodeDesc::getBool(const std::string& key, bool fallback) const {
  auto* v = find(key);
  if (!v) return fallback;
  // The fallback serves only an absent key; a present one with other text, such as "yes", is
  // false.
  return *v == "true" || *v == "1";
}

bool isLayoutNodeType(const std::string& type) { return nodeTypes().count(type) != 0; }

// Takes #RRGGBB or #RRGGBBAA in either case. "#FF8000" gives 255, 128, 0 and keeps the preset
// alpha 255. rgba is written only after every digit has passed, so a refused text leaves it
// unchanged.
bool parseLayoutColor(const std::string& text, unsigned char rgba[4]) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  unsigned vals[4] = {0, 0, 0, 255};
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    unsigned v = 0;
    for (size_t j = 1 + i; j < 3 + i; ++j) {
      char c = text[j];
      v <<= 4;
      if (c >= '0' && c <= '9') v |= unsigned(c - '0');
      else if (c >= 'a' && c <= 'f') v |= unsigned(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') v |= unsigned(c - 'A' + 10);
      else return false;
    }
    vals[i / 2] = v;
  }
  for (int i = 0; i < 4; ++i) rgba[i] = static_cast<unsigned char>(vals[i]);
  return true;
}

// Clears out and error first. On failure out is empty again, so no partly read layout reaches the
// caller.
bool parseLayout(const std::string& xml, LayoutDesc& out, std::string& error) {
  out = LayoutDesc{};
  error.clear();
  tinyxml2::XMLDocument doc;
  if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
    error = std::string("damaged XML: ") + doc.ErrorStr();
    return false;
  }
  const auto* root = doc.FirstChildElement("layout");
  if (!root) {
    error = "no <layout> element";
    return false;
  }
  Parser p;
  bool haveNode = false;
  bool ok = true;
  for (auto* c = root->FirstChildElement(); ok && c; c = c->NextSiblingElement()) {
    std::string tag = c->Name();
    if (tag == "node") {
      if (haveNode) ok = p.fail("a layout has one root node", c->GetLineNum());
      else ok = p.node(c, out.root, 0);
      haveNode = true;
    } else if (tag == "timeline") {
      if (out.hasTimeline) ok = p.fail("a layout has one timeline", c->GetLineNum());
      else ok = p.timeline(c, out.timeline);
      out.hasTimeline = true;
    } else {
      ok = p.fail("unexpected <" + tag + ">", c->GetLineNum());
    }
  }
  if (ok && !haveNode) ok = p.fail("no root <node>", root->GetLineNum());
  if (!ok) {
    error = p.error;
    out = LayoutDesc{};
  }
  return ok;
}

// "ui/main.abc" becomes "ui/main.layout.xml", and a path already ending in the suffix is returned
// as it is. A dot before the last slash belongs to a folder: "ui.v2/main" keeps its name and gains
// the suffix.
std::string layoutPathFor(const std::string& path) {
  const std::string suffix = ".layout.xml";
  if (path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
    return path;
  auto slash = path.find_last_of('/');
  auto dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + suffix;
  return path.substr(0, dot) + suffix;
}

// A file that cannot be found or read leaves out as it was, while a failed parse empties it. Both
// are logged under the path as asked; error may be null.
bool loadLayoutFile(const std::string& path, LayoutDesc& out, std::string* error) {
  std::string file = layoutPathFor(path);
  auto* fu = FileUtils::getInstance();
  std::string full = fu->fullPathForFilename(file);
  std::string text, err;
  bool ok = false;
  if (full.empty() || !fu->readFile(full, text))
    err = "missing layout file " + file;
  else
    ok = parseLayout(text, out, err);
  if (!ok) {
    logError("layout", path + ": " + err);
    if (error) *error = err;
  }
  return ok;
}

}  // namespace engine
