#include "gameplay/CtrlUserConnectHighlight.h"

#include "data/PieceRules.h"
#include "entity/MapData.h"
#include "engine/Action.h"
#include "entity/ComConnect.h"
#include "entity/Entity.h"

namespace {
void StartFade(engine::Node* node, unsigned char opacity) {
  engine::Action* fade = engine::FadeTo::create(0.2f, opacity);
  fade->setTag(CtrlUserConnectHighlight::kFadeTag);
  node->runAction(fade);
}
void Fade(engine::Node* node, unsigned char opacity) {
  node->stopAllActionsByTag(CtrlUserConnectHighlight::kFadeTag);
  StartFade(node, opacity);
}
void FadeTree(engine::Node* node, unsigned char opacity) {
  Fade(node, opacity);
  for (engine::Node* child : node->getChildren()) FadeTree(child, opacity);
}
// Brings a dimmed piece's whole tree back to full opacity. A piece lifted
// before its dimming took a frame is still at full opacity: once the
// dimming is stopped, a fade from 255 to 255 would show nothing, so none is
// started on the piece itself when nothing else runs on it. (The piece's
// own action list exists since the dimming, so later actions on it run when
// they would have anyway.)
void FadeBackIn(Entity* piece) {
  piece->stopAllActionsByTag(CtrlUserConnectHighlight::kFadeTag);
  if (piece->getOpacity() != 255 || piece->getNumberOfRunningActions() != 0) StartFade(piece, 255);
  for (engine::Node* child : piece->getChildren()) FadeTree(child, 255);
}

// Dims every board piece of the colours marked in `dim`, in reading order;
// each one dimmed is retained and listed in `dimmed`.
void DimColours(const bool (&dim)[PieceRules::kColourCount], std::vector<Entity*>& dimmed) {
  for (MapCell* cell : MapData::GetInstance()->placeables) {
    Entity* e = cell->occupant;
    if (e == nullptr) continue;
    const std::string& id = e->GetConfigId();
    bool dims = false;
    for (int i = 0; i < PieceRules::kColourCount && !dims; ++i) dims = dim[i] && id == PieceRules::ColouredPieceId(i);
    if (!dims) continue;
    Fade(e, CtrlUserConnectHighlight::kDimmedOpacity);
    e->retain();  // held until the restore, whatever happens to the board meanwhile
    dimmed.push_back(e);
  }
}
}  // namespace

void CtrlUserConnectHighlight::Push(Entity* entity) {
  if (entity == nullptr) return;
  pushed_.push_back(entity);
  if (!enabled_ || pushed_.size() != 1) return;
  // The colours the first piece can neither be nor connect with go dim.
  const std::string& own = entity->GetConfigId();
  auto* connect = entity->FindComponent<ComConnect>();
  const ComConnect::IdSet* connectable = connect != nullptr ? &connect->GetConnectableTo() : nullptr;
  bool dim[PieceRules::kColourCount];
  for (int i = 0; i < PieceRules::kColourCount; ++i) {
    const std::string& id = PieceRules::ColouredPieceId(i);
    dim[i] = id != own && (connectable == nullptr || connectable->count(id) == 0);
  }
  DimColours(dim, dimmed_);
}

void CtrlUserConnectHighlight::Fadeout(const std::set<std::string>& ids) {
  bool dim[PieceRules::kColourCount];
  for (int i = 0; i < PieceRules::kColourCount; ++i) dim[i] = ids.count(PieceRules::ColouredPieceId(i)) == 0;
  DimColours(dim, dimmed_);
}

void CtrlUserConnectHighlight::Restore() {
  auto dimmed = std::move(dimmed_);
  dimmed_.clear();
  for (Entity* e : dimmed) {
    FadeBackIn(e);
    e->release();
  }
  pushed_.clear();
}
