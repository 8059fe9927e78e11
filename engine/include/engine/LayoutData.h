#pragma once
// Our layout format as plain data: a node tree and an optional timeline,
// read from "<stem>.layout.xml" (see docs/formats.md). CSLoader builds nodes
// and timelines from it; the content tool prints it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

// The attributes the node builder reads, by number, so building a node
// compares no names.
#define QM_LAYOUT_KEYS(X)                                                                                     \
  X(alignH) X(alignV) X(anchorX) X(anchorY) X(areaHeight) X(areaWidth) X(background) X(bgColor) X(bgImage)   \
  X(bgOpacity) X(blend) X(bounce) X(cascadeColor) X(cascadeOpacity) X(clipping) X(color) X(cross) X(direction) \
  X(disabled) X(enabled) X(file) X(flipX) X(flipY) X(font) X(fontSize) X(hAlign) X(height) X(inertia)          \
  X(innerHeight) X(innerWidth) X(marginBottom) X(marginLeft) X(marginRight) X(marginTop) X(maxLength) X(name)  \
  X(normal) X(opacity) X(outlineColor) X(outlineSize) X(password) X(percent) X(percentHeight) X(percentWidth)  \
  X(percentX) X(percentY) X(placeholder) X(pressed) X(rotation) X(scale) X(scaleX) X(scaleY) X(selected)       \
  X(skewX) X(skewY) X(smooth) X(tag) X(text) X(textColor) X(threshold) X(title) X(titleColor) X(titleFont)     \
  X(titleFontSize) X(touchEnabled) X(userData) X(vAlign) X(visible) X(width) X(x) X(y) X(z)
enum class LayoutKey : uint8_t {
#define QM_LAYOUT_KEY_ENUM(k) k,
  QM_LAYOUT_KEYS(QM_LAYOUT_KEY_ENUM)
#undef QM_LAYOUT_KEY_ENUM
      Count
};
// The attribute's name as written in the file.
const std::string& layoutKeyName(LayoutKey key);

struct LayoutNodeDesc {
  std::string type;                            // "Node", "Sprite", "Text", ...
  std::map<std::string, std::string> attrs;    // every attribute as written
  std::vector<LayoutNodeDesc> children;        // file order
  int line = 0;
  uint64_t keyBits = 0;                     // one bit per attribute name's sketch
  size_t indexedKeys = static_cast<size_t>(-1);  // attrs.size() when keyBits was built

  struct KnownValue {
    std::string text;
    float number = 0.f;     // the text read as a number, when it starts with one
    bool isNumber = false;
    bool isTrue = false;    // "true" or "1"
    bool isColor = false;   // the text read as a colour (parsed once, not per build)
    unsigned char color[4] = {0, 0, 0, 0};
  };
  std::vector<KnownValue> knownValues;  // the values of the known keys present
  std::array<uint8_t, static_cast<size_t>(LayoutKey::Count)> knownSlots{};  // index into knownValues + 1, 0 = absent

  const std::string* find(const std::string& key) const;
  // Builds the quick "no such attribute" test find() uses and the table of
  // the known keys (the reader calls it; code that fills or changes attrs
  // itself must call it again). Most lookups of a node building ask for
  // attributes it does not have.
  void index();
  std::string get(const std::string& key, const std::string& fallback = "") const;
  float getFloat(const std::string& key, float fallback = 0.f) const;
  int getInt(const std::string& key, int fallback = 0) const;
  bool getBool(const std::string& key, bool fallback = false) const;

  // The same by number; an attrs changed since index() is searched by name.
  // Inline: a node's build asks for some forty keys.
  const std::string* find(LayoutKey key) const {
    if (indexedKeys != attrs.size()) return findByName(key);
    const uint8_t slot = knownSlots[static_cast<size_t>(key)];
    return slot == 0 ? nullptr : &knownValues[slot - 1u].text;
  }
  bool has(LayoutKey key) const { return find(key) != nullptr; }
  // The value, or "" when absent.
  const std::string& text(LayoutKey key) const;
  float getFloat(LayoutKey key, float fallback = 0.f) const {
    if (indexedKeys != attrs.size()) return getFloat(layoutKeyName(key), fallback);
    const uint8_t slot = knownSlots[static_cast<size_t>(key)];
    if (slot == 0) return fallback;
    const KnownValue& v = knownValues[slot - 1u];
    return v.isNumber ? v.number : fallback;
  }
  int getInt(LayoutKey key, int fallback = 0) const;
  bool getBool(LayoutKey key, bool fallback = false) const {
    if (indexedKeys != attrs.size()) return getBool(layoutKeyName(key), fallback);
    const uint8_t slot = knownSlots[static_cast<size_t>(key)];
    return slot == 0 ? fallback : knownValues[slot - 1u].isTrue;
  }
  // parseLayoutColor of the value: false when absent or not a colour.
  bool getColor(LayoutKey key, unsigned char rgba[4]) const;

 private:
  const std::string* findByName(LayoutKey key) const;
};

// Values one key frame sets; a property a key leaves out is interpolated
// between the keys that do set it.
struct LayoutKeyFrame {
  int frame = 0;
  std::map<std::string, std::string> values;  // x, y, scaleX, scaleY, rotation, opacity, visible, color
  std::string tween = "linear";               // linear, step, easeIn, easeOut, easeInOut
  std::string event;                          // frame event name, "" for none
};

struct LayoutTrack {
  std::string target;  // node name, found breadth-first from the root (root included)
  std::vector<LayoutKeyFrame> keys;  // ascending frame
};

struct LayoutClip {
  std::string name;
  int start = 0, end = 0;
};

struct LayoutTimelineDesc {
  int duration = 0;  // frames; at least the last key or clip end
  std::vector<LayoutClip> clips;
  std::vector<LayoutTrack> tracks;
};

struct LayoutDesc {
  LayoutNodeDesc root;
  bool hasTimeline = false;
  LayoutTimelineDesc timeline;
};

// The node types the reader knows.
bool isLayoutNodeType(const std::string& type);

// Parses layout XML; false with a one-line error on damage.
bool parseLayout(const std::string& xml, LayoutDesc& out, std::string& error);

// "studio/a/b.csb" -> "studio/a/b.layout.xml"; other names get the suffix
// in place of their extension too.
std::string layoutPathFor(const std::string& path);

// Reads the layout a game path names (through FileUtils). Errors are logged
// (category "layout") and false is returned.
bool loadLayoutFile(const std::string& path, LayoutDesc& out, std::string* error = nullptr);

// Colour text "#RRGGBB" or "#RRGGBBAA"; false when malformed.
bool parseLayoutColor(const std::string& text, unsigned char rgba[4]);

}  // namespace engine
