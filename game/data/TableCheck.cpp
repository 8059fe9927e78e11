/*
 * Builds a report on the configuration tables in two passes. The first reads the CSV files as
 * written and compares them with the declared columns and cell kinds; the second loads the shared
 * tables and follows the references between their rows and to asset files. A Checker travels
 * through all the check functions and gathers errors and pending assets without repeats. The
 * content checks read the table singletons, so they must run after the load in Run. Rows are
 * mostly visited in id order, which keeps the report's order steady between runs.
 */
#include "data/TableCheck.h"

#include <algorithm>
#include <set>
#include <unordered_set>

#include "data/ConfigLoader.h"
#include "data/CsvTableConvertParticle.h"
#include "data/Parser.h"
#include "data/TableAnimation.h"
#include "data/TableArmatureLoadInfo.h"
#include "data/TableAudio.h"
#include "data/TableAudioEvent.h"
#include "data/TableBorderSpecification.h"
#include "data/TableBullet.h"
#include "data/TableCheckColumns.h"
#include "data/TableDailyReward.h"
#include "data/TableDecoration.h"
#include "data/TableDialogue.h"
#include "data/TableEffect.h"
#include "data/TableEnemy.h"
#include "data/TableEntity.h"
#include "data/TableGameplayGuide.h"
#include "data/TableGeneral.h"
#include "data/TableIdOrder.h"
#include "data/TableLevel.h"
#include "data/TableLevelEnterCondition.h"
#include "data/TableLinks.h"
#include "data/TableLoot.h"
#include "data/TableLootBonus.h"
#include "data/TableLootItem.h"
#include "data/TableParticle.h"
#include "data/TablePlayerRole.h"
#include "data/TablePlayerRoleAttack.h"
#include "data/TablePlayerRoleGrowth.h"
#include "data/TablePlayerRoleGrowthExchange.h"
#include "data/TableRotaryTable.h"
#include "data/TableSprite.h"
#include "data/TableTexture.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {

const std::unordered_set<std::string> kColors{"Red", "Green", "Blue", "Yellow", "Purple"};
const std::unordered_set<std::string> kCurrencyItems{"1", "2", "3", "4"};

class Checker {
 public:
  TableCheckReport report;

  void Error(const std::string& file, const std::string& message) {
    // The same finding can come from both the raw pass and the loader's messages; only its first
    // occurrence is kept. The line break between file and message keeps two different pairs from
    // joining into the same key.
    if (seenErrors_.insert(file + "\n" + message).second) report.errors.emplace_back(file, message);
  }

  // An asset a row names: present, or pending until someone adds it.
  void Asset(const std::string& path, const std::string& file, const std::string& id, const char* column) {
    // An empty path counts as no asset. A column that must be filled needs its own error beside
    // this call, as audio and the level maps have.
    if (path.empty()) return;
    // Tables name files inside the content folder; the game refuses others.
    if (!engine::FileUtils::isContentName(path)) {
      Error(file, "Id " + id + ": " + column + " \"" + path + "\" leads outside the content folder");
      return;
    }
    if (AssetExists(path)) return;
    // Pending assets are keyed by path alone, so a file that several rows share is listed once,
    // with the first row that named it.
    if (seenPending_.insert(path).second) report.pending.emplace_back(path, file + " Id " + id + " " + column);
  }

  static bool AssetExists(const std::string& path) {
    auto* files = engine::FileUtils::getInstance();
    if (files->isFileExist(path)) return true;
    // Layouts are named by their ".csb" path and stored as text beside it.
    const std::string csb = ".csb";
    // For example "ui/shop.csb" is also accepted when "ui/shop.layout.xml" exists. The path must
    // be longer than the suffix, so a bare ".csb" does not count as a layout name.
    if (path.size() > csb.size() && path.compare(path.size() - csb.size(), csb.size(), csb) == 0)
      return files->isFileExist(path.substr(0, path.size() - csb.size()) + ".layout.xml");
    return false;
  }

  // A reference to a row of another table; empty means none when optional.
  template <class Table>
  void Ref(const Table& table, const std::string& ref, const std::string& file, const std::string& id,
           const std::string& column, const char* tableName, bool optional = true) {
    // With optional set to false an empty reference is looked up like any other id, so it is
    // reported as missing unless the table has a row with an empty id.
    if (ref.empty() && optional) return;
    if (!table.Find(ref))
      Error(file, "Id " + id + ": " + column + " names missing " + tableName + " row \"" + ref + "\"");
  }

