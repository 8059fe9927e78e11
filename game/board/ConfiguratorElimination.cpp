/*
 * Turns a level's tile map into the running board: Configure loads and places the map, then fills
 * the scene containers and MapData with decorations, explosion indicators, cushions, pieces,
 * attachments and borders, and adds a hidden mask. The order matters: MapData is loaded before
 * anything is stored in its cells or border slots, and attachments follow the ground pieces
 * because they wrap the occupant they find. The layer walks go through ForEachTile, which hands
 * the same parsed properties to each cell of one tile kind. SetProperties then lays the tile's own
 * values over the entity just made. Indicators outlast the level in a pool shared by the whole
 * process.
 */
#include "board/ConfiguratorElimination.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <unordered_set>
#include <vector>

#include "board/BorderHelper.h"
#include "board/Direction.h"
#include "board/InfoGroups.h"
#include "board/LevelFactories.h"
#include "board/LyrEliminationBase.h"
#include "entity/MapData.h"
#include "board/MapInfoHelper.h"
#include "board/MapSizeLimit.h"
#include "board/OrthoTileMapHelper.h"
#include "common/InformationBox.h"
#include "data/CiLevel.h"
#include "data/PieceRules.h"
#include "data/StringHelper.h"
#include "data/TableAnimation.h"
#include "data/TableBorderSpecification.h"
#include "engine/CSLoader.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/TMXTiledMap.h"
#include "engine/ui/Widget.h"
#include "entity/AnimationPlayers.h"
#include "entity/ComAdditionalData.h"
#include "entity/ComArmature.h"
#include "entity/ComCarry.h"
#include "entity/ComCellAssociation.h"
#include "entity/ComContainable.h"
#include "entity/ComEliminationProperty.h"
#include "entity/ComForms.h"
#include "entity/ComLife.h"
#include "entity/ComLockable.h"
#include "entity/Entity.h"
#include "entity/EntityCache.h"

namespace {

constexpr int kFirstIndicatorRow = 12;  // the upper rows are off the visible board
// Ground pieces use their y position as depth, so indicators stay in front of them as long as the
// board's positions remain below this value.
constexpr int kIndicatorZ = 20000;

// Indicators live for the whole process and are reused by every level: one
// is free again as soon as it has left its container. A board build takes
// the free ones found once at its start, then makes new ones, so building
// stays linear in the board's cells.
struct IndicatorPool {
  // These references keep an indicator alive after its container has let go of it; without them a
  // finished level would destroy the nodes the next one wants to reuse.
  std::vector<engine::RefPtr<Entity>> nodes;
  std::vector<Entity*> free;  // found by the last Collect, taken from the back

  // Walks backwards because Get takes from the back: with A, B and C all free the list becomes C,
  // B, A, and A is handed out first. A node that loses its parent later is not noticed until the
  // next call.
  void Collect() {
    free.clear();
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
      if ((*it)->getParent() == nullptr) free.push_back(it->get());
  }

  Entity* Get() {
    while (!free.empty()) {
      Entity* e = free.back();
      free.pop_back();
      // A node listed by Collect may have been given a parent since then; such a node is in use
      // and is dropped from the list.
      if (e->getParent() == nullptr) return e;
    }
    Entity* made = Make();
    // A new node joins the pool but not the free list, so it cannot be handed out twice within one
    // build.
    if (made != nullptr) nodes.emplace_back(made);
    return made;
  }

