/*
 * Builds the stage half of a level: the scene map, its parallax layers, the player's roles, the
 * enemies grouped into waves, looping decorations and a dimming mask. SetLayerRole must come
 * before Configure, which then runs the build steps in a fixed order. Loading the map comes first,
 * and the viewport step then creates the nodes the later steps attach to: one per tile layer for
 * animations, and a middle node for roles, enemies and mask. Results are stored on the stage
 * layer, while the tile map pointer and the layer nodes are shared between steps through Impl.
 * Only a missing stage, level, popup node or usable map makes Configure return false; later
 * problems are skipped, some with a message.
 */
#include "board/ConfiguratorStage.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string_view>
#include <vector>

#include "board/EnemyCombatSetup.h"
#include "board/LyrStage.h"
#include "board/MapSizeLimit.h"
#include "board/Parallax.h"
#include "board/Viewport.h"
#include "common/InformationBox.h"
#include "common/InstanceGlobalAccess.h"
#include "common/Singleton.h"
#include "data/CfgGeneral.h"
#include "data/CiLevel.h"
#include "board/InfoGroups.h"
#include "data/PieceRules.h"
#include "data/TableAnimation.h"
#include "data/TableParticle.h"
#include "engine/CSLoader.h"
#include "engine/LayerColor.h"
#include "engine/ParticleSystem.h"
#include "engine/TMXTiledMap.h"
#include "engine/Timeline.h"
#include "entity/AnimationPlayers.h"
#include "entity/ComAdditionalData.h"
#include "entity/ComCarry.h"
#include "entity/ComLife.h"
#include "entity/ComSkeletonAnimation.h"
#include "entity/ComSkillCarry.h"
#include "entity/ComZOrder.h"
#include "entity/Entity.h"
#include "entity/EntityCache.h"
#include "entity/RoleCache.h"
#include "player/UserData.h"

namespace {

// Popups sit on the stage itself, far above the tile map, which is added there without a z of its
// own.
constexpr int kPopupZ = 3000;
// Relative to the middle node, so the mask draws behind roles and enemies whose z is above -2000.
constexpr int kMaskZ = -2000;

// The first property group of an object's "Info"; null when it has none.
// The group lives in the parsed-text cache, which is never emptied, so it is
// handed out as is rather than copied for every object of every build.
const KeyValueGroup* ObjectInfo(const engine::ValueMap& object) {
  auto it = object.find("Info");
  if (it == object.end()) return nullptr;
  const std::vector<KeyValueGroup>& groups = InfoGroups::Parse(it->second.asString());
  return groups.empty() ? nullptr : &groups.front();
}

// Whether the group's value for key is exactly value (absent reads as "").
bool Is(const KeyValueGroup& info, const std::string& key, std::string_view value) {
  auto it = info.Values.find(key);
  return it == info.Values.end() ? value.empty() : it->second == value;
}

// A missing coordinate reads as 0, so such an object lands on the map's edge instead of being
// dropped.
float ObjectNumber(const engine::ValueMap& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? 0.f : it->second.asFloat();
}

std::string Get(const ConfiguratorStage::Properties& props, const char* key) {
  auto it = props.find(key);
  return it == props.end() ? std::string() : it->second;
}

// Follows atoi: "12x" gives 12, text without leading digits gives 0. The number has to fit an int.
int Int(const std::string& text) { return std::atoi(text.c_str()); }

// Calls fn for each map-typed object of the group that has an Info group. A missing object group
// counts as empty and says nothing, while an object without Info is reported and skipped, so fn
// can rely on a valid info reference.
template <class Fn>
void ForEachObject(engine::TMXTiledMap* map, const char* group, Fn&& fn) {
  engine::TMXObjectGroup* objects = map->getObjectGroup(group);
  if (objects == nullptr) return;
  for (const engine::Value& value : objects->getObjects()) {
    if (value.getType() != engine::Value::Type::MAP) continue;
    const engine::ValueMap& object = value.asValueMap();
    const KeyValueGroup* info = ObjectInfo(object);
    if (info == nullptr) {
      InformationBox::Show(std::string("舞台对象缺少Info：") + group + " " +
                           (object.count("name") ? object.at("name").asString() : std::string()));
      continue;
    }
    fn(object, *info);
  }
}

}  // namespace

// Working state of one build. The pointers are plain and own nothing; the nodes belong to the
// scene tree.
struct ConfiguratorStage::Impl {
  LyrStage* stage = nullptr;
  engine::TMXTiledMap* tileMap = nullptr;
  std::unordered_map<std::string, engine::Node*> layerNodes;  // tile layer name -> node animations attach to

