/*
 * Turns XML descriptions of armatures and skeletons into plain data and looks up their parts by
 * name. Both parsers reset the output, parse the text, walk the elements, check lengths and event
 * positions, and resolve image paths against a base directory. The first bad element ends the run,
 * empties the output and leaves a message with its line, so the caller gets a full result or none.
 * Movements are measured in frames, skeleton animations in seconds.
 */
#include "engine/AnimationData.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace engine {

namespace {
// 216000 frames, one hour at the 60 frames per second that armature playback uses. Skeleton
// animations have the same limit, written as 3600 seconds.
constexpr int kMaxFrames = 60 * 60 * 60;

// Works on the text of the path alone, so the file need not exist: "anim/" with "../img/a.png"
// gives "img/a.png". A missing or empty attribute gives an empty string, and an absolute path
// ignores dir.
std::string resolve(const std::string& dir, const char* rel) {
  if (!rel || !*rel) return {};
  std::filesystem::path p(rel);
  if (p.is_absolute() || dir.empty()) return p.lexically_normal().string();
  return (std::filesystem::path(dir) / p).lexically_normal().string();
}

// NaN fails each comparison, so a test such as width < 0 would let it pass. This check has to
// stand beside the range tests.
bool finite(float v) { return std::isfinite(v); }

std::string lineOf(const tinyxml2::XMLElement* e) { return "line " + std::to_string(e->GetLineNum()) + ": "; }
}  // namespace

// The pointer leads into the movements vector and goes stale when that vector grows or the data
// goes away. The two lookups below behave alike, and in all three the first match wins.
const MovementData* ArmatureData::getMovement(const std::string& n) const {
  for (auto& m : movements)
    if (m.name == n) return &m;
  return nullptr;
}

const SkeletonAnimationData* SkeletonData::findAnimation(const std::string& n) const {
  for (auto& a : animations)
    if (a.name == n) return &a;
  return nullptr;
}

const SkeletonSkinData* SkeletonData::findSkin(const std::string& n) const {
  for (auto& s : skins)
    if (s.name == n) return &s;
  return nullptr;
}

bool parseArmatureFile(const std::string& xml, const std::string& baseDir, std::vector<ArmatureData>& out,
                       std::string& error) {
  out.clear();
  error.clear();
  tinyxml2::XMLDocument doc;
  if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
    error = std::string("damaged XML: ") + doc.ErrorStr();
    return false;
  }
  const auto* root = doc.FirstChildElement("armatures");
  if (!root) {
    error = "no <armatures> element";
    return false;
  }
  // Returns false so that a check can report and leave in one statement. Armatures already read
  // are dropped as well, which keeps a half-read file from being used.
  auto fail = [&](const tinyxml2::XMLElement* e, const std::string& msg) {
    error = lineOf(e) + msg;
    out.clear();
    return false;
  };
  for (auto* a = root->FirstChildElement("armature"); a; a = a->NextSiblingElement("armature")) {
    ArmatureData data;
    data.name = a->Attribute("name") ? a->Attribute("name") : "";
    // A repeated armature name is not refused here; when the list is registered, the later one
    // replaces the earlier.
    if (data.name.empty()) return fail(a, "armature without a name");
    data.width = a->FloatAttribute("width", 0.f);
    data.height = a->FloatAttribute("height", 0.f);
    data.anchorX = a->FloatAttribute("anchorX", 0.5f);
    data.anchorY = a->FloatAttribute("anchorY", 0.5f);
    if (!finite(data.width) || !finite(data.height) || data.width < 0 || data.height < 0 || !finite(data.anchorX) ||
        !finite(data.anchorY))
      return fail(a, "armature '" + data.name + "' has a bad size or anchor");
    data.image = resolve(baseDir, a->Attribute("image"));
    for (auto* m = a->FirstChildElement("movement"); m; m = m->NextSiblingElement("movement")) {
      MovementData mv;
      mv.name = m->Attribute("name") ? m->Attribute("name") : "";
      if (mv.name.empty()) return fail(m, "movement without a name");
      // Movements are played by name and the first match wins, so a second one of the same name
      // could not be reached that way.
      if (data.getMovement(mv.name)) return fail(m, "movement '" + mv.name + "' given twice");
      // The Query form tells a missing or malformed number from a real 0. A duration is required,
      // and 0 is allowed.
      if (m->QueryIntAttribute("duration", &mv.duration) != tinyxml2::XML_SUCCESS || mv.duration < 0 ||
          mv.duration > kMaxFrames)
        return fail(m, "movement '" + mv.name + "' needs a duration in frames");
      mv.loop = m->BoolAttribute("loop", false);
      // Optional: a missing or malformed blend counts as 0, and only one out of range is refused.
      // It is used when play is given a negative durationTo.
      mv.durationTo = m->IntAttribute("blend", 0);
      if (mv.durationTo < 0 || mv.durationTo > kMaxFrames) return fail(m, "movement '" + mv.name + "' has a bad blend");
      // A frame without an image is kept as an empty entry, so the others hold their share of the
      // time. Pictures are spread evenly: 4 over a duration of 20 show for 5 frames each.
      for (auto* f = m->FirstChildElement("frame"); f; f = f->NextSiblingElement("frame"))
        mv.frames.push_back(resolve(baseDir, f->Attribute("image")));
      for (auto* ev = m->FirstChildElement("event"); ev; ev = ev->NextSiblingElement("event")) {
        AnimFrameEvent fe;
        fe.name = ev->Attribute("name") ? ev->Attribute("name") : "";
        // The end is included: in a movement of 30 frames an event at 30 is accepted and one at 31
        // is refused.
        if (ev->QueryIntAttribute("frame", &fe.frame) != tinyxml2::XML_SUCCESS || fe.frame < 0 ||
            fe.frame > mv.duration || fe.name.empty())
          return fail(ev, "event needs a name and a frame within the movement");
        mv.events.push_back(fe);
      }
      // Playback fires events in stored order, so they must be sorted by frame. The stable sort
      // keeps the file's order for events on the same frame.
      std::stable_sort(mv.events.begin(), mv.events.end(),
                       [](const AnimFrameEvent& x, const AnimFrameEvent& y) { return x.frame < y.frame; });
      data.movements.push_back(std::move(mv));
    }
    out.push_back(std::move(data));
  }
  // A file with no armature is an error, whereas a skeleton without skins or animations is
  // accepted.
  if (out.empty()) {
    error = "no <armature> in the file";
    return false;
  }
  return true;
}

