#pragma once
// Plain sprites: from the Sprite table, or copies of the template sprites of
// the shared sprite layout (icons), looked up by name or by node path.
#include <string>
#include <unordered_map>

#include "engine/Ref.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class SpriteFactory {
 public:
  static constexpr const char* kSharedLayout = "studio/common/components/output_images.csb";

  // Null when the row is missing (reported), its "FileName" is empty, or the
  // picture cannot be loaded (reported).
  static engine::Sprite* Create(const std::string& id);
  // A copy of the shared layout's sprite named id (or with the path id);
  // null and a data error when neither map has it.
  static engine::Sprite* CreateFromCsb(const std::string& id);
  // A new sprite with the same picture, scale, rotation, skew and anchor.
  static engine::Sprite* Clone(const engine::Sprite* sprite);

  // Forgets the templates so the next CreateFromCsb reads the layout again
  // (tests, content reloads).
  static void ResetCsbCache();
  static size_t GetCsbSpriteCount();

 private:
  // The templates live for the whole process (never destroyed, so no engine
  // object is released after the engine has gone).
  struct CsbTemplates {
    std::unordered_map<std::string, engine::RefPtr<engine::Sprite>> m_CsbSprite;
    std::unordered_map<std::string, engine::RefPtr<engine::Sprite>> m_CsbSpriteWithPathKey;
    engine::RefPtr<engine::Node> root;
    bool loaded = false;
  };
  static CsbTemplates& Templates();
  static void LoadCsb(CsbTemplates& t);
};