  // A missing table row is reported but still yields an entity, one with a ComArmature and no main
  // armature. Users therefore have to check GetArmatureMain before touching the animation.
  static Entity* Make() {
    Entity* entity = Entity::create();
    if (entity == nullptr) return nullptr;
    auto armature = std::make_shared<ComArmature>();
    entity->AddComponent(armature);
    // The prompt's look is the Animation row "BombPrompt".
    std::string armatureName;
    ComArmature::Mapping mapping;
    if (const CiAnimation* row = TableAnimation::GetInstance()->Find("BombPrompt")) {
      armatureName = row->ArmatureDataName;
      mapping = row->AnimationNameMapping;
    } else {
      InformationBox::Show("config/animation.csv: no row \"BombPrompt\" for the explosion indicators");
    }
    armature->SetMapping(mapping);
    if (!armatureName.empty()) armature->SetArmatureMain(engine::Armature::create(armatureName));
    return entity;
  }
};

IndicatorPool& Indicators() {
  // Allocated once and not deleted, so no destructor releases engine nodes while the process is
  // shutting down.
  static IndicatorPool* pool = new IndicatorPool();
  return *pool;
}

// Shown later frozen on its first frame (the engine's stand-in player has no pause).
template <class A>
void PauseAnimation(A* animation) {
  // This only works inside a template: there the discarded branch is not instantiated, so a player
  // type without pause() still compiles.
  if constexpr (requires { animation->pause(); }) {
    if (animation != nullptr) animation->pause();
  }
}

engine::Vec2 CellVec(int x, int y) { return engine::Vec2(static_cast<float>(x), static_cast<float>(y)); }

// The cell centre in the space of `node`.
engine::Vec2 CellCentreIn(engine::TMXTiledMap* map, int x, int y, engine::Node* node) {
  engine::Vec2 local;
  OrthoTileMapHelper::GetTileCenterPosition(map, CellVec(x, y), local);
  engine::Vec2 world = map->convertToWorldSpace(local);
  // Without a node the result stays in world space.
  return node != nullptr ? node->convertToNodeSpace(world) : world;
}

// Cell centres in the space of `node`, as CellCentreIn places them. Neither
// the map nor the node moves while a layer is walked, so both transforms are
// taken once per walk (the same arithmetic the conversions do per call).
struct CellCentres {
  CellCentres(engine::TMXTiledMap* map, engine::Node* node)
      : map(map), hasNode(node != nullptr) {
    if (map != nullptr) mapToWorld = map->getNodeToWorldTransform();
    if (hasNode) worldToNode = node->getWorldToNodeTransform();
  }
  engine::Vec2 At(int x, int y) const {
    engine::Vec2 local;
    OrthoTileMapHelper::GetTileCenterPosition(map, CellVec(x, y), local);
    // The two steps cannot be swapped: the tile centre is in map space, and worldToNode expects a
    // world position.
    engine::Vec2 world = engine::PointApplyAffineTransform(local, mapToWorld);
    return hasNode ? engine::PointApplyAffineTransform(world, worldToNode) : world;
  }
  engine::TMXTiledMap* map;
  engine::AffineTransform mapToWorld, worldToNode;
  bool hasNode;
};

float DesignWidth() { return engine::Director::getInstance()->getDesignResolutionSize().width; }
float DesignHeight() { return engine::Director::getInstance()->getDesignResolutionSize().height; }

// Tiles repeat: each tile's "Info" is parsed once per layer walk.
template <class Fn>
void ForEachTile(engine::TMXTiledMap* map, const char* layerName, Fn&& fn) {
  engine::TMXLayer* layer = map != nullptr ? map->getLayer(layerName) : nullptr;
  // A map without the layer simply gives an empty walk, so callers need no check for optional
  // layers.
  if (layer == nullptr) return;
  const engine::Size size = map->getMapSize();
  const int w = static_cast<int>(size.width);
  const int h = static_cast<int>(size.height);
  // References to the values of an unordered_map survive its growth, so the properties passed to
  // fn keep one address per tile kind until the walk ends. CreateEntitiesOnGround uses that
  // address as a key; another container here could break it.
  std::unordered_map<uint32_t, std::pair<bool, ConfiguratorElimination::Properties>> parsed;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t gid = layer->getTileGIDAt(CellVec(x, y));
      // In the TMX format gid 0 marks an empty cell.
      if (gid == 0) continue;
      auto it = parsed.find(gid);
      if (it == parsed.end()) {
        bool present = false;
        ConfiguratorElimination::Properties props = ConfiguratorElimination::GidInfo(map, gid, &present);
        it = parsed.emplace(gid, std::make_pair(present, std::move(props))).first;
      }
      // Tiles without an "Info" are remembered as well, so they are skipped without a second
      // look-up. An "Info" that is there but holds nothing still reaches fn, with empty
      // properties.
      if (!it->second.first) continue;
      fn(x, y, static_cast<const ConfiguratorElimination::Properties&>(it->second.second));
    }
}