  bool Configurate(const CiLevel* level) {
    stage->ReleaseRecords();
    // Created before the map, because CreateViewport registers it with the parallax. It stays on
    // the stage even when loading the map then fails.
    stage->popupNode = engine::create<engine::Node>();
    if (stage->popupNode == nullptr) return false;
    stage->addChild(stage->popupNode, kPopupZ);
    if (!LoadTileMap(level)) return false;
    CreateViewport();
    CreatePlayerRoleLocations();
    CreateRoles();
    CreateEnemies();
    CreateAnimation();
    CreateMask();
    return true;
  }

  // Applies the same stage size test as ConfigLevel, so a stage configured by another route is
  // refused too. When the size cannot be read the load is still tried, and a failed create then
  // reports the map.
  bool LoadTileMap(const CiLevel* level) {
    int width = 0, height = 0;
    if (MapSizeLimit::ReadSize(level->SceneMapFileName, width, height)) {
      const std::string problem = MapSizeLimit::StageProblem(level->SceneMapFileName, width, height);
      if (!problem.empty()) {
        InformationBox::Show(problem);
        return false;
      }
    }
    tileMap = engine::TMXTiledMap::create(level->SceneMapFileName);
    if (tileMap == nullptr) {
      InformationBox::Show("找不到舞台地图：" + level->SceneMapFileName);
      return false;
    }
    stage->tileMap = tileMap;
    stage->addChild(tileMap);
    // The level's offset moves the whole stage, not just the map, so the popup node shifts along
    // with it.
    stage->setPosition(level->SceneMapPosition.x, level->SceneMapPosition.y);
    return true;
  }

  void CreateViewport() {
    std::vector<engine::TMXLayer*> layers = tileMap->getLayers();
    // Highest z first (an exchange sort, as the layers' order decides the
    // running ratios).
    for (size_t i = 0; i < layers.size(); ++i)
      for (size_t j = i + 1; j < layers.size(); ++j)
        if (layers[j]->getLocalZOrder() > layers[i]->getLocalZOrder()) std::swap(layers[i], layers[j]);
    // Nodes are only collected here and registered at the end, so the layer nodes and the middle
    // node exist even when there is no viewport and the function returns early.
    std::vector<std::pair<engine::Node*, float>> records;
    // Starting points for the running ratios, not ratios in use: LayerRatio steps them before
    // handing one out, so the first background layer gets 0.6, not 0.8.
    float background = 0.8f;
    float foreground = 1.2f;
    for (engine::TMXLayer* layer : layers) {
      stage->Retain(layer);
      // Spreads the layers out to leave room between neighbours. Layers at z 3 and 4 become 300
      // and 400, and the animation node of the first goes to 301; unscaled, it would share z 4
      // with the next layer. The sort above has already used the original values.
      layer->setLocalZOrder(layer->getLocalZOrder() * 100);
      engine::Value info = layer->getProperty("Info");
      std::string infoText = info.isNull() ? std::string() : info.asString();
      const float ratio =
          LayerRatio(layer->getLayerName(), info.isNull() ? nullptr : &infoText, background, foreground);
      records.emplace_back(layer, ratio);
      engine::Node* node = engine::create<engine::Node>();
      if (node == nullptr) continue;
      node->setName(layer->getLayerName());
      tileMap->addChild(node, layer->getLocalZOrder() + 1);
      // Same ratio as its layer, so animations attached to the node scroll together with the tiles
      // they decorate.
      records.emplace_back(node, ratio);
      // Keyed by layer name, which is what an animation's LayerName is looked up by. With
      // duplicate names the last one visited, the lowest in z, wins.
      layerNodes[layer->getLayerName()] = node;
    }
    // The layer's tiles are hidden; it only marks the depth at which roles, enemies and the mask
    // are drawn. Its z is already multiplied by 100 here, so the middle node lies just below that
    // layer's own animation node.
    if (engine::TMXLayer* entity = tileMap->getLayer("<Entity>")) {
      entity->setVisible(false);
      engine::Node* middle = engine::create<engine::Node>();
      if (middle != nullptr) {
        middle->setName("NodeMiddle");
        tileMap->addChild(middle, entity->getLocalZOrder());
        stage->middleNode = middle;
        records.emplace_back(middle, 1.f);
      }
    } else {
      // Without this layer no middle node is made here. CreateRoles, CreateEnemies and CreateMask
      // check for that and return, so the stage still loads, but without them.
      InformationBox::Show("舞台地图缺少<Entity>层：" + tileMap->getFileName());
    }
    records.emplace_back(stage->popupNode, 1.f);
    Viewport* viewport = InstanceGlobalAccess<Viewport>::GetInstance();
    if (viewport == nullptr) return;
    viewport->SetTileMap(tileMap);
    viewport->SetVirtualRoleMoveSpeed(Singleton<CfgGeneral>::GetInstance()->SenceViewportShowFightSpeed);
    // Only the horizontal ratio varies; vertically everything moves one to one with the view.
    for (auto& [node, ratio] : records) viewport->GetParallax()->Add(node, engine::Vec2(ratio, 1.f));
  }

