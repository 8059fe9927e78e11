/*
 * Looks up a level's translated name and falls back to the id when the row, its name key or the
 * translation is missing.
 */
#include "hud/LevelNameHelper.h"

#include "common/Singleton.h"
#include "data/Multilanguage.h"
#include "data/TableLevel.h"

std::string LevelNameHelper::GetName(const std::string& levelId) {
  const CiLevel* row = TableLevel::GetInstance()->Find(levelId);
  std::string name = row != nullptr && !row->Name.empty() ? Singleton<Multilanguage>::GetInstance()->GetString(row->Name, "") : "";
  return name.empty() ? levelId : name;
}