const std::string& Get(const ConfiguratorElimination::Properties& props, const std::string& key) {
  // Gives the function something lasting to refer to when the key is missing. Callers cannot tell
  // a missing key from an empty value.
  static const std::string none;
  auto it = props.find(key);
  return it == props.end() ? none : it->second;
}

}  // namespace

struct ConfiguratorElimination::Impl {
  // Not owned. It must be set through SetLayerGame before Configure, which otherwise returns false
  // at once.
  LyrEliminationBase* layer = nullptr;
};

ConfiguratorElimination::ConfiguratorElimination() : impl_(std::make_unique<Impl>()) {}
ConfiguratorElimination::~ConfiguratorElimination() = default;

void ConfiguratorElimination::SetLayerGame(LyrEliminationBase* layer) { impl_->layer = layer; }

bool ConfiguratorElimination::Configure(const CiLevel* level) {
  if (impl_->layer == nullptr || level == nullptr) return false;
  int width = 0, height = 0;
  // The size is checked before the map is built, so a refused board leaves the scene untouched. A
  // size that cannot be read is no refusal: the check is skipped and LoadTileMap decides whether
  // the map exists.
  if (MapSizeLimit::ReadSize(level->MapFileName, width, height)) {
    const std::string problem = MapSizeLimit::BoardProblem(level->MapFileName, width, height);
    if (!problem.empty()) {
      InformationBox::Show(problem);
      return false;
    }
  }
  engine::TMXTiledMap* map = LoadTileMap(level->MapFileName);
  if (map == nullptr) return false;
  // The map has to stand in its final place before anything is put on it. Decorations and pieces
  // get their positions through the map's world transform, and a later move of the map would not
  // carry along those in the layer's own containers.
  SetTileMapPosition(map, level->MapPosition.x, level->MapPosition.y);
  CreateDecorations(map);
  // Only reported: the build goes on without the layer.
  if (map->getLayer("<Terrain>") == nullptr)
    InformationBox::Show("棋盘地图缺少<Terrain>层：" + level->MapFileName);
  MapData::GetInstance()->Load(map);
  CreateExplosionIndications();
  CreateEntitiesOnSurface(map);
  CreateEntitiesOnGround(map, level);
  CreateEntitiesAttached(map);
  CreateBorders(map);
  CreateMaskLayer();
  return true;
}

engine::TMXTiledMap* ConfiguratorElimination::LoadTileMap(const std::string& path) {
  engine::TMXTiledMap* map = engine::TMXTiledMap::create(path);
  if (map == nullptr) {
    InformationBox::Show("找不到棋盘地图：" + path);
    return nullptr;
  }
  // Registering the map here is what lets CreateExplosionIndications fetch it again through
  // GetTileMap.
  impl_->layer->SetTileMap(map);
  impl_->layer->addChild(map);
  // These layers are hidden rather than removed, because the walks below still read their gids.
  for (const char* name : {"<Border>", "<Attachment>", "<Terrain>", "<Surface>", "<Ground>"})
    if (engine::TMXLayer* layer = map->getLayer(name)) layer->setVisible(false);
  return map;
}

void ConfiguratorElimination::SetTileMapPosition(engine::TMXTiledMap* map, float offsetX, float offsetY) {
  const engine::Size cells = map->getMapSize();
  const engine::Size tile = map->getTileSize();
  const float pixelWidth = cells.width * tile.width;
  // Centres the board horizontally and then shifts it. With a design width of 640 and 9 columns of
  // 70, the left edge is at 320 - 315 = 5 plus offsetX. Vertically only the offset counts.
  map->setPosition(DesignWidth() * 0.5f - pixelWidth * 0.5f + offsetX, offsetY);
  engine::Director::getInstance()->setProjection(engine::Director::Projection::_2D);
  map->enumerateDescendants([](engine::Node* node) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) sprite->setSmooth(true);
    // Returning false lets the enumeration go on to the next node; true would stop it at the
    // first.
    return false;
  });
}