  // Collects the start spots per colour, each list ordered from left to right. CreateRoles depends
  // on this order, since it takes the first entry, the leftmost spot.
  void CreatePlayerRoleLocations() {
    std::map<std::string, std::vector<engine::Vec2>> locations;
    ForEachObject(tileMap, "<EntityLocation>", [&](const engine::ValueMap& object, const KeyValueGroup& info) {
      if (!Is(info, "Type", "PlayerRoleLocation")) return;
      locations[info.Get("Color")].emplace_back(ObjectNumber(object, "x"), ObjectNumber(object, "y"));
    });
    for (auto& [colour, points] : locations)
      std::stable_sort(points.begin(), points.end(),
                       [](const engine::Vec2& a, const engine::Vec2& b) { return a.x < b.x; });
    stage->roleLocations = std::move(locations);
  }

  // Places each selected role on the leftmost spot of its colour, then shifts the group to the
  // left. Two roles of the same colour get the same spot, as spots are not used up.
  void CreateRoles() {
    if (stage->middleNode == nullptr) return;
    UserData* user = Singleton<UserData>::GetInstance();
    const UserData::IdSet selected = user->GetFightingRoleNames();
    std::set<std::string> names(selected.begin(), selected.end());
    std::map<std::string, Entity*> roles = RoleCache::GetInstance()->GetRoles(names);
    const UserData::RoleMap& owned = user->GetOwnedRoles();
    std::vector<Entity*> placed;
    for (auto& [id, role] : roles) {
      if (role == nullptr) continue;
      auto grade = owned.find(id);
      // A role without an entry among the owned roles is treated as grade 1.
      EnemyCombatSetup::SetRoleGrade(role, grade != owned.end() ? grade->second.Grade : 1);
      if (auto* z = role->FindComponent<ComZOrder>()) z->StartUpdateZOrder();
      auto* data = role->FindComponent<ComAdditionalData>();
      const std::string colour = data != nullptr ? data->GetText(PieceRules::kColor) : std::string();
      auto spot = stage->roleLocations.find(colour);
      // A role whose colour has no spot is left out of the stage and of stage->roles, so it does
      // not count in the shift below either.
      if (spot == stage->roleLocations.end() || spot->second.empty()) continue;
      role->setPosition(spot->second.front());
      // A cached role may still hang under an earlier parent, and a node can have only one.
      // Passing false detaches it without stopping its actions.
      if (role->getParent() != nullptr) role->removeFromParentAndCleanup(false);
      stage->middleNode->addChild(role, role->getLocalZOrder());
      stage->roles[role->GetConfigId()] = role;
      placed.push_back(role);
    }
    // The front role starts at the map's origin; they all walk in from the left.
    float front = 0.f;
    // Takes the largest x, but at least 0. Roles at 300 and 180 end up at 0 and -120, so their
    // spacing is kept.
    for (Entity* role : placed) front = std::max(front, role->getPositionX());
    for (Entity* role : placed) role->setPositionX(role->getPositionX() - front);
  }

