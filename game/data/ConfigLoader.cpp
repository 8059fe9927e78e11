/*
 * Loads the configuration tables one file after another and carries on when one fails. Load takes
 * the paths from Files, lets the CsvLoader read, decrypt and parse each into shared row tables,
 * and hands the rows to the registered converter or, without one, to raw_. Level and general rows
 * then pass through SettingRanges, and links between tables are resolved last.
 */
#include "data/ConfigLoader.h"

#include "common/InformationBox.h"
#include "common/Singleton.h"
#include "data/CfgGeneral.h"
#include "data/CsvTableConvert.h"
#include "data/SettingRanges.h"
#include "data/TableGeneral.h"
#include "data/TableLevel.h"
#include "data/TableLinks.h"
#include "data/TanbrookDataDecryption.h"

namespace {
const char kGeneralFile[] = "config/general.csv";
const char kLevelFile[] = "config/level.csv";
}

ConfigLoader::ConfigLoader() {
  // The lambda reads fileKey_ at each call, so a key set after construction still takes effect.
  loader_.SetTransform([this](std::string& bytes) { DecryptConfigBytes(bytes, fileKey_); });
}

void ConfigLoader::DecryptConfigBytes(std::string& bytes, const std::string& key) {
  TanbrookDataDecryption decryption;
  decryption.SetKey(key);
  decryption.AlgorithmName = TanbrookDataCryptBase::NameSimpleXor();
  std::string plain;
  // The result goes to a separate string, so bytes that Decrypt turns down are parsed exactly as
  // they came.
  if (decryption.Decrypt(bytes, plain)) bytes = std::move(plain);
}

const std::vector<std::string>& ConfigLoader::Files() {
  static const std::vector<std::string> files{
      "config/particle.csv",
      "config/entity.csv",
      "config/sprite.csv",
      kGeneralFile,
      "config/audio.csv",
      "config/armature_load_info.csv",
      "config/level.csv",
      "config/level_enter_condition.csv",
      "config/decoration.csv",
      "config/player_role.csv",
      "config/enemy.csv",
      "config/bullet.csv",
      "config/texture.csv",
      "config/animation.csv",
      "config/player_role_growth.csv",
      "config/player_role_attack.csv",
      "config/border_specification.csv",
      "config/effect.csv",
      "config/audio_event.csv",
      "config/player_role_growth_exchange.csv",
      "config/daily_reward.csv",
      "config/rotary_table.csv",
      "config/gameplay_guide.csv",
      "config/dialogue.csv",
      "config/loot/loot.csv",
      "config/loot/item.csv",
      "config/loot/bonus.csv",
  };
  return files;
}

const CsvKeyedTable* ConfigLoader::GetRawTable(const std::string& file) const {
  auto it = raw_.find(file);
  return it == raw_.end() ? nullptr : &it->second;
}

void ConfigLoader::Load() {
  const auto& files = Files();
  // The callback runs before each file but the first and once more after the links are resolved.
  // With 27 files it counts from 1 to 27, and 27 means the links are done too.
  std::pair<int, int> progress{0, static_cast<int>(files.size())};
  // Every file is parsed into the spare table and swapped in: the two keep
  // their memory from file to file, never their rows (a file that does not
  // load is skipped).
  CsvRowTable rows, spare;
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string& file = files[i];
    if (i > 0) {
      ++progress.first;
      if (progress_) progress_(this, &progress);
    }
    if (!loader_.Load(file, rows, spare)) continue;  // reported; the table keeps what it had

    // A row converter comes first because it takes the parsed rows directly, while the other two
    // branches have ToKeyed build a map.
    if (const ConfigRowConvertFn* convertRows = ConfigConverterRegistry::FindRows(file))
      (*convertRows)(rows, file);
    else if (const ConfigConvertFn* convert = ConfigConverterRegistry::Find(file))
      (*convert)(rows.ToKeyed(), file);
    else
      raw_[file] = rows.ToKeyed();

    // This has to follow the conversion, which is what fills TableLevel.
    if (file == kLevelFile)
      for (auto& [id, row] : *TableLevel::GetInstance()) SettingRanges::ApplyLevel(row, file);
    if (file == kGeneralFile) {
      // The ranges are applied to the row inside the table before it is assigned onward, so the
      // table and CfgGeneral agree.
      if (CiGeneral* live = TableGeneral::GetInstance()->Find("1")) {
        SettingRanges::ApplyGeneral(*live, file);
        *Singleton<CfgGeneral>::GetInstance() = *live;
      }
      else
        InformationBox::Show(file + ": no row \"1\"; the general settings keep their previous values");
    }
  }
  // Rows may name rows of tables read after their own; links are resolved
  // once every file is in, whichever files failed to load.
  TableLinks::Resolve();
  ++progress.first;
  if (progress_) progress_(this, &progress);
}