void ConfiguratorElimination::CreateDecorations(engine::TMXTiledMap* map) {
  engine::TMXObjectGroup* group = map->getObjectGroup("<Decoration>");
  if (group == nullptr) return;
  // Spreads the layers' depths so a decoration container fits between two of them: depths 1 and 2
  // become 10 and 20, and the container above the first goes to 11. Maps without the decoration
  // group keep their depths.
  for (engine::TMXLayer* layer : map->getLayers()) layer->setLocalZOrder(layer->getLocalZOrder() * 10);
  // Entered beforehand, so decorations that name no layer go into the layer's ground container and
  // not into a node under the map.
  std::unordered_map<std::string, engine::Node*> containers{{"GameGround", impl_->layer->GetGroundContainer()}};
  for (const engine::Value& value : group->getObjects()) {
    if (value.getType() != engine::Value::Type::MAP) continue;
    const engine::ValueMap& object = value.asValueMap();
    auto number = [&](const char* key) {
      auto it = object.find(key);
      // A missing number counts as 0, so an object without width and height is centred on its own
      // x and y.
      return it == object.end() ? 0.f : static_cast<float>(std::atof(it->second.asString().c_str()));
    };
    auto entityProp = object.find("Entity");
    // Objects without an "Entity" property are passed over silently; one that has the property but
    // no Id is reported.
    if (entityProp == object.end()) continue;
    const std::vector<KeyValueGroup>& groups = InfoGroups::Parse(entityProp->second.asString());
    if (groups.empty() || !groups.front().Has("Id")) {
      InformationBox::Show("装饰物缺少Id：" + entityProp->second.asString());
      continue;
    }
    const KeyValueGroup& first = groups.front();
    const std::string layerName = first.Get("Layer", "GameGround");
    engine::Node* container = nullptr;
    if (auto it = containers.find(layerName); it != containers.end()) {
      container = it->second;
    } else if (engine::TMXLayer* tileLayer = map->getLayer(layerName)) {
      // Made for the first decoration that names this tile layer and shared by the later ones. It
      // takes the layer's position and sits just above it.
      container = engine::create<engine::Node>();
      if (container == nullptr) continue;
      map->addChild(container, tileLayer->getLocalZOrder() + 1);
      container->setPosition(tileLayer->getPosition());
      containers[layerName] = container;
    } else {
      InformationBox::Show("装饰物的层不存在：" + layerName);
      continue;
    }
    Entity* decoration = LevelFactories::CreateDecoration(first.Get("Id"));
    if (decoration == nullptr) {
      InformationBox::Show("Decoration表找不到ID：" + first.Get("Id"));
      continue;
    }
    const engine::Vec2 centre(number("x") + number("width") * 0.5f, number("y") + number("height") * 0.5f);
    const engine::Vec2 world = map->convertToWorldSpace(centre);
    // Decorations lower on the screen come out in front: with a design height of 960, world y 200
    // gives depth 760 and y 700 gives 260.
    decoration->setLocalZOrder(static_cast<int>(DesignHeight() - world.y));
    decoration->setPosition(container->convertToNodeSpace(world));
    container->addChild(decoration, decoration->getLocalZOrder());
  }
}

