#include "gameplay/CtrlUserConnectHighlight.h"

#include "data/PieceRules.h"
#include "entity/MapData.h"
#include "engine/Action.h"
#include "engine/Node.h"
#include "entity/ComConnect.h"
#include "entity/Entity.h"

static_assert(PieceRules::kColourCount == 5, "the highlight's colour table has five slots");

void CtrlUserConnectHighlight::StartFade(engine::Node* node, unsigned char opacity) {
  if (engine::FadeTo* fade = fades_.Make(0.2f, opacity, kFadeTag)) node->runAction(fade);
}

void CtrlUserConnectHighlight::Fade(engine::Node* node, unsigned char opacity) {
  node->stopAllActionsByTag(kFadeTag);
  StartFade(node, opacity);
}

void CtrlUserConnectHighlight::FadeTree(engine::Node* node, unsigned char opacity) {
  Fade(node, opacity);
  for (engine::Node* child : node->getChildren()) FadeTree(child, opacity);
}

// Brings a dimmed piece's whole tree back to full opacity. A piece lifted
// before its dimming took a frame is still at full opacity: once the
// dimming is stopped, a fade from 255 to 255 would show nothing, so none is
// started on the piece itself when nothing else runs on it. (The piece's
// own action list exists since the dimming, so later actions on it run when
// they would have anyway.)
void CtrlUserConnectHighlight::FadeBackIn(Entity* piece, engine::FadeTo* dimming) {
  // Each node carries at most one of the highlight's fades (each is started
  // after the last one is stopped): while the piece's dimming still runs on
  // it, that is the one to stop.
  if (dimming != nullptr && dimming->getTarget() == piece)
    piece->stopAction(dimming);
  else
    piece->stopAllActionsByTag(kFadeTag);
  if (piece->getOpacity() != 255 || piece->getNumberOfRunningActions() != 0) StartFade(piece, 255);
  for (engine::Node* child : piece->getChildren()) FadeTree(child, 255);
}

// Dims every board piece of the colours marked in `dim`, in reading order;
// each one dimmed is retained and listed in `dimmed_`.
void CtrlUserConnectHighlight::DimColours(const bool (&dim)[5]) {
  for (MapCell* cell : MapData::GetInstance()->placeables) {
    Entity* e = cell->occupant;
    if (e == nullptr) continue;
    const size_t key = static_cast<size_t>(e->ConfigKey());
    if (key >= colourOfKey_.size()) colourOfKey_.resize(key + 1, -2);
    signed char& colour = colourOfKey_[key];
    if (colour == -2) colour = static_cast<signed char>(PieceRules::ColourIndexOf(e->GetConfigId()));
    if (colour < 0 || !dim[colour]) continue;
    e->stopAllActionsByTag(kFadeTag);
    engine::FadeTo* fade = fades_.Make(0.2f, kDimmedOpacity, kFadeTag);
    if (fade != nullptr) e->runAction(fade);
    e->retain();  // held until the restore, whatever happens to the board meanwhile
    dimmed_.push_back(e);
    dimmings_.push_back(fade);
  }
}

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
  DimColours(dim);
}

void CtrlUserConnectHighlight::Fadeout(const std::set<std::string>& ids) {
  bool dim[PieceRules::kColourCount];
  for (int i = 0; i < PieceRules::kColourCount; ++i) dim[i] = ids.count(PieceRules::ColouredPieceId(i)) == 0;
  DimColours(dim);
}

void CtrlUserConnectHighlight::Restore() {
  auto dimmed = std::move(dimmed_);
  auto dimmings = std::move(dimmings_);
  dimmed_.clear();
  dimmings_.clear();
  for (size_t i = 0; i < dimmed.size(); ++i) {
    FadeBackIn(dimmed[i], dimmings[i]);
    dimmed[i]->release();
  }
  // The lists keep their room for the next connection's dimming.
  if (dimmed_.empty() && dimmings_.empty()) {
    dimmed.clear();
    dimmings.clear();
    dimmed_.swap(dimmed);
    dimmings_.swap(dimmings);
  }
  pushed_.clear();
  if (fadeHolders_ == 0) DropSpareFades();
}

void CtrlUserConnectHighlight::LetGoOfFades() {
  if (fadeHolders_ > 0) --fadeHolders_;
  if (fadeHolders_ == 0) DropSpareFades();
}

// Only the fades the action manager still runs stay alive (its reference
// holds them); the highlight lets go of every one.
void CtrlUserConnectHighlight::DropSpareFades() {
  if (!dimmed_.empty()) return;  // a connection's dimmings are still to be restored
  fades_.Clear();
}
