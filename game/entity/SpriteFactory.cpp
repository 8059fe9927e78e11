/*
 * Makes sprites from two sources. Create loads the picture named in a table row and applies the
 * row's placement. CreateFromCsb loads the shared layout on first use, indexes its sprites by name
 * and by path, and returns a Clone, so the templates themselves stay out of callers' hands. The
 * templates are shared through one static object, which ResetCsbCache puts back to its unloaded
 * state.
 */
#include "entity/SpriteFactory.h"

#include <deque>

#include "common/InformationBox.h"
#include "data/TableSprite.h"
#include "engine/CSLoader.h"
#include "engine/Sprite.h"
#include "entity/NodePath.h"

SpriteFactory::CsbTemplates& SpriteFactory::Templates() {
  static auto* templates = new CsbTemplates();
  return *templates;
}

engine::Sprite* SpriteFactory::Create(const std::string& id) {
  const CiSprite* row = TableSprite::GetInstance()->Find(id);
  if (row == nullptr) {
    // An empty id gives null without a report.
    if (!id.empty()) InformationBox::Show("Sprite table has no row. Id: " + id);
    return nullptr;
  }
  if (row->FileName.empty()) return nullptr;
  engine::Sprite* sprite = engine::Sprite::create(row->FileName);
  // A placeholder counts as a failed load, so it is not passed on as a real picture.
  if (sprite == nullptr || sprite->isPlaceholder()) {
    InformationBox::Show("找不到纹理。Id：" + id + " (" + row->FileName + ")");
    return nullptr;
  }
  sprite->setLocalZOrder(row->LocalZOrder);
  sprite->setPosition(row->Position.x, row->Position.y);
  sprite->setRotation(row->Rotation);
  sprite->setScale(row->Scale.x, row->Scale.y);
  return sprite;
}

void SpriteFactory::LoadCsb(CsbTemplates& t) {
  // Set before the load, so a layout that fails is reported once and not tried again on each call;
  // lookups then find nothing until ResetCsbCache.
  t.loaded = true;
  engine::Node* root = engine::CSLoader::createNode(kSharedLayout);
  if (root == nullptr) {
    InformationBox::Show(std::string("Shared sprite layout cannot be loaded: ") + kSharedLayout);
    return;
  }
  t.root = root;
  // Breadth first, so that of two sprites sharing a name the later one in
  // breadth-first order is the one found by name; paths still reach each.
  std::deque<engine::Node*> queue{root};
  while (!queue.empty()) {
    engine::Node* node = queue.front();
    queue.pop_front();
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) {
      t.m_CsbSprite[sprite->getName()] = sprite;
      // A sprite at Root/Panel/Icon can be found as "Icon" and as "Root/Panel/Icon".
      t.m_CsbSpriteWithPathKey[NodePath::GetPath(sprite)] = sprite;
    }
    for (engine::Node* child : node->getChildren()) queue.push_back(child);
  }
}

engine::Sprite* SpriteFactory::CreateFromCsb(const std::string& id) {
  CsbTemplates& t = Templates();
  if (!t.loaded) LoadCsb(t);
  auto it = t.m_CsbSprite.find(id);
  if (it == t.m_CsbSprite.end()) {
    // Names are tried first, so a path counts only when no sprite has that text as its name.
    it = t.m_CsbSpriteWithPathKey.find(id);
    if (it == t.m_CsbSpriteWithPathKey.end()) {
      InformationBox::Show("找不到纹理。Id：" + id);
      return nullptr;
    }
  }
  return Clone(it->second.get());
}

engine::Sprite* SpriteFactory::Clone(const engine::Sprite* sprite) {
  if (sprite == nullptr) return nullptr;
  engine::Sprite* copy = engine::Sprite::create();
  if (copy == nullptr) return nullptr;
  // Position and z order are not set on the copy, so the caller has to place it.
  copy->setSpriteFrameFrom(sprite);
  copy->setScale(sprite->getScaleX(), sprite->getScaleY());
  copy->setRotation(sprite->getRotation());
  copy->setSkewX(sprite->getSkewX());
  copy->setSkewY(sprite->getSkewY());
  copy->setAnchorPoint(sprite->getAnchorPoint());
  return copy;
}

void SpriteFactory::ResetCsbCache() {
  CsbTemplates& t = Templates();
  t.m_CsbSprite.clear();
  t.m_CsbSpriteWithPathKey.clear();
  t.root = nullptr;
  t.loaded = false;
}

size_t SpriteFactory::GetCsbSpriteCount() { return Templates().m_CsbSprite.size(); }
