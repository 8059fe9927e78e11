/*
 * Turns property-list XML into Value trees using tinyxml2. The public functions load or take the
 * text, parse it, and let rootOf() find the top element, whose type must match the requested
 * container. From there parseNode() and parseDict() call each other down the tree, passing a depth
 * that bounds the recursion. Failures yield an empty container.
 */
#include "engine/Plist.h"

#include <tinyxml2.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {
namespace {

// The root has depth 0, so a container at depth 64 is still read, while one at depth 65 comes back
// empty.
constexpr int kMaxDepth = 64;

Value parseNode(const tinyxml2::XMLElement* e, int depth);

ValueMap parseDict(const tinyxml2::XMLElement* dict, int depth) {
  ValueMap map;
  if (depth > kMaxDepth) return map;
  const tinyxml2::XMLElement* child = dict->FirstChildElement();
  while (child) {
    // Elements found where a key is expected are skipped.
    if (std::strcmp(child->Name(), "key") != 0) {
      child = child->NextSiblingElement();
      continue;
    }
    std::string key = child->GetText() ? child->GetText() : "";
    const tinyxml2::XMLElement* value = child->NextSiblingElement();
    // A last key with nothing after it is not stored.
    if (!value) break;
    if (std::strcmp(value->Name(), "key") == 0) {
      // A key without a value: keep it null and read the next key.
      map[key] = Value();
      // The element just seen becomes the next key: for keys a, b and then integer 1, a is null
      // and b is 1.
      child = value;
      continue;
    }
    // If a key repeats, the later value replaces the earlier one.
    map[key] = parseNode(value, depth + 1);
    child = value->NextSiblingElement();
  }
  return map;
}

Value parseNode(const tinyxml2::XMLElement* e, int depth) {
  const char* name = e->Name();
  // GetText() is null for an empty element, and a std::string must not be built from null.
  const char* text = e->GetText() ? e->GetText() : "";
  if (std::strcmp(name, "dict") == 0) return Value(parseDict(e, depth));
  if (std::strcmp(name, "array") == 0) {
    ValueVector v;
    if (depth <= kMaxDepth)
      for (auto* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) v.push_back(parseNode(c, depth + 1));
    return Value(std::move(v));
  }
  // Dates and data stay as their raw text; nothing is decoded.
  if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0 || std::strcmp(name, "data") == 0)
    return Value(std::string(text));
  if (std::strcmp(name, "integer") == 0) {
    long long v = std::strtoll(text, nullptr, 10);
    // 2147483647 is stored as int, 2147483648 as int64_t. Text without leading digits gives 0.
    if (v >= INT32_MIN && v <= INT32_MAX) return Value(static_cast<int>(v));
    return Value(static_cast<int64_t>(v));
  }
  if (std::strcmp(name, "real") == 0) return Value(std::strtod(text, nullptr));
  if (std::strcmp(name, "true") == 0) return Value(true);
  if (std::strcmp(name, "false") == 0) return Value(false);
  return Value();
}

// Accepts a document with or without the plist wrapper. The result is null when the wrapper is
// empty, so callers check it.
const tinyxml2::XMLElement* rootOf(const tinyxml2::XMLDocument& doc) {
  const tinyxml2::XMLElement* root = doc.RootElement();
  if (root && std::strcmp(root->Name(), "plist") == 0) root = root->FirstChildElement();
  return root;
}

}  // namespace

ValueMap plistDataToValueMap(const std::string& xml) {
  tinyxml2::XMLDocument doc;
  if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
    logError("file", std::string("plist: not valid XML: ") + doc.ErrorStr());
    return {};
  }
  const tinyxml2::XMLElement* root = rootOf(doc);
  if (!root || std::strcmp(root->Name(), "dict") != 0) {
    logError("file", "plist: the root is not a dict");
    return {};
  }
  return parseDict(root, 0);
}

ValueMap plistToValueMap(const std::string& path) {
  std::string data;
  if (!FileUtils::getInstance()->readFile(path, data)) {
    logError("file", "plist: cannot read " + path);
    return {};
  }
  return plistDataToValueMap(data);
}

ValueVector plistToValueVector(const std::string& path) {
  std::string data;
  if (!FileUtils::getInstance()->readFile(path, data)) {
    logError("file", "plist: cannot read " + path);
    return {};
  }
  tinyxml2::XMLDocument doc;
  if (doc.Parse(data.data(), data.size()) != tinyxml2::XML_SUCCESS) return {};
  const tinyxml2::XMLElement* root = rootOf(doc);
  if (!root || std::strcmp(root->Name(), "array") != 0) return {};
  return parseNode(root, 0).asValueVector();
}

}  // namespace engine
