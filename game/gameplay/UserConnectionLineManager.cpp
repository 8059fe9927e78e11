#include "gameplay/UserConnectionLineManager.h"

#include "common/FixedText.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "board/LyrEliminationBase.h"
#include "entity/MapData.h"
#include "engine/Armature.h"
#include "engine/Node.h"
#include "entity/ComArmature.h"
#include "entity/ComLockable.h"
#include "entity/Entity.h"
#include "entity/FactoryAnimationEntity.h"
#include "entity/LevelSceneNodes.h"
#include "gameplay/GameplaySlots.h"

namespace {
const char* const kColors[] = {"Red", "Green", "Blue", "Yellow", "Purple"};

std::string ColorInId(const std::string& id) {
  for (const char* c : kColors) {
    if (id.find(c) != std::string::npos) return c;
  }
  return {};
}
}  // namespace

struct UserConnectionLineManager::Impl {
  LineMaker maker;
  ColorSource colorSource;
  engine::Node* container = nullptr;  // not owned
  std::map<std::string, Entity*> edges;  // each retained once by the map
  std::vector<Entity*> pool;             // each retained once by the pool

  Entity* Make() {
    Entity* line = maker ? maker() : nullptr;
    if (line == nullptr) line = Entity::create();
    line->retain();
    pool.push_back(line);
    return line;
  }
  engine::Node* Container() const {
    if (container != nullptr) return container;
    auto* layer = dynamic_cast<LyrEliminationBase*>(LevelSceneNodes::GetLayer());
    return layer != nullptr ? layer->GetGroundContainer() : nullptr;
  }
  static float Width(Entity* line) {
    auto* armature = line->FindComponent<ComArmature>();
    engine::Node* body = armature != nullptr ? armature->GetArmatureMainNode() : nullptr;
    float w = body != nullptr ? body->getContentSize().width : line->getContentSize().width;
    return w;
  }
  // What ShowCtrl last asked of a line and the movement the line then had.
  struct Asked {
    Entity* line = nullptr;
    std::string clip;
    std::string movement;
  };
  std::vector<Asked> asked;

  static const std::string* MovementOf(ComArmature* armature) {
    engine::Armature* main = armature->GetArmatureMain();
    engine::ArmatureAnimation* animation = main != nullptr ? main->getAnimation() : nullptr;
    return animation != nullptr ? &animation->getCurrentMovementID() : nullptr;
  }
  Asked& AskedOf(Entity* line) {
    for (Asked& a : asked) {
      if (a.line == line) return a;
    }
    asked.push_back({});
    asked.back().line = line;
    return asked.back();
  }
  // Asks a line for a clip, unless it was asked for the same clip last time
  // and still has the movement it had then: asked again it would keep on
  // playing as it does, so the lookup is spared.
  void PlayOn(Entity* line, const std::string& clip) {
    auto* armature = line->FindComponent<ComArmature>();
    if (armature == nullptr) return;
    Asked& a = AskedOf(line);
    const std::string* before = MovementOf(armature);
    if (before != nullptr && a.clip == clip && *before == a.movement) return;
    armature->Play(clip, ComArmature::kLoopForever, false);
    const std::string* after = MovementOf(armature);
    a.clip = clip;
    a.movement = after != nullptr ? *after : std::string();
  }
  void ShowCtrl() {
    std::string suffix = LookSuffix(edges.size());
    std::string clip = suffix.empty() ? std::string() : (colorSource ? colorSource() : std::string()) + suffix;
    for (auto& [key, line] : edges) {
      line->setVisible(!suffix.empty());
      if (suffix.empty()) continue;
      PlayOn(line, clip);
    }
  }
  void Drop(Entity* line) {
    line->removeFromParentAndCleanup(true);
    line->release();
  }
};

UserConnectionLineManager::UserConnectionLineManager(LineMaker maker) : impl_(std::make_unique<Impl>()) {
  impl_->maker = maker ? std::move(maker) : GameplaySlots::Get().lineMaker;
  if (!impl_->maker) impl_->maker = [] { return FactoryAnimationEntity::Create("UserConnectionLine"); };
  // Lines are made when first drawn: most connections need only a few, and a
  // line nobody drew costs its making and its teardown for nothing.
  impl_->pool.reserve(kInitialPoolSize);
}

UserConnectionLineManager::~UserConnectionLineManager() {
  ClearEdges();
  for (Entity* line : impl_->pool) {
    line->removeFromParentAndCleanup(true);
    line->release();
  }
}