void ConfiguratorElimination::CreateExplosionIndications() {
  MapData* data = MapData::GetInstance();
  engine::TMXTiledMap* map = impl_->layer->GetTileMap();
  if (map == nullptr) return;
  const float half = map->getTileSize().width * 0.5f;
  const float visibleWidth = engine::Director::getInstance()->getVisibleSize().width;
  engine::Node* ground = impl_->layer->GetGroundContainer();
  // Has to run before the loop, since Get only hands out what this call found free and makes new
  // nodes for the rest.
  Indicators().Collect();
  for (int y = kFirstIndicatorRow; y < data->GetHeight(); ++y)
    for (int x = 0; x < data->GetWidth(); ++x) {
      const engine::Vec2 world = MapInfoHelper::GetPositionInWorld(CellVec(x, y));
      if (!(world.x - half > 0.f || world.x + half < visibleWidth)) continue;
      Entity* indicator = Indicators().Get();
      if (indicator == nullptr) continue;
      if (auto* armature = indicator->FindComponent<ComArmature>()) {
        armature->Play("Prompt", ComArmature::kLoopForever, true);
        if (engine::Armature* main = armature->GetArmatureMain())
          PauseAnimation(main->getAnimation());
      }
      indicator->setPosition(MapInfoHelper::GetPositionInLayerGame(CellVec(x, y)));
      // The cell gets a plain pointer while the pool holds the reference. The cell exists, as x
      // and y stay within the board's width and height.
      data->GetCell(x, y)->indicator = indicator;
      indicator->setVisible(false);
      // Gaining a parent is what marks the indicator as taken for later calls of Collect.
      ground->addChild(indicator, kIndicatorZ);
    }
}

// Counts the indicators in use as well as the free ones.
size_t ConfiguratorElimination::GetIndicatorPoolSize() { return Indicators().nodes.size(); }

void ConfiguratorElimination::CreateEntitiesOnSurface(engine::TMXTiledMap* map) {
  engine::Node* surface = impl_->layer->GetSurfaceContainer();
  const CellCentres centres(map, surface);
  ForEachTile(map, "<Surface>", [&](int x, int y, const Properties& props) {
    // Cushions are the only type made from this layer; a tile of another type is ignored.
    if (Get(props, "Type") != "Cushion") return;
    Entity* cushion = LevelFactories::CreateEntity("Cushion");
    if (cushion == nullptr) return;
    cushion->setPosition(centres.At(x, y));
    surface->addChild(cushion, cushion->getLocalZOrder());
    // Under the piece, not in its place: the cell keeps its occupant.
    if (auto* cell = cushion->FindComponent<ComCellAssociation>()) cell->coord = CellVec(x, y);
    SetProperties(cushion, props);
  });
}

// Keeps the order of the text: "3,0,5" gives 3, 0, 5. A part that is no number becomes 0 and still
// holds its place, so the weights after it do not shift.
std::vector<int> ConfiguratorElimination::ParseWeights(const std::string& text) {
  std::vector<std::string> parts;
  StringHelper::Split(text, ",", parts);
  std::vector<int> weights;
  for (const std::string& part : parts) weights.push_back(ReadInt(part));
  return weights;
}