 private:
  std::set<std::string> seenErrors_;
  std::set<std::string> seenPending_;
};

// Loader and converter messages read "<file>: <text>"; anything else is
// filed under the configuration folder.
std::pair<std::string, std::string> SplitMessage(const std::string& message) {
  auto colon = message.find(": ");
  // "config/level.csv: Id 3: bad" splits into "config/level.csv" and "Id 3: bad", since the first
  // ": " ends the file name. Without the prefix test, a message that merely contains a colon would
  // have its first words taken for a file.
  if (colon != std::string::npos && message.compare(0, 7, "config/") == 0)
    return {message.substr(0, colon), message.substr(colon + 2)};
  return {"config", message};
}

// Re-reads the files on their own to see their columns and cells as written.
void CheckFiles(Checker& c) {
  ConfigLoader reader;
  for (const auto& table : TableCheckColumns::Files()) {
    if (!engine::FileUtils::getInstance()->isFileExist(table.file)) {
      c.Error(table.file, "missing file");
      continue;
    }
    CsvKeyedTable rows;
    {
      engine::LogCapture quiet;  // the real load below reports the same problems
      // A file that fails to load is skipped without an error here, because the capture swallows
      // the messages of this read. It is also left out of the table and row counts.
      if (!reader.GetCsvLoader().Load(table.file, rows)) continue;
    }
    ++c.report.tables;
    c.report.rows += static_cast<int>(rows.size());
    if (rows.empty()) {
      c.Error(table.file, "no rows");
      continue;
    }
    // One row stands for the whole table when looking for columns, so a missing column is reported
    // once and not again for each row. Only the columns found go on to the cell checks.
    const CsvRow& any = rows.begin()->second;
    std::vector<const TableCheckColumn*> present;
    for (const auto& column : table.columns) {
      if (any.count(column.name))
        present.push_back(&column);
      else
        c.Error(table.file, "missing column " + column.name);
    }
    std::vector<std::string> keys;
    for (auto& [key, row] : rows) keys.push_back(key);
    // The keys are copied out and sorted so that cell errors come in id order, whatever order the
    // keyed table iterates in.
    std::sort(keys.begin(), keys.end(), TableIdOrder::Less);
    for (auto& key : keys) {
      const CsvRow& row = rows.at(key);
      if (key.empty()) c.Error(table.file, "a row has an empty Id");
      for (auto* column : present) {
        auto it = row.find(column->name);
        if (it == row.end()) continue;
        std::string problem = TableCheckColumns::CellProblem(column->kind, it->second);
        if (!problem.empty()) c.Error(table.file, "Id " + key + ": " + column->name + ": " + problem);
      }
    }
  }
}

// Turns the captured loader messages into errors, except where a particle's description file
// simply does not exist yet. Such a particle is listed as a pending asset, and the later
// complaints of rows that name it are dropped as consequences.
void CheckLoaderMessages(Checker& c, const std::vector<std::string>& messages) {
  const std::string missingParticle = CsvTableConvertParticle::MissingDescriptionMessage();
  // Particles left out only because their description is not made yet: the
  // rows naming them are fine, the pending description covers it.
  std::unordered_set<std::string> pendingParticles;
  for (auto& message : messages) {
    auto [file, text] = SplitMessage(message);
    auto named = text.find("EffectParticle names missing Particle row \"");
    if (named != std::string::npos) {
      auto start = text.find('"', named) + 1;
      // Only ids gathered from earlier messages are known here, so this relies on the particle's
      // own message coming before those of the rows that refer to it.
      if (pendingParticles.count(text.substr(start, text.find('"', start) - start))) continue;
    }
    // A particle description not made yet is pending, a broken one an error.
    if (text.compare(0, missingParticle.size(), missingParticle) == 0) {
      auto at = text.rfind("file: ");
      std::string path = at == std::string::npos ? std::string() : text.substr(at + 6);
      auto idAt = text.find("Id: ");
      // Takes the text between "Id: " and the next comma, four characters being the length of the
      // label: "Id: 7, file: a.plist" gives "7". The path is whatever follows the last "file: ".
      std::string id =
          idAt == std::string::npos ? std::string() : text.substr(idAt + 4, text.find(',', idAt) - idAt - 4);
      // If the description file does exist, the message means that it could not be used, so
      // control falls through to the error below.
      if (!path.empty() && !Checker::AssetExists(path)) {
        c.Asset(path, file, id, "ValueMapData");
        pendingParticles.insert(id);
        continue;
      }
    }
    c.Error(file, text);
  }
}

