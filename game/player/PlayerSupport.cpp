/*
 * Bridges the player data to the encrypted container, the engine's persistent settings and the
 * loaded configuration. Sealing and opening set the same algorithm name, so only the key has to
 * match between them. Nothing is cached: settings go straight to the engine's singleton, and start
 * values are copied afresh on each call.
 */
#include "player/PlayerSupport.h"

#include "common/Singleton.h"
#include "data/CfgGeneral.h"
#include "data/TanbrookDataDecryption.h"
#include "data/TanbrookDataEncryption.h"
#include "engine/UserDefault.h"

std::string PlayerSupport::OpenContainer(const std::string& bytes, const std::string& key) {
  TanbrookDataDecryption decryption;
  decryption.SetKey(key);
  decryption.AlgorithmName = TanbrookDataCryptBase::NameTanbrook1();
  std::string out;
  if (decryption.Decrypt(bytes, out)) return out;
  // A failed decryption is not reported: the input comes back as it was, so callers have to check
  // the text, as SaveFile does with its format check.
  return bytes;
}

std::string PlayerSupport::SealContainer(const std::string& payload, const std::string& key) {
  TanbrookDataEncryption encryption;
  encryption.SetKey(key);
  encryption.AlgorithmName = TanbrookDataCryptBase::NameTanbrook1();
  std::string out;
  encryption.Encrypt(payload, out);
  return out;
}

// Written as decimal text either way; the 64-bit form keeps times past 2038.
void PlayerSupport::StoreSetting(const std::string& key, int64_t value) {
  engine::UserDefault::getInstance()->setInt64ForKey(key, value);
}

int64_t PlayerSupport::ReadSetting(const std::string& key, int64_t fallback) {
  return engine::UserDefault::getInstance()->getInt64ForKey(key, fallback);
}

PlayerStartValues PlayerSupport::General() {
  const CfgGeneral& g = *Singleton<CfgGeneral>::GetInstance();
  // Filled field by field, so a new start value must be added both to the struct and here.
  PlayerStartValues v;
  v.Gold = g.Gold;
  v.Diamond = g.Diamond;
  v.EnergyCurrent = g.EnergyCurrent;
  v.EnergyMax = g.EnergyMax;
  v.GrowthMaterial1 = g.GrowthMaterial1;
  v.GrowthMaterial2 = g.GrowthMaterial2;
  v.OwnedPlayerRoles = g.OwnedPlayerRoles;
  v.ActionPointsRecoverySeconds = g.ActionPointsRecoverySeconds;
  v.SlotMachineTimeRecoverySeconds = g.SlotMachineTimeRecoverySeconds;
  v.ActionPointsLimit = g.ActionPointsLimit;
  return v;
}
