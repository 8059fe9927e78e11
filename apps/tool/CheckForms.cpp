// Content check of the cell-shape map: it loads, every form has exactly one
// "Center" tile, and every form the loaded tables name exists.
#include <filesystem>
#include <set>
#include <string>

#include "ToolCommand.h"
#include "board/TileForm.h"
#include "data/TableEntity.h"
#include "data/TablePlayerRoleGrowth.h"
#include "engine/Ref.h"

namespace {

const char* kFormsFile = "tile_forms/forms.tmx";

void CheckForms(CheckReport& report) {
  const std::string path = report.contentDir + kFormsFile;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    report.Error(kFormsFile, "missing");
    return;
  }
  TileForm forms;
  bool loaded = forms.Load(path);
  engine::AutoreleasePool::getInstance()->clear();
  if (!loaded) {
    report.Error(kFormsFile, "cannot be read as a tile map");
    return;
  }
  for (const std::string& name : forms.GetFormNames()) {
    int centers = forms.GetCenterCount(name);
    if (centers == 0) report.Error(kFormsFile, "form \"" + name + "\" has no \"Center\" tile");
    if (centers > 1) report.Error(kFormsFile, "form \"" + name + "\" has " + std::to_string(centers) + " \"Center\" tiles");
  }
  // Names the tables use, when the table checker has loaded them.
  std::set<std::pair<std::string, std::string>> wanted;
  for (auto& [id, row] : *TableEntity::GetInstance()) {
    for (auto& n : row.FormNames) wanted.emplace("config/entity.csv", n);
  }
  for (auto& [id, row] : *TablePlayerRoleGrowth::GetInstance()) {
    for (auto& n : row.SkillFormNames) wanted.emplace("config/player_role_growth.csv", n);
  }
  for (auto& [file, name] : wanted) {
    if (!name.empty() && !forms.HasForm(name)) report.Error(file, "form \"" + name + "\" is not in " + kFormsFile);
  }
}

QM_CONTENT_CHECK("20-forms", CheckForms);

}  // namespace