// Row "1" is the one general row examined. Without it there is nothing to follow, so the function
// reports that and stops.
void CheckGeneral(Checker& c) {
  const char* file = "config/general.csv";
  const CiGeneral* g = TableGeneral::GetInstance()->Find("1");
  if (!g) {
    c.Error(file, "no row \"1\"");
    return;
  }
  const auto& roles = *TablePlayerRole::GetInstance();
  const auto& entities = *TableEntity::GetInstance();
  for (auto& [role, grade] : g->OwnedPlayerRoles) c.Ref(roles, role, file, "1", "OwnedPlayerRoles", "PlayerRole");
  for (auto& [role, grade] : g->DemoLevelShowRoles) c.Ref(roles, role, file, "1", "DemoLevelShowRoles", "PlayerRole");
  for (auto& id : g->EliminationIds) c.Ref(entities, id, file, "1", "EliminationIds", "Entity");
  for (auto& id : g->AttachmentIds) c.Ref(entities, id, file, "1", "AttachmentIds", "Entity");
  if (g->EliminationLimitNum < 1) c.Error(file, "Id 1: EliminationLimitNum must be at least 1");
}

// Covers the tables that name files: sprites, textures, armatures, sounds and animations. Missing
// files become pending, while contradictions within a row are errors. Sound events are then
// followed to their audio rows.
void CheckPresentation(Checker& c) {
  for (auto* s : TableIdOrder::Sorted(*TableSprite::GetInstance()))
    c.Asset(s->FileName, "config/sprite.csv", s->Id, "FileName");
  for (auto* t : TableIdOrder::Sorted(*TableTexture::GetInstance()))
    c.Asset(t->FileName, "config/texture.csv", t->Id, "FileName");
  for (auto* a : TableIdOrder::Sorted(*TableArmatureLoadInfo::GetInstance()))
    c.Asset(a->FileName, "config/armature_load_info.csv", a->Id, "FileName");
  for (auto* a : TableIdOrder::Sorted(*TableAudio::GetInstance())) {
    if (a->FileName.empty()) c.Error("config/audio.csv", "Id " + a->Id + ": FileName is empty");
    c.Asset(a->FileName, "config/audio.csv", a->Id, "FileName");
  }
  for (auto* a : TableIdOrder::Sorted(*TableAnimation::GetInstance())) {
    const char* file = "config/animation.csv";
    // Skeleton data may be left out entirely; if it is given, exactly two entries are needed, so
    // one or three are errors.
    if (!a->SkeletonData.empty() && a->SkeletonData.size() != 2)
      c.Error(file, "Id " + a->Id + ": SkeletonData needs two lines (skeleton data, atlas)");
    for (auto& path : a->SkeletonData) c.Asset(path, file, a->Id, "SkeletonData");
    c.Asset(a->CsbFilePath, file, a->Id, "CsbFilePath");
    // A single mapping entry is tolerated on a row without any source. From the second entry on,
    // the row is taken to map clips that nothing can play.
    if (a->ArmatureDataName.empty() && a->SkeletonData.empty() && a->CsbFilePath.empty() &&
        a->AnimationNameMapping.size() > 1)
      c.Error(file, "Id " + a->Id + ": maps clips but names no armature, skeleton or layout");
  }
  const auto& audio = *TableAudio::GetInstance();
  for (auto* e : TableIdOrder::Sorted(*TableAudioEvent::GetInstance()))
    for (auto& [event, id] : e->Mapping) c.Ref(audio, id, "config/audio_event.csv", e->Id, "Mapping " + event, "Audio");
}