  // Gathers the enemy objects, sorts them by x and assigns waves from left to right, so wave
  // numbers follow the order in which the enemies stand on the map.
  void CreateEnemies() {
    struct Found {
      float x, y;
      std::string id;
      Properties props;
    };
    std::vector<Found> found;
    ForEachObject(tileMap, "<EntityLocation>", [&](const engine::ValueMap& object, const KeyValueGroup& info) {
      if (!Is(info, "Type", "Enemy")) return;
      found.push_back({ObjectNumber(object, "x"), ObjectNumber(object, "y"), info.Get("Id"),
                       Properties(info.Values.begin(), info.Values.end())});
    });
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.x < b.x; });
    if (stage->middleNode == nullptr) return;
    for (const Found& f : found) {
      // An index equal to the number of waves stands for a new wave and is kept when no existing
      // wave is near enough. It also serves as the "not found yet" test that ends the outer loop.
      size_t wave = stage->enemyWaves.size();
      for (size_t w = 0; w < stage->enemyWaves.size() && wave == stage->enemyWaves.size(); ++w)
        for (Entity* member : stage->enemyWaves[w]) {
          const float first = member->getPositionX();
          // Being near any member is enough, so a wave can grow longer than the reach. With a
          // reach of 100, enemies at 0, 90 and 180 form one wave, and one at 281 starts the next
          // because it is 101 from its nearest neighbour.
          if (first - kWaveReach < f.x && f.x <= first + kWaveReach) {
            wave = w;
            break;
          }
        }
      Entity* enemy = EntityCache::GetInstance()->GetEntity(f.id);
      // An unknown id is skipped before AddToWave, so it leaves no empty wave behind and cannot
      // link its neighbours.
      if (enemy == nullptr) {
        InformationBox::Show("找不到敌人：" + f.id);
        continue;
      }
      enemy->setPosition(f.x, f.y);
      if (enemy->getParent() != nullptr) enemy->removeFromParentAndCleanup(false);
      stage->middleNode->addChild(enemy, enemy->getLocalZOrder());
      stage->AddToWave(wave, enemy);
      SetProperties(enemy, f.props);
      if (auto* skeleton = enemy->FindComponent<ComSkeletonAnimation>()) skeleton->Play("Idle", true);
    }
  }

  // Tries the armature, the particle and the csb in that order. Each success replaces the previous
  // node, so with several keys set the last one that could be built is returned; a later failure
  // keeps the earlier node. Null means that nothing could be built.
  engine::Node* BuildAnimation(const KeyValueGroup& info) {
    engine::Node* built = nullptr;
    const std::string clip = info.Get("AnimationName", "Idle").empty() ? "Idle" : info.Get("AnimationName", "Idle");
    if (const std::string name = info.Get("ArmatureDataName"); !name.empty()) {
      if (engine::Armature* armature = engine::Armature::create(name)) {
        if (armature->getAnimation() != nullptr) armature->getAnimation()->play(clip, -1, -1);
        built = armature;
      } else {
        InformationBox::Show("找不到骨骼动画：" + name);
      }
    }
    if (const std::string id = info.Get("ParticleId"); !id.empty()) {
      const CiParticle* row = TableParticle::GetInstance()->Find(id);
      engine::ParticleSystem* particle = nullptr;
      if (row != nullptr) {
        engine::ValueMap map;
        for (auto& [key, text] : row->ValueMap) map[key] = engine::Value(text);
        particle = engine::ParticleSystem::createWithValueMap(map);
      }
      if (particle != nullptr) {
        // Overrides the duration from the table, so the effect keeps emitting for as long as the
        // stage stands.
        particle->setDuration(engine::ParticleSystem::DURATION_INFINITY);
        // Grouped particles move with their emitter. The parent node is shifted by the parallax,
        // and free particles would be left behind while it scrolls.
        particle->setPositionType(engine::ParticleSystem::PositionType::GROUPED);
        built = particle;
      } else {
        InformationBox::Show("Particle表找不到ID：" + id);
      }
    }
    if (const std::string id = info.Get("CsbId"); !id.empty()) {
      const CiAnimation* row = TableAnimation::GetInstance()->Find(id);
      engine::Node* node = row != nullptr ? engine::CSLoader::createNode(row->CsbFilePath) : nullptr;
      if (node != nullptr) {
        if (engine::ActionTimeline* timeline = engine::CSLoader::createTimeline(row->CsbFilePath)) {
          node->runAction(timeline);
          timeline->play(clip, true);
        }
        built = node;
      } else {
        InformationBox::Show("Animation表找不到ID：" + id);
      }
    }
    return built;
  }

  // Attaches each animation to the node of the layer it names, not to the map, so it takes over
  // that layer's depth and parallax. Objects without a LayerName are ignored silently; an unknown
  // name is reported.
  void CreateAnimation() {
    stage->animations.clear();
    ForEachObject(tileMap, "<AnimationLocation>", [&](const engine::ValueMap& object, const KeyValueGroup& info) {
      const std::string layerName = info.Get("LayerName");
      if (layerName.empty()) return;
      auto parent = layerNodes.find(layerName);
      if (parent == layerNodes.end()) {
        InformationBox::Show("舞台动画的层不存在：" + layerName);
        return;
      }
      engine::Node* node = BuildAnimation(info);
      if (node == nullptr) return;
      parent->second->addChild(node);
      node->setPosition(ObjectNumber(object, "x"), ObjectNumber(object, "y"));
      if (info.Has("Scale")) node->setScale(static_cast<float>(std::atof(info.Get("Scale").c_str())));
      // The map gives opacity as a fraction from 0 to 1, while the node wants a byte: 0.5 becomes
      // 127.5, cut to 127.
      if (info.Has("Opacity"))
        node->setOpacity(static_cast<uint8_t>(static_cast<int>(std::atof(info.Get("Opacity").c_str()) * 255)));
      if (info.Has("Rotation")) node->setRotation(static_cast<float>(std::atof(info.Get("Rotation").c_str())));
      stage->animations[node] = parent->second;
    });
  }

  // An opaque black layer stretched sideways to cover a long map. It starts hidden and is kept in
  // stage->maskLayer so it can be shown later.
  void CreateMask() {
    if (stage->middleNode == nullptr) return;
    engine::LayerColor* mask = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255));
    if (mask == nullptr) return;
    mask->setScaleX(1000.f);
    stage->middleNode->addChild(mask, kMaskZ);
    mask->setVisible(false);
    stage->maskLayer = mask;
  }
};