void ConfiguratorElimination::CreateEntitiesOnGround(engine::TMXTiledMap* map, const CiLevel*) {
  engine::Node* ground = impl_->layer->GetGroundContainer();
  const CellCentres centres(map, ground);
  std::unordered_map<std::string, std::vector<int>> weightsByText;  // the same few texts on many cells
  // What a tile kind holds, worked out at its first cell: ForEachTile hands
  // every cell of one tile the same parsed properties.
  struct Kind {
    std::string type;
    // Points into weightsByText, whose values keep their address while it grows. Null means the
    // tile has no weights and its type decides.
    const std::vector<int>* weights = nullptr;
  };
  // Keyed by the address of the properties, which is valid only because ForEachTile keeps one
  // object per tile kind for the whole walk.
  std::unordered_map<const Properties*, Kind> kinds;
  ForEachTile(map, "<Ground>", [&](int x, int y, const Properties& props) {
    auto known = kinds.find(&props);
    if (known == kinds.end()) {
      Kind kind{Get(props, "Type")};
      // A tile with weights holds a random coloured piece, whatever its Type
      // (the properties the entity takes below do not include the type).
      if (const std::string& weights = Get(props, "EliminationAppearingProbabilities"); !weights.empty()) {
        auto parsed = weightsByText.find(weights);
        if (parsed == weightsByText.end()) parsed = weightsByText.emplace(weights, ParseWeights(weights)).first;
        kind.weights = &parsed->second;
      }
      known = kinds.emplace(&props, std::move(kind)).first;
    }
    const Kind& kind = known->second;
    // The draw is made for each cell, not once per kind, so two cells with the same tile can hold
    // different colours. Only the parsed weights are shared.
    const std::string& type = kind.weights != nullptr ? PieceRules::PickColouredPieceId(*kind.weights) : kind.type;
    if (type.empty()) return;
    Entity* entity = EntityCache::GetInstance()->GetEntity(type);
    if (entity == nullptr) return;
    // The position must be set first, because the depth passed to addChild is read back from it.
    entity->setPosition(centres.At(x, y));
    // Straight in at its row's depth: the same place among its siblings as
    // going in at its old depth and moving there at once.
    ground->addChild(entity, static_cast<int>(entity->getPositionY()));
    if (auto* cell = entity->FindComponent<ComCellAssociation>()) {
      cell->AssociateCoord(CellVec(x, y));
    } else if (MapCell* mc = MapData::GetInstance()->GetCell(x, y)) {
      // An entity without the association component is entered in the cell by hand; otherwise
      // CreateEntitiesAttached would take the cell for empty.
      mc->occupant = entity;
    }
    SetProperties(entity, props);
  });
}

void ConfiguratorElimination::CreateEntitiesAttached(engine::TMXTiledMap* map) {
  ForEachTile(map, "<Attachment>", [&](int x, int y, const Properties& props) {
    MapCell* cell = MapData::GetInstance()->GetCell(x, y);
    // A container needs something to hold: over an empty cell nothing is made.
    if (cell == nullptr || cell->occupant == nullptr) return;
    const std::string type = Get(props, "Type");
    Entity* attachment = EntityCache::GetInstance()->GetEntity(type);
    if (attachment == nullptr) return;
    if (auto* armature = attachment->FindComponent<ComArmature>())
      armature->Play("Idle", ComArmature::kLoopForever, false);
    // A locker is looked up by its ComLockable, which converts to ComContainable, so both kinds
    // are filled through the same call below.
    ComContainable* holder = type == "Locker" ? attachment->FindComponent<ComLockable>()
                                              : attachment->FindComponent<ComContainable>();
    if (holder == nullptr) {
      // Not a container: nothing to put around the piece; back to its pool.
      InformationBox::Show("附着物不是容器：" + type);
      EntityCache::GetInstance()->ReleaseEntity(attachment);
      return;
    }
    // This pass itself neither positions the attachment nor adds it to a container; it only hands
    // over the occupant.
    holder->ContainEntity(cell->occupant);
    SetProperties(attachment, props);
  });
}