void UserConnectionLineManager::SetContainer(engine::Node* container) { impl_->container = container; }
void UserConnectionLineManager::SetColorSource(ColorSource source) { impl_->colorSource = std::move(source); }

void UserConnectionLineManager::InsertEdge(const engine::Vec2& from, const engine::Vec2& to) {
  Entity* line = nullptr;
  for (Entity* pooled : impl_->pool) {
    if (pooled->getParent() == nullptr) {
      line = pooled;
      break;
    }
  }
  // The first lines of a level are made here; they start empty as a reused
  // one does. Past the first kInitialPoolSize, lines made for a long
  // connection start with whatever the maker gave them.
  const bool grown = line == nullptr && impl_->pool.size() >= kInitialPoolSize;
  if (line == nullptr) line = impl_->Make();
  if (!grown) {
    if (auto* armature = line->FindComponent<ComArmature>()) armature->Play("Empty", ComArmature::kLoopDefault, true);
  }
  if (engine::Node* container = impl_->Container()) container->addChild(line);
  std::string key = MakeKey(from, to);
  line->retain();
  auto it = impl_->edges.find(key);
  if (it != impl_->edges.end()) {
    // The old line must leave the scene too, or it stays drawn for good.
    if (it->second != line) impl_->Drop(it->second);
    else it->second->release();
    it->second = line;
  } else {
    impl_->edges.emplace(key, line);
  }
  Placement p = LayBetween(from, to, Impl::Width(line));
  line->setPosition(p.position);
  line->setRotation(p.rotation);
  line->setScaleX(p.scaleX);
  impl_->ShowCtrl();
}

void UserConnectionLineManager::DelEdge(const engine::Vec2& from, const engine::Vec2& to) {
  auto it = impl_->edges.find(MakeKey(from, to));
  if (it == impl_->edges.end()) return;
  Entity* line = it->second;
  impl_->edges.erase(it);
  impl_->Drop(line);
  impl_->ShowCtrl();
}

void UserConnectionLineManager::ClearEdges() {
  auto edges = std::move(impl_->edges);
  impl_->edges.clear();
  for (auto& [key, line] : edges) impl_->Drop(line);
}

size_t UserConnectionLineManager::GetEdgeCount() const { return impl_->edges.size(); }

Entity* UserConnectionLineManager::GetLine(const engine::Vec2& from, const engine::Vec2& to) const {
  auto it = impl_->edges.find(MakeKey(from, to));
  return it == impl_->edges.end() ? nullptr : it->second;
}

size_t UserConnectionLineManager::GetPoolSize() const { return impl_->pool.size(); }

std::string UserConnectionLineManager::MakeKey(const engine::Vec2& from, const engine::Vec2& to) {
  std::string text;
  text.reserve(48);
  FixedText::Append(text, from.x);
  text += ',';
  FixedText::Append(text, from.y);
  text += " - ";
  FixedText::Append(text, to.x);
  text += ',';
  FixedText::Append(text, to.y);
  return text;
}

UserConnectionLineManager::Placement UserConnectionLineManager::LayBetween(const engine::Vec2& a,
                                                                           const engine::Vec2& b, float width) {
  Placement p;
  p.position = engine::Vec2((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
  p.rotation = -std::atan2(b.y - a.y, b.x - a.x) * 57.29578f;
  float distance = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
  // A line without a width (a missing picture) keeps its own length.
  p.scaleX = width > 0.f ? distance / width : 1.f;
  return p;
}

std::string UserConnectionLineManager::LookSuffix(size_t edges) {
  if (edges < 2) return {};
  if (edges <= 4) return "_1";
  if (edges <= 8) return "_2";
  return "_3";
}

std::string UserConnectionLineManager::GetColor(const std::vector<engine::Vec2>& connectedCells) {
  MapData* map = MapData::GetInstance();
  for (const engine::Vec2& cell : connectedCells) {
    if (cell.x < 0.f || cell.y < 0.f) continue;
    MapCell* c = map->GetCell(cell.x, cell.y);
    if (c == nullptr || c->occupant == nullptr) continue;
    std::string color = ColorInId(c->occupant->GetConfigId());
    if (!color.empty()) return color;
    if (auto* locker = c->occupant->FindComponent<ComLockable>()) {
      if (Entity* held = locker->GetContainedEntity()) {
        color = ColorInId(held->GetConfigId());
        if (!color.empty()) return color;
      }
    }
  }
  return {};
}