// Follows the links between entities, roles, enemies, attacks and growth rows. Growth rows come
// last and are checked from their own side, while the role loop checks the opposite direction:
// that a role has at least one grade.
void CheckActors(Checker& c) {
  const auto& entities = *TableEntity::GetInstance();
  const auto& sprites = *TableSprite::GetInstance();
  const auto& audioEvents = *TableAudioEvent::GetInstance();
  for (auto* e : TableIdOrder::Sorted(entities)) {
    const char* file = "config/entity.csv";
    c.Ref(sprites, e->IdSprite, file, e->Id, "IdSprite", "Sprite");
    c.Ref(audioEvents, e->AudioId, file, e->Id, "AudioId", "AudioEvent");
    if (!e->Color.empty() && !kColors.count(e->Color))
      c.Error(file, "Id " + e->Id + ": Color \"" + e->Color + "\" is not a colour name");
    for (auto& [id, unused] : e->ConnectableToIds) c.Ref(entities, id, file, e->Id, "ConnectableToIds", "Entity");
  }

  const auto& attacks = *TablePlayerRoleAttack::GetInstance();
  const auto& growth = *TablePlayerRoleGrowth::GetInstance();
  for (auto* r : TableIdOrder::Sorted(*TablePlayerRole::GetInstance())) {
    const char* file = "config/player_role.csv";
    c.Ref(audioEvents, r->AudioId, file, r->Id, "AudioId", "AudioEvent");
    // Unlike an entity, a role may not leave its colour empty: the empty string is not in kColors
    // and is reported too.
    if (!kColors.count(r->Color)) c.Error(file, "Id " + r->Id + ": Color \"" + r->Color + "\" is not a colour name");
    for (auto& id : r->EliminationEntityIds) c.Ref(entities, id, file, r->Id, "EliminationEntityIds", "Entity");
    if (r->AttackIds.empty()) c.Error(file, "Id " + r->Id + ": AttackIds is empty");
    // Passing false makes an empty entry in the list an error, where an empty sound or skill
    // reference means none.
    for (auto& id : r->AttackIds) c.Ref(attacks, id, file, r->Id, "AttackIds", "PlayerRoleAttack", false);
    if (growth.GradesOf(r->Id).empty())
      c.Error("config/player_role_growth.csv",
              "role " + r->Id + " has no grade row \"" + TablePlayerRoleGrowth::RowId(r->Id, 1) + "\"");
  }

  for (auto* e : TableIdOrder::Sorted(*TableEnemy::GetInstance())) {
    const char* file = "config/enemy.csv";
    c.Ref(audioEvents, e->AudioId, file, e->Id, "AudioId", "AudioEvent");
    for (auto& colour : e->AttackResistanceColors)
      if (!kColors.count(colour))
        c.Error(file, "Id " + e->Id + ": AttackResistanceColors: \"" + colour + "\" is not a colour name");
    if (e->Hp <= 0) c.Error(file, "Id " + e->Id + ": Hp must be above 0");
  }

  for (auto* a : TableIdOrder::Sorted(attacks)) {
    const char* file = "config/player_role_attack.csv";
    int kind = a->GetKind();
    // The unknown kind is tested first, so a misspelt type gives one error about the type and no
    // second one about a bullet.
    if (kind == CiPlayerRoleAttack::KindUnknown)
      c.Error(file,
              "Id " + a->Id + ": AttackType \"" + a->AttackType + "\" is not Melee, RemoteCurve or RemoteStraightLine");
    else if (kind != CiPlayerRoleAttack::KindMelee && a->BulletId.empty())
      c.Error(file, "Id " + a->Id + ": a remote attack needs a BulletId");
  }

  const auto& roles = *TablePlayerRole::GetInstance();
  const auto& animations = *TableAnimation::GetInstance();
  for (auto* g : TableIdOrder::Sorted(growth)) {
    const char* file = "config/player_role_growth.csv";
    // Splitting at the last underscore lets the role id contain underscores itself: "a_b_3"
    // belongs to role "a_b". An id without an underscore is looked up whole.
    auto underscore = g->Id.rfind('_');
    std::string roleId = underscore == std::string::npos ? g->Id : g->Id.substr(0, underscore);
    const CiPlayerRole* role = roles.Find(roleId);
    if (!role) {
      c.Error(file, "Id " + g->Id + ": names missing PlayerRole row \"" + roleId + "\"");
      continue;
    }
    // The grade is stored twice, in the id and in its own column. Rebuilding the id from the
    // column shows when the two disagree.
    if (TablePlayerRoleGrowth::RowId(roleId, g->Grade) != g->Id)
      c.Error(file, "Id " + g->Id + ": Grade " + std::to_string(g->Grade) + " does not match the id");
    c.Ref(entities, g->SkillEntityId, file, g->Id, "SkillEntityId", "Entity");
    // The skin is compared only when the role's animation row exists and a skin is named, so this
    // test stays silent about a missing animation.
    if (const CiAnimation* anim = animations.Find(role->AnimationId))
      if (!g->Skin.empty() && !anim->SpineSkins.count(g->Skin))
        c.Error(file, "Id " + g->Id + ": Skin \"" + g->Skin + "\" is not in the SpineSkins of " + anim->Id);
  }
}