ConfiguratorStage::ConfiguratorStage() : impl_(std::make_unique<Impl>()) {}
ConfiguratorStage::~ConfiguratorStage() = default;

void ConfiguratorStage::SetLayerRole(LyrStage* stage) { impl_->stage = stage; }

bool ConfiguratorStage::Configure(const CiLevel* level) {
  if (impl_->stage == nullptr || level == nullptr) return false;
  return impl_->Configurate(level);
}

// An Info group decides the ratio by its ParallaxValue, where text that is no number gives 0.
// Otherwise the name prefix decides, and the caller's running value moves on: successive <bg>
// layers get 0.6, 0.4 and so on, successive <fg> layers 1.4, 1.6. Calls must therefore follow the
// layer order and share the same two variables. Any other layer gets 1.
float ConfiguratorStage::LayerRatio(const std::string& name, const std::string* info, float& background,
                                    float& foreground) {
  float ratio = 1.f;
  bool fromInfo = false;
  if (info != nullptr) {
    const std::vector<KeyValueGroup>& groups = InfoGroups::Parse(*info);
    if (!groups.empty()) {
      ratio = static_cast<float>(std::atof(groups.front().Get("ParallaxValue").c_str()));
      // Layers with their own value leave the running ratios untouched, so they do not use up a
      // step in the sequence.
      fromInfo = true;
    }
  }
  if (!fromInfo && name.size() > 3) {
    if (name.rfind("<bg>", 0) == 0) {
      background -= 0.2f;
      ratio = background;
    } else if (name.rfind("<fg>", 0) == 0) {
      foreground += 0.2f;
      ratio = foreground;
    }
  }
  return ratio;
}

// Applies the map object's overrides to an enemy. A key that is absent, or whose component the
// enemy lacks, leaves the existing value alone; a key that is present but empty sets a number to
// 0.
void ConfiguratorStage::SetProperties(Entity* enemy, const Properties& props) {
  if (enemy == nullptr) return;
  auto has = [&](const char* key) { return props.count(key) != 0; };
  if (has("Hp"))
    if (auto* life = enemy->FindComponent<ComLife>()) {
      // The maximum goes first, so the new hit points are not set against the old, possibly
      // smaller maximum.
      life->SetHpMax(Int(Get(props, "Hp")));
      life->SetHp(Int(Get(props, "Hp")));
    }
  if (auto* carry = enemy->FindComponent<ComCarry>()) {
    if (has("GrowthMaterial1")) carry->material1 = Int(Get(props, "GrowthMaterial1"));
    if (has("GrowthMaterial2")) carry->material2 = Int(Get(props, "GrowthMaterial2"));
    if (has("Diamond")) carry->diamonds = Int(Get(props, "Diamond"));
    if (has("Gold")) carry->gold = Int(Get(props, "Gold"));
  }
  if (auto* carry = enemy->FindComponent<ComSkillCarry>()) {
    if (has("SkillGrowthMaterial1")) carry->material1 = Int(Get(props, "SkillGrowthMaterial1"));
    if (has("SkillGrowthMaterial2")) carry->material2 = Int(Get(props, "SkillGrowthMaterial2"));
    if (has("SkillDiamond")) carry->diamonds = Int(Get(props, "SkillDiamond"));
    if (has("SkillGold")) carry->gold = Int(Get(props, "SkillGold"));
  }
  if (has("SkillEntityId"))
    if (auto* data = enemy->FindComponent<ComAdditionalData>()) data->texts["SkillEntityHp"] = Get(props, "SkillEntityHp");
  // Receives the complete property set, including the keys already used above.
  EnemyCombatSetup::Apply(enemy, props);
}
