#include "app/GameStartup.h"

#include "app/Audio.h"
#include "board/LevelCheck.h"
#include "board/TileForm.h"
#include "common/Singleton.h"
#include "data/ConfigLoader.h"
#include "data/Multilanguage.h"
#include "data/TableAudio.h"
#include "engine/FileUtils.h"
#include "entity/EntitySound.h"
#include "guide/GuideInstall.h"
#include "hud/LevelWindows.h"
#include "growth/SceneRoleGrowth.h"
#include "outcome/GameOutcome.h"
#include "services/UiLanguage.h"
#include "player/PlayerSupport.h"
#include "player/UserData.h"

bool GameStartup::LoadForLevels(std::string& error) {
  auto* files = engine::FileUtils::getInstance();
  if (!files->isFileExist("config/general.csv")) {
    error = "no content under " + files->getContentRoot();
    return false;
  }
  Singleton<ConfigLoader>::GetInstance()->Load();
  Multilanguage* texts = Singleton<Multilanguage>::GetInstance();
  texts->LoadFromExcelXml("language/language.xml");
  TileForm::GetInstance()->Load("tile_forms/forms.tmx");

  Audio* audio = Singleton<Audio>::GetInstance();
  audio->SetConfig(Audio::ConfigFromTable(*TableAudio::GetInstance()));
  EntitySound::SetPlayer([audio](const std::string& id) { audio->Play(id); });

  UserData* user = Singleton<UserData>::GetInstance();
  user->ApplyStartValues(PlayerSupport::General());
  user->Load();
  // The player's choice, else the device's language, else the workbook's
  // first: layouts' texts are never blanked by a missing choice.
  UiLanguage::EnsureChosen();
  // A fresh profile's team is every role it owns.
  if (user->GetSelectedRoleNames().empty()) {
    UserData::IdSet names;
    for (auto& [id, role] : user->GetOwnedRoles()) names.insert(id);
    user->SetSelectedRoleNames(names);
  }

  LevelCheck::Prepare();
  // Levels start as level scenes with their judge, game end and tracker.
  GameOutcome::InstallLauncher();
  // With the HUD, the end-of-level windows and the lottery.
  LevelWindows::Install();
  // The map menu's role button opens the growth scene through the navigator.
  SceneRoleGrowth::Install();
  // The tutorials of the levels, the map and the growth scene.
  GuideInstall::Install();
  return true;
}
