/*
 * Swaps coloured pieces around a transformer for pieces of its colour and can undo it. Transform
 * records each exchange in a list kept per transformer, Restore takes that list out and puts the
 * originals back, and RestoreAll does so for every list. Clear makes the exchanges final by giving
 * up the originals. A transformer has at most one list at a time, and that list holds references
 * to both pieces of each swap.
 */
#include "gameplay/CtrlTransform.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "entity/MapData.h"
#include "board/TileForm.h"
#include "common/PlayStats.h"
#include "engine/Action.h"
#include "engine/ParticleSystem.h"
#include "engine/Ref.h"
#include "entity/ComCarry.h"
#include "entity/ComCellAssociation.h"
#include "entity/ComEliminationProperty.h"
#include "entity/ComForms.h"
#include "entity/EffectHelper.h"
#include "entity/Entity.h"
#include "entity/EntityCache.h"
#include "entity/EntitySound.h"
#include "entity/LevelSceneNodes.h"
#include "gameplay/MechanismRules.h"

namespace {
// A replaced piece and the piece that took its place.
struct Swap {
  // Keeps the original alive while it has no parent and stands in no cell.
  engine::RefPtr<Entity> original;
  engine::RefPtr<Entity> replacement;
};

// Reads the coordinate even when the entity is not associated now, unlike OccupiedCell; (-1, -1)
// stands for a null entity or one without the component.
engine::Vec2 CellOf(Entity* e) {
  auto* a = e != nullptr ? e->FindComponent<ComCellAssociation>() : nullptr;
  return a != nullptr ? a->coord : engine::Vec2(-1.f, -1.f);
}

// The cell the entity occupies now, if it occupies one.
bool OccupiedCell(Entity* e, engine::Vec2& cell) {
  auto* a = e != nullptr ? e->FindComponent<ComCellAssociation>() : nullptr;
  if (a == nullptr || !a->associated) return false;
  MapCell* c = MapData::GetInstance()->GetCell(a->coord.x, a->coord.y);
  // The coordinate alone is not enough: the map must also name this entity as occupant, or Restore
  // could put an original into a cell that another piece holds.
  if (c == nullptr || c->occupant != e) return false;
  cell = a->coord;
  return true;
}

// Bonus damage and carried items belong to the piece, whatever its colour.
void CarryOver(Entity* from, Entity* to) {
  auto* a = from->FindComponent<ComEliminationProperty>();
  auto* b = to->FindComponent<ComEliminationProperty>();
  if (a != nullptr && b != nullptr) b->additionalAttack = a->additionalAttack;
  auto* c = from->FindComponent<ComCarry>();
  auto* d = to->FindComponent<ComCarry>();
  if (c != nullptr && d != nullptr) {
    d->gold = c->gold;
    d->diamonds = c->diamonds;
    d->material1 = c->material1;
    d->material2 = c->material2;
  }
}
}  // namespace

struct CtrlTransform::Impl {
  // In the order the transformers joined, so a cancel restores the same way every time.
  std::vector<std::pair<engine::RefPtr<Entity>, std::vector<Swap>>> lists;

  std::vector<Swap>* Find(Entity* t) {
    for (auto& [owner, swaps] : lists) {
      if (owner.get() == t) return &swaps;
    }
    return nullptr;
  }
  void Erase(Entity* t) {
    lists.erase(std::remove_if(lists.begin(), lists.end(), [t](const auto& p) { return p.first.get() == t; }),
                lists.end());
  }
  // An original that is not put back is finished with: its pool may hand it out again.
  static void Drop(Swap& s) {
    // Transform detached the original without cleanup, so that step is made up here. One that has
    // a parent again is in use and is left alone.
    if (s.original && s.original->getParent() == nullptr) s.original->cleanup();
  }
};

CtrlTransform::CtrlTransform() : impl_(std::make_unique<Impl>()) {}
// The body runs before impl_ is destroyed, so Clear can still reach the lists.
CtrlTransform::~CtrlTransform() { Clear(); }

namespace {
// A transformer's id and the colour it turns pieces into; null: not a transformer.
const char* TransformColour(const std::string& id) {
  static const std::pair<const char*, const char*> kColours[] = {{"TransformRed", "EliminationRed"},
                                                                 {"TransformGreen", "EliminationGreen"},
                                                                 {"TransformBlue", "EliminationBlue"},
                                                                 {"TransformYellow", "EliminationYellow"},
                                                                 {"TransformPurple", "EliminationPurple"}};
  for (auto& [t, c] : kColours) {
    if (id == t) return c;
  }
  return nullptr;
}
}  // namespace

std::string CtrlTransform::ColourOf(const std::string& id) {
  const char* colour = TransformColour(id);
  return colour != nullptr ? colour : "";
}

size_t CtrlTransform::GetReplacedCount(Entity* transformer) const {
  // The result is 0 both for a transformer without a list and for one that joined but replaced
  // nothing.
  auto* swaps = impl_->Find(transformer);
  return swaps != nullptr ? swaps->size() : 0;
}

bool CtrlTransform::MayTransform(Entity* entity) const {
  return entity != nullptr && TransformColour(entity->GetConfigId()) != nullptr;
}