// Checks that each level can be set up: its maps, pieces, refill weights, goals, steps and music.
// The findings are independent, so one level may produce several errors.
void CheckLevels(Checker& c) {
  const auto& levels = *TableLevel::GetInstance();
  const auto& entities = *TableEntity::GetInstance();
  const auto& enemies = *TableEnemy::GetInstance();
  const auto& audio = *TableAudio::GetInstance();
  for (auto* l : TableIdOrder::Sorted(levels)) {
    const char* file = "config/level.csv";
    const std::string id = "Id " + l->Id + ": ";
    if (l->MapFileName.empty()) c.Error(file, id + "MapFileName is empty");
    if (l->SceneMapFileName.empty()) c.Error(file, id + "SceneMapFileName is empty");
    c.Asset(l->MapFileName, file, l->Id, "MapFileName");
    c.Asset(l->SceneMapFileName, file, l->Id, "SceneMapFileName");
    for (auto& e : l->EliminationIds) c.Ref(entities, e, file, l->Id, "EliminationIds", "Entity");
    // The loader takes any weights; refills need five, not all zero.
    const auto& w = l->EliminationAppearingProbabilities;
    // Negative weights count as zero here, as they do in the piece pick, so that they cannot
    // cancel out positive ones: 5 and -5 sum to 5, not 0.
    long long sum = 0;  // weights may be large; the sum must not overflow
    bool negative = false;
    for (int x : w) {
      if (x < 0) negative = true;
      sum += std::max(x, 0);
    }
    if (w.empty())
      c.Error(file, id + "EliminationAppearingProbabilities is empty");
    else if (sum == 0)
      c.Error(file, id + "EliminationAppearingProbabilities are all zero");
    // An empty list has its own message above and is excluded here, so it is not reported twice.
    if (!w.empty() && w.size() != 5)
      c.Error(file, id + "EliminationAppearingProbabilities needs five weights (red, green, blue, yellow, purple)");
    if (negative) c.Error(file, id + "EliminationAppearingProbabilities holds a negative weight");
    if (l->TargetNames.empty()) c.Error(file, id + "TargetNames is empty");
    for (auto& t : l->TargetNames)
      if (t != "Enemy" && !entities.Find(t) && !enemies.Find(t))
        c.Error(file, id + "TargetNames: \"" + t + "\" is neither \"Enemy\" nor an Entity row");
    // Fewer values than names pass this check; only a value without a name to belong to is an
    // error.
    if (l->TargetValues.size() > l->TargetNames.size())
      c.Error(file, id + "TargetValues has more entries than TargetNames");
    if (l->Steps <= 0) c.Error(file, id + "Steps must be above 0");
    c.Ref(audio, l->BgmId, file, l->Id, "BgmId", "Audio");
  }
  // A condition row's id is itself a level id, so the row is useless unless that level exists.
  for (auto* e : TableIdOrder::Sorted(*TableLevelEnterCondition::GetInstance()))
    c.Ref(levels, e->Id, "config/level_enter_condition.csv", e->Id, "Id", "Level");
}