void ConfiguratorElimination::CreateBorders(engine::TMXTiledMap* map) {
  engine::Node* ground = impl_->layer->GetGroundContainer();
  const engine::Size tile = map->getTileSize();
  MapData* data = MapData::GetInstance();
  ForEachTile(map, "<Border>", [&](int x, int y, const Properties& props) {
    const std::string type = Get(props, "BorderType");
    const CiBorderSpecification* borderSpec = nullptr;
    bool reported = false;
    for (Direction dir : {Direction::Left, Direction::Right, Direction::Bottom, Direction::Top}) {
      const char* name = dir == Direction::Left    ? "Left"
                         : dir == Direction::Right ? "Right"
                         : dir == Direction::Top   ? "Top"
                                                   : "Bottom";
      // The sides are searched for inside the text, so one tile can make several borders:
      // "LeftTop" gives one on the left and one on the top. The specification is looked up at the
      // first side found and reused for the others.
      if (type.find(name) == std::string::npos) continue;
      if (borderSpec == nullptr) borderSpec = TableBorderSpecification::GetInstance()->Find(Get(props, "SpecId"));
      if (borderSpec == nullptr) {
        if (!reported) InformationBox::Show("BorderSpecification表找不到ID：" + Get(props, "SpecId"));
        reported = true;
        // Leaves this tile only; the walk goes on with the next cell.
        return;
      }
      // The same slot arithmetic as in BorderHelper, and the two must stay in step. Cell (4, 2)
      // has its own slot at column 9, row 5, its left edge at column 8 and its top edge at row 4.
      int column = 2 * x + 1;
      int row = 2 * y + 1;
      engine::Vec2 offset;
      std::string id;
      // Top takes a row away but adds to y, since rows count downwards while the scene's y points
      // up. Half a tile is cut to whole units: a width of 75 moves the border by 37.
      switch (dir) {
        case Direction::Left: column -= 1; offset.x = -static_cast<float>(static_cast<int>(tile.width * 0.5f)); id = borderSpec->LeftId; break;
        case Direction::Right: column += 1; offset.x = static_cast<float>(static_cast<int>(tile.width * 0.5f)); id = borderSpec->RightId; break;
        case Direction::Top: row -= 1; offset.y = static_cast<float>(static_cast<int>(tile.height * 0.5f)); id = borderSpec->TopId; break;
        default: row += 1; offset.y = -static_cast<float>(static_cast<int>(tile.height * 0.5f)); id = borderSpec->BottomId; break;
      }
      if (row < 0 || column < 0 || static_cast<size_t>(row) >= data->borders.size() ||
          static_cast<size_t>(column) >= data->borders[row].size())
        continue;
      // The first reader of a shared edge keeps it; a second border there
      // would stand on the board without ever being found.
      Entity*& slot = data->borders[row][column];
      // Cells are read row by row from the left, so a right border of (3, 1) wins over a left
      // border of (4, 1). If the first could not be created, the slot is still empty and the
      // neighbour may fill it.
      if (slot != nullptr) continue;
      Entity* border = LevelFactories::CreateEntity(id);
      if (border == nullptr) continue;
      ground->addChild(border, border->getLocalZOrder());
      border->setPosition(CellCentreIn(map, x, y, nullptr) + offset);
      slot = border;
      if (auto* armature = border->FindComponent<ComArmature>())
        armature->Play("Idle", ComArmature::kLoopForever, false);
      SetProperties(border, props);
    }
  });
}

void ConfiguratorElimination::CreateMaskLayer() {
  engine::Node* mask = engine::CSLoader::createNode(MaskLayoutPath());
  // A missing layout is reported and the layer gets no mask, but the board still counts as
  // configured.
  if (mask == nullptr) {
    InformationBox::Show(std::string("找不到遮罩界面：") + MaskLayoutPath());
    return;
  }
  auto* panel = dynamic_cast<engine::ui::Layout*>(mask->findChildByNameBreadthFirst("Panel"));
  engine::Node* gradual = mask->findChildByNameBreadthFirst("Gradual");
  // The "Gradual" node takes over the panel's background opacity, so both parts of the mask are
  // equally dense.
  if (panel != nullptr && gradual != nullptr) gradual->setOpacity(panel->getBackGroundColorOpacity());
  // One below the top depth, leaving that depth free for what must appear above the mask.
  const int z = LyrEliminationBase::kTopZ - 1;
  mask->setLocalZOrder(z);
  impl_->layer->addChild(mask, z);
  impl_->layer->SetMask(mask);
  mask->setVisible(false);
  mask->setPosition(engine::Director::getInstance()->getVisibleSize().width * 0.5f, 0.f);
}

// Text that does not start with a number gives 0, and anything after the digits is ignored: "12a"
// gives 12.
int ConfiguratorElimination::ReadInt(const std::string& text) { return std::atoi(text.c_str()); }

