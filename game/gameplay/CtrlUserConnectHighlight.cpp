#include "gameplay/CtrlUserConnectHighlight.h"

#include "data/PieceRules.h"
#include "entity/MapData.h"
#include "engine/Action.h"
#include "entity/ComConnect.h"
#include "entity/Entity.h"

namespace {
void Fade(engine::Node* node, unsigned char opacity) {
  node->stopAllActionsByTag(CtrlUserConnectHighlight::kFadeTag);
  engine::Action* fade = engine::FadeTo::create(0.2f, opacity);
  fade->setTag(CtrlUserConnectHighlight::kFadeTag);
  node->runAction(fade);
}
void FadeTree(engine::Node* node, unsigned char opacity) {
  Fade(node, opacity);
  for (engine::Node* child : node->getChildren()) FadeTree(child, opacity);
}
}  // namespace

void CtrlUserConnectHighlight::Push(Entity* entity) {
  if (entity == nullptr) return;
  pushed_.push_back(entity);
  if (!enabled_ || pushed_.size() != 1) return;
  std::set<std::string> ids;
  if (auto* connect = entity->FindComponent<ComConnect>()) {
    for (auto& [id, text] : connect->GetConnectableTo()) ids.insert(id);
  }
  ids.insert(entity->GetConfigId());
  Fadeout(ids);
}

void CtrlUserConnectHighlight::Fadeout(const std::set<std::string>& ids) {
  std::set<std::string> dim;
  for (int i = 0; i < PieceRules::kColourCount; ++i) {
    const std::string& id = PieceRules::ColouredPieceId(i);
    if (ids.count(id) == 0) dim.insert(id);
  }
  for (MapCell* cell : MapData::GetInstance()->placeables) {
    Entity* e = cell->occupant;
    if (e == nullptr || dim.count(e->GetConfigId()) == 0) continue;
    Fade(e, kDimmedOpacity);
    e->retain();  // held until the restore, whatever happens to the board meanwhile
    dimmed_.push_back(e);
  }
}

void CtrlUserConnectHighlight::Restore() {
  auto dimmed = std::move(dimmed_);
  dimmed_.clear();
  for (Entity* e : dimmed) {
    FadeTree(e, 255);
    e->release();
  }
  pushed_.clear();
}