// Follows rewards from the daily, rotary and exchange tables, then along the loot chain: a level's
// loot row names bonus groups, bonus rows name items, and items name roles.
void CheckRewards(Checker& c) {
  const auto& roles = *TablePlayerRole::GetInstance();
  const auto& daily = *TableDailyReward::GetInstance();
  // The seven rows are numbered "0" to "6", while the message counts days from 1: a missing row
  // "6" is day 7.
  for (int day = 0; day < 7; ++day)
    if (!daily.Find(std::to_string(day)))
      c.Error("config/daily_reward.csv",
              "no row \"" + std::to_string(day) + "\" (day " + std::to_string(day + 1) + ")");
  for (auto* d : TableIdOrder::Sorted(daily))
    c.Ref(roles, d->PlayerRoleId, "config/daily_reward.csv", d->Id, "PlayerRoleId", "PlayerRole");
  for (auto* r : TableIdOrder::Sorted(*TableRotaryTable::GetInstance())) {
    c.Ref(roles, r->PlayerRoleId, "config/rotary_table.csv", r->Id, "PlayerRoleId", "PlayerRole");
    if (r->Degree1 > r->Degree2) c.Error("config/rotary_table.csv", "Id " + r->Id + ": Degree1 is above Degree2");
  }
  unsigned long long unused = 0;
  for (auto* x : TablePlayerRoleGrowthExchange::GetInstance()->SortedRows()) {
    const char* file = "config/player_role_growth_exchange.csv";
    // Only the return value matters; the parsed number is discarded.
    if (!TableIdOrder::NumericId(x->Id, unused)) c.Error(file, "Id " + x->Id + ": the id must be a number");
    // Each range may hold a single value, as equal ends are accepted.
    if (x->Material1Range1 > x->Material1Range2 || x->Material2Range1 > x->Material2Range2)
      c.Error(file, "Id " + x->Id + ": a range ends below its start");
  }

  const auto& levels = *TableLevel::GetInstance();
  const auto& items = *TableLootItem::GetInstance();
  const auto& bonus = *TableLootBonus::GetInstance();
  for (auto* l : TableIdOrder::Sorted(*TableLoot::GetInstance())) {
    const char* file = "config/loot/loot.csv";
    c.Ref(levels, l->Id, file, l->Id, "Id", "Level");
    for (int slot = 1; slot <= CiLoot::kSlots; ++slot) {
      const std::string& group = l->BonusIdOfSlot(slot);
      // An empty slot is allowed. A group that is named must yield at least one row, and the
      // lookup starts from the row numbered 1.
      if (!group.empty() && bonus.Group(group).empty())
        c.Error(file, "Id " + l->Id + ": BonusID" + std::to_string(slot) + " names bonus group \"" + group +
                          "\" without a row \"" + group + ",1\"");
    }
  }
  for (auto* i : TableIdOrder::Sorted(items))
    if (!kCurrencyItems.count(i->Id))
      c.Ref(roles, i->OriginID, "config/loot/item.csv", i->Id, "OriginID", "PlayerRole", false);
  std::set<std::string> groups;
  for (auto* b : TableIdOrder::Sorted(bonus)) {
    const char* file = "config/loot/bonus.csv";
    c.Ref(items, b->ItemID, file, b->Id, "ItemID", "LootItem", false);
    c.Asset(b->Icon, file, b->Id, "Icon");
    // The last comma separates the group from the row number, so "5,2" is row 2 of group "5". Rows
    // without a comma have no group and are left out of the checks below.
    auto comma = b->Id.rfind(',');
    if (comma == std::string::npos) {
      c.Error(file, "Id " + b->Id + ": the id must read \"<group>,<n>\"");
      continue;
    }
    groups.insert(b->Id.substr(0, comma));
  }
  for (auto& g : groups) {
    const char* file = "config/loot/bonus.csv";
    auto rows = bonus.Group(g);
    size_t inGroup = 0;
    // Counts the rows by id prefix, comma included, so that group "1" does not count "10,1". If
    // the group has rows 1, 2 and 4, this finds three while the numbered lookup stops at 2, and
    // the difference reveals the gap.
    for (auto& [id, row] : bonus)
      if (id.size() > g.size() && id.compare(0, g.size() + 1, g + ",") == 0) ++inGroup;
    if (rows.size() != inGroup)
      c.Error(file, "group " + g + ": rows must be numbered 1, 2, ... without gaps; only " +
                        std::to_string(rows.size()) + " of " + std::to_string(inGroup) + " are reachable");
    int previous = 0;
    for (auto* row : rows) {
      // Rates must rise strictly from above 0 and end at 1000 or less: 200, 500, 1000 passes,
      // while 200, 200 or a first rate of 0 does not. After an error the comparison goes on from
      // the faulty row's own rate.
      if (row->Rate <= previous)
        c.Error(file, "Id " + row->Id + ": Rate " + std::to_string(row->Rate) + " must be above the previous row's " +
                          std::to_string(previous));
      if (row->Rate > 1000) c.Error(file, "Id " + row->Id + ": Rate is above 1000");
      previous = row->Rate;
    }
  }
}

