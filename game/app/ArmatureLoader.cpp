/*
 * Turns the armature table into a list of loadable rows and registers them one at a time, so a
 * caller can fetch the list once and spread the loads over frames.
 */
#include "app/ArmatureLoader.h"

#include <algorithm>

#include "common/InformationBox.h"
#include "data/TableArmatureLoadInfo.h"
#include "engine/Armature.h"
#include "engine/FileUtils.h"

std::vector<CiArmatureLoadInfo> ArmatureLoader::GetValidItems() {
  std::vector<CiArmatureLoadInfo> items;
  auto* files = engine::FileUtils::getInstance();
  for (const auto& [id, row] : *TableArmatureLoadInfo::GetInstance()) {
    if (row.FileName.empty() || !files->isFileExist(row.FileName)) continue;
    items.push_back(row);
  }
  // Rows were pushed in the table's own iteration order, so this sort is what fixes the order.
  std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.Id < b.Id; });
  return items;
}

bool ArmatureLoader::Load(const CiArmatureLoadInfo& item) {
  if (engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(item.FileName)) return true;
  InformationBox::Show("骨骼动画文件无法读取。Id：" + item.Id + " File: " + item.FileName);
  return false;
}