void CtrlTransform::Transform(Entity* entity) {
  if (!MayTransform(entity)) return;
  const std::string colour = ColourOf(entity->GetConfigId());
  EntitySound::Play("TransformConnect");
  std::vector<std::string> forms;
  if (auto* f = entity->FindComponent<ComForms>()) forms = f->formNames;
  std::vector<engine::Vec2> cells = TileForm::GetInstance()->GetFormInMap(forms, CellOf(entity));
  // Orders the cells by y, then x. Equal cells end up side by side, which the unique call below
  // depends on: (2,1), (1,1), (2,1) becomes (1,1), (2,1), (2,1) and then loses its last entry.
  std::sort(cells.begin(), cells.end(), [](const engine::Vec2& a, const engine::Vec2& b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
  });
  cells.erase(std::unique(cells.begin(), cells.end()), cells.end());

  // A transformer joining again (after being taken back) starts a new list.
  if (impl_->Find(entity) != nullptr) Restore(entity);
  std::vector<Swap> swaps;
  MapData* map = MapData::GetInstance();
  for (const engine::Vec2& cell : cells) {
    MapCell* c = map->GetCell(cell.x, cell.y);
    Entity* q = c != nullptr ? c->occupant : nullptr;
    // Passes over empty cells, the transformer itself, pieces outside the five colours and pieces
    // that already have the target colour, so each recorded swap is a real change of colour.
    if (q == nullptr || q == entity || !MechanismRules::IsFiveColourId(q->GetConfigId()) || q->GetConfigId() == colour)
      continue;
    engine::Node* parent = q->getParent();
    if (parent == nullptr) continue;
    // The new piece is fetched before the old one is touched, so a failed fetch leaves the cell as
    // it was.
    Entity* n = EntityCache::GetInstance()->GetEntity(colour);
    if (n == nullptr) continue;
    Swap s{engine::RefPtr<Entity>(q), engine::RefPtr<Entity>(n)};
    const engine::Vec2 position = q->getPosition();
    const int z = q->getLocalZOrder();
    // The old piece gives up the cell before the new one claims it, so the two are not associated
    // with it together.
    q->GetComponent<ComCellAssociation>()->DisassociateCoord();
    CarryOver(q, n);
    parent->addChild(n, z);
    if (auto* a = n->FindComponent<ComCellAssociation>()) a->AssociateCoord(cell);
    n->setPosition(position);
    TransformEffect(n);
    // Detached without cleanup because Restore may bring this piece back; the reference in the
    // swap holds it until then.
    q->removeFromParent(false);
    swaps.push_back(std::move(s));
    ++PlayStats::Get().transforms;
  }
  // Recorded even when nothing was replaced, so Restore still finds the transformer and plays its
  // disconnect sound.
  impl_->lists.emplace_back(engine::RefPtr<Entity>(entity), std::move(swaps));
}

void CtrlTransform::Restore(Entity* entity) {
  std::vector<Swap>* found = impl_->Find(entity);
  if (found == nullptr) return;
  // The swaps are moved out first because Erase destroys the vector that found points to. Erase
  // also drops the list's reference to the transformer, so entity is not used after it.
  std::vector<Swap> swaps = std::move(*found);
  impl_->Erase(entity);
  EntitySound::Play("TransformDisconnect");
  for (Swap& s : swaps) {
    Entity* n = s.replacement.get();
    engine::Vec2 cell;
    // Only the replacement is swapped back, wherever it stands now; a bomb or
    // another piece that moved into the original cell stays.
    if (!OccupiedCell(n, cell) || n->getParent() == nullptr) {
      Impl::Drop(s);
      continue;
    }
    Entity* q = s.original.get();
    engine::Node* parent = n->getParent();
    // The original takes over where the replacement is now, not where the swap took place: if the
    // replacement went from cell (3,4) to (3,3), the original comes back at (3,3).
    const engine::Vec2 position = n->getPosition();
    const int z = n->getLocalZOrder();
    n->GetComponent<ComCellAssociation>()->DisassociateCoord();
    parent->addChild(q, z);
    q->setPosition(position);
    q->GetComponent<ComCellAssociation>()->AssociateCoord(cell);
    TransformEffect(q);
    n->removeFromParent();
  }
}

// Each Restore erases the entry it was given, so the loop ends, and taking the front keeps the
// joining order.
void CtrlTransform::RestoreAll() {
  while (!impl_->lists.empty()) Restore(impl_->lists.front().first.get());
}

// Leaves the replacements on the board; a later Restore finds no list and does nothing.
void CtrlTransform::Clear() {
  for (auto& [owner, swaps] : impl_->lists) {
    for (Swap& s : swaps) Impl::Drop(s);
  }
  impl_->lists.clear();
}

void CtrlTransform::TransformEffect(Entity* entity) {
  engine::Node* top = LevelSceneNodes::GetTopContainer();
  // The position can only be converted through a parent, so callers attach the piece before asking
  // for the effect.
  if (entity == nullptr || top == nullptr || entity->getParent() == nullptr) return;
  engine::Vec2 at = top->convertToNodeSpace(entity->getParent()->convertToWorldSpace(entity->getPosition()));
  EffectHelper::LaunchParticles({"PropTransform2"}, at, top, [](engine::Node* node) {
    // Starts the particle node invisible and brings it to full opacity in 0.2 seconds.
    node->setOpacity(0);
    node->runAction(engine::FadeTo::create(0.2f, 255));
  });
}