// Only keys present on the tile are written; the rest keep the values the entity came with. A key
// whose component the entity lacks is ignored without a message.
void ConfiguratorElimination::SetProperties(Entity* entity, const Properties& props) {
  if (entity == nullptr) return;
  // Most tiles name only their type: one pass over their few properties
  // saves looking each of the keys below up by a fresh string.
  static const std::unordered_set<std::string> kRead = {
      "FormNames", "Hp", "GrowthMaterial1", "GrowthMaterial2", "Diamond", "Gold", "AdditionalAttackValue",
      "ActionRoundCurrent", "ActionRoundMax", "EruptedEntityQuantity", "EruptorEnabledCountMax", "EruptedEntityId",
      "EruptedEntityFormNames", "EruptingMode"};
  // Each key read below must also be in kRead: a tile whose only property is a key left out of the
  // set would return here and lose its value.
  if (std::none_of(props.begin(), props.end(), [](const auto& p) { return kRead.count(p.first) != 0; })) return;
  auto has = [&](const char* key) { return props.count(key) != 0; };
  auto num = [&](const char* key) { return ReadInt(props.at(key)); };
  if (has("FormNames"))
    if (auto* forms = entity->FindComponent<ComForms>()) {
      // The tile's list replaces the entity's form names; without the clear it would be added to
      // them.
      forms->formNames.clear();
      StringHelper::Split(props.at("FormNames"), ",", forms->formNames);
    }
  if (has("Hp"))
    if (auto* life = entity->FindComponent<ComLife>()) life->SetHp(num("Hp"));
  if (auto* carry = entity->FindComponent<ComCarry>()) {
    if (has("GrowthMaterial1")) carry->material1 = num("GrowthMaterial1");
    if (has("GrowthMaterial2")) carry->material2 = num("GrowthMaterial2");
    if (has("Diamond")) carry->diamonds = num("Diamond");
    if (has("Gold")) carry->gold = num("Gold");
  }
  if (has("AdditionalAttackValue"))
    if (auto* extra = entity->FindComponent<ComEliminationProperty>()) extra->additionalAttack = num("AdditionalAttackValue");
  if (auto* data = entity->FindComponent<ComAdditionalData>()) {
    // Round counts and quantities are stored as numbers, the keys of the next loop as unchanged
    // text, both under the tile's own key names.
    for (const char* key : {"ActionRoundCurrent", "ActionRoundMax", "EruptedEntityQuantity", "EruptorEnabledCountMax"})
      if (has(key)) data->numbers[key] = num(key);
    for (const char* key : {"EruptedEntityId", "EruptedEntityFormNames", "EruptingMode"})
      if (has(key)) data->texts[key] = props.at(key);
  }
}

// Reads a single cell afresh on each call, without the cache a ForEachTile walk has.
ConfiguratorElimination::Properties ConfiguratorElimination::TileInfo(engine::TMXTiledMap* map,
                                                                     const std::string& layerName, int x, int y,
                                                                     bool* present) {
  if (present != nullptr) *present = false;
  engine::TMXLayer* layer = map != nullptr ? map->getLayer(layerName) : nullptr;
  if (layer == nullptr) return {};
  return GidInfo(map, layer->getTileGIDAt(CellVec(x, y)), present);
}

ConfiguratorElimination::Properties ConfiguratorElimination::GidInfo(engine::TMXTiledMap* map, uint32_t gid,
                                                                    bool* present) {
  // Cleared first so that each early return below reports the tile as having no "Info".
  if (present != nullptr) *present = false;
  engine::Value* props = nullptr;
  if (map == nullptr || gid == 0 || !map->getPropertiesForGID(gid, &props) || props == nullptr) return {};
  if (props->getType() != engine::Value::Type::MAP) return {};
  auto it = props->asValueMap().find("Info");
  if (it == props->asValueMap().end()) return {};
  const std::vector<KeyValueGroup>& groups = InfoGroups::Parse(it->second.asString());
  // Set before the check for groups: an "Info" that parses to nothing still counts as present,
  // which is how a caller tells it from a tile without one.
  if (present != nullptr) *present = true;
  if (groups.empty()) return {};
  // Only the first group describes the tile; any further groups in the text are dropped.
  return Properties(groups.front().Values.begin(), groups.front().Values.end());
}
