/*
 * Supplies the directory that save file names are appended to, and fills the player singletons at
 * start-up in a fixed order.
 */
#include "player/DataAccess.h"

#include "engine/FileUtils.h"
#include "player/DaEnergyRecovery.h"
#include "player/EnergyRecovery.h"
#include "player/PlayerSupport.h"
#include "player/SaveJournal.h"
#include "player/UserData.h"
#include "player/UserDataKv.h"
#include "player/UserDataKv2.h"

std::string DataAccess::GetDataDirPath() {
  std::string dir = engine::FileUtils::getInstance()->getWritablePath();
  if (!dir.empty() && dir.back() != '/') dir.push_back('/');
  return dir;
}

void DataAccess::LoadPlayerData() {
  // A reward cut short by a kill is finished before anything is read.
  SaveJournal::Recover();
  UserData* user = Singleton<UserData>::GetInstance();
  // Start values go in before the file is read, because DaUserData::FromText leaves a value alone
  // when its attribute is missing or out of range.
  user->ApplyStartValues(PlayerSupport::General());
  user->Load();
  Singleton<UserDataKv>::GetInstance()->Load();
  Singleton<UserDataKv2>::GetInstance()->Load();
  EnergyRecovery* recovery = Singleton<EnergyRecovery>::GetInstance();
  recovery->SetRecoverySeconds(PlayerSupport::General().ActionPointsRecoverySeconds);
  DaEnergyRecovery::Load(*recovery);
}