// Reads a single skeleton, not a list. On failure out is back to its default state and error says
// why.
bool parseSkeletonFile(const std::string& xml, const std::string& baseDir, SkeletonData& out, std::string& error) {
  out = SkeletonData{};
  error.clear();
  tinyxml2::XMLDocument doc;
  if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
    error = std::string("damaged XML: ") + doc.ErrorStr();
    return false;
  }
  const auto* root = doc.FirstChildElement("skeleton");
  if (!root) {
    error = "no <skeleton> element";
    return false;
  }
  auto fail = [&](const tinyxml2::XMLElement* e, const std::string& msg) {
    error = lineOf(e) + msg;
    out = SkeletonData{};
    return false;
  };
  out.width = root->FloatAttribute("width", 0.f);
  out.height = root->FloatAttribute("height", 0.f);
  out.anchorX = root->FloatAttribute("anchorX", 0.5f);
  // An armature's default anchor is its centre; a skeleton's is the middle of its bottom edge.
  out.anchorY = root->FloatAttribute("anchorY", 0.f);
  if (!finite(out.width) || !finite(out.height) || out.width < 0 || out.height < 0 || !finite(out.anchorX) ||
      !finite(out.anchorY))
    return fail(root, "bad skeleton size or anchor");
  out.image = resolve(baseDir, root->Attribute("image"));
  for (auto* s = root->FirstChildElement("skin"); s; s = s->NextSiblingElement("skin")) {
    SkeletonSkinData skin;
    skin.name = s->Attribute("name") ? s->Attribute("name") : "";
    // Repeated skin names are accepted, and findSkin returns the first.
    if (skin.name.empty()) return fail(s, "skin without a name");
    skin.image = resolve(baseDir, s->Attribute("image"));
    out.skins.push_back(skin);
  }
  for (auto* a = root->FirstChildElement("animation"); a; a = a->NextSiblingElement("animation")) {
    SkeletonAnimationData anim;
    anim.name = a->Attribute("name") ? a->Attribute("name") : "";
    if (anim.name.empty()) return fail(a, "animation without a name");
    if (out.findAnimation(anim.name)) return fail(a, "animation '" + anim.name + "' given twice");
    if (a->QueryFloatAttribute("duration", &anim.duration) != tinyxml2::XML_SUCCESS || !finite(anim.duration) ||
        anim.duration < 0 || anim.duration > 3600.f)
      return fail(a, "animation '" + anim.name + "' needs a duration in seconds");
    for (auto* ev = a->FirstChildElement("event"); ev; ev = ev->NextSiblingElement("event")) {
      SkeletonEventData e;
      e.name = ev->Attribute("name") ? ev->Attribute("name") : "";
      if (ev->QueryFloatAttribute("time", &e.time) != tinyxml2::XML_SUCCESS || !finite(e.time) || e.time < 0 ||
          e.time > anim.duration || e.name.empty())
        return fail(ev, "event needs a name and a time within the animation");
      // The values an event carries are optional and become 0 or empty when absent.
      e.intValue = ev->IntAttribute("int", 0);
      e.floatValue = ev->FloatAttribute("float", 0.f);
      e.stringValue = ev->Attribute("string") ? ev->Attribute("string") : "";
      anim.events.push_back(e);
    }
    // The sort needs a consistent order, which a NaN time would break; the check above has already
    // refused those. Events at the same time keep the file's order.
    std::stable_sort(anim.events.begin(), anim.events.end(),
                     [](const SkeletonEventData& x, const SkeletonEventData& y) { return x.time < y.time; });
    out.animations.push_back(std::move(anim));
  }
  return true;
}

// Finds the description that belongs to a file by swapping its last extension: "hero.png" with
// ".armature.xml" gives "hero.armature.xml". A path that already ends in the suffix comes back
// unchanged, so applying this twice does no harm.
std::string descriptionPathFor(const std::string& path, const std::string& suffix) {
  if (path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
    return path;
  auto slash = path.find_last_of('/');
  auto dot = path.find_last_of('.');
  // A dot before the last slash belongs to a folder: "v1.2/hero" gets the suffix added at its end
  // and is not cut back to "v1".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + suffix;
  return path.substr(0, dot) + suffix;
}

}  // namespace engine