// Checks the guide steps: the level in the id, the dialogues, and the cells of the sequence, which
// are written as "x,y" and separated by "|".
void CheckGuide(Checker& c) {
  const auto& levels = *TableLevel::GetInstance();
  const auto& dialogue = *TableDialogue::GetInstance();
  for (auto* g : TableIdOrder::Sorted(*TableGameplayGuide::GetInstance())) {
    const char* file = "config/gameplay_guide.csv";
    std::string level;
    int step = 0;
    // SplitId fills in the level used below, so a row whose id cannot be split is reported and its
    // other columns are not looked at.
    if (!TableGameplayGuide::SplitId(g->Id, level, step)) {
      c.Error(file, "Id " + g->Id + ": the id must read \"<level>.<step>\"");
      continue;
    }
    c.Ref(levels, level, file, g->Id, "Id", "Level", false);
    for (auto& d : g->DialogueIds) c.Ref(dialogue, d, file, g->Id, "DialogueIds", "Dialogue", false);
    std::vector<std::string> cells;
    Parser::Split(g->EliminatingSequence, "|", cells);
    for (auto& cell : cells)
      if (!TableCheckColumns::CellProblem(TableCellKind::Point, cell).empty() || cell.empty())
        c.Error(file, "Id " + g->Id + ": EliminatingSequence: \"" + cell + "\" is not a cell \"x,y\"");
  }
}

}  // namespace

// Empties the shared tables one by one. A newly added table must be listed here too, or rows from
// an earlier load could remain and satisfy references that the current files no longer support.
void TableCheck::ClearTables() {
  TableParticle::GetInstance()->clear();
  TableEntity::GetInstance()->clear();
  TableSprite::GetInstance()->clear();
  TableGeneral::GetInstance()->clear();
  TableAudio::GetInstance()->clear();
  TableArmatureLoadInfo::GetInstance()->clear();
  TableLevel::GetInstance()->clear();
  TableLevelEnterCondition::GetInstance()->clear();
  TableDecoration::GetInstance()->clear();
  TablePlayerRole::GetInstance()->clear();
  TableEnemy::GetInstance()->clear();
  TableBullet::GetInstance()->clear();
  TableTexture::GetInstance()->clear();
  TableAnimation::GetInstance()->clear();
  TablePlayerRoleGrowth::GetInstance()->clear();
  TablePlayerRoleAttack::GetInstance()->clear();
  TableBorderSpecification::GetInstance()->clear();
  TableEffect::GetInstance()->clear();
  TableAudioEvent::GetInstance()->clear();
  TablePlayerRoleGrowthExchange::GetInstance()->clear();
  TableDailyReward::GetInstance()->clear();
  TableRotaryTable::GetInstance()->clear();
  TableGameplayGuide::GetInstance()->clear();
  TableDialogue::GetInstance()->clear();
  TableLoot::GetInstance()->clear();
  TableLootItem::GetInstance()->clear();
  TableLootBonus::GetInstance()->clear();
}

// The shared tables are replaced by this call: whatever they held before is cleared, and the
// freshly loaded rows stay in them afterwards.
TableCheckReport TableCheck::Run() {
  Checker c;
  CheckFiles(c);

  ClearTables();
  std::vector<std::string> messages;
  {
    // The capture must be in place before the load starts, and its messages are copied out before
    // the block ends it. Only those filed under "data" are taken.
    engine::LogCapture capture;
    ConfigLoader loader;
    loader.Load();
    messages = capture.messages("data");
  }
  CheckLoaderMessages(c, messages);

  CheckGeneral(c);
  CheckPresentation(c);
  CheckActors(c);
  CheckLevels(c);
  CheckRewards(c);
  CheckGuide(c);
  return c.report;
}
