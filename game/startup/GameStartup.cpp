/*
 * Carries out the load that precedes the first scene, mostly by filling singletons that later
 * steps read back. That fixes the order: the ad switch comes from the tables, the language choice
 * needs the workbook and the saved key-value store, and the sound switches need the profile.
 * LoadForLevels runs all the steps in sequence on the calling thread; they can also be called one
 * by one and keep no state of their own.
 */
#include "startup/GameStartup.h"

#include <algorithm>

#include "app/ArmatureLoader.h"
#include "app/Audio.h"
#include "board/TileForm.h"
#include "common/InformationBox.h"
#include "common/Singleton.h"
#include "data/CfgGeneral.h"
#include "data/ConfigLoader.h"
#include "data/LanguageSwitcher.h"
#include "data/Multilanguage.h"
#include "data/TableAudio.h"
#include "data/TableTexture.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"
#include "entity/EntitySound.h"
#include "platform/Device.h"
#include "player/DataAccess.h"
#include "player/UserData.h"
#include "player/UserDataKv.h"
#include "services/AppInfo.h"
#include "services/CtrlAd.h"
#include "services/Social.h"
#include "services/StatisticalUmeng.h"
#include "startup/GameInstall.h"

void GameStartup::StartServices() {
  auto* analytics = Singleton<StatisticalUmeng>::GetInstance();
  // A second start keeps the running session.
  if (!analytics->Init(StatisticalUmeng::GetAppKey(), StatisticalUmeng::GetChannel()))
    engine::logError("app", "the analytics session did not start (check the application key setting)");
  Social::Init();
}

bool GameStartup::LoadLanguageWorkbook() {
  return Singleton<Multilanguage>::GetInstance()->LoadFromExcelXml("language/language.xml");
}

void GameStartup::LoadTables(const TableProgress& progress) {
  ConfigLoader* loader = Singleton<ConfigLoader>::GetInstance();
  if (progress) {
    // The loader hands over an untyped pointer, read here as a pair of done and total; a null one
    // is skipped. The lambda keeps its own copy of progress.
    loader->SetProgressCallback([progress](void*, void* data) {
      auto* counts = static_cast<std::pair<int, int>*>(data);
      if (counts != nullptr) progress(counts->first, counts->second);
    });
  } else {
    loader->SetProgressCallback(nullptr);
  }
  loader->Load();
  // Clears the callback so that a later load by the same shared loader does not call into this
  // caller's progress function.
  loader->SetProgressCallback(nullptr);
}

void GameStartup::ApplyAdSwitch() {
  Singleton<CtrlAd>::GetInstance()->SetEnabled(Singleton<CfgGeneral>::GetInstance()->AdEnabled);
}

void GameStartup::LoadUserData() {
  DataAccess::LoadPlayerData();
  UserData* user = Singleton<UserData>::GetInstance();
  // Only an empty selection is filled; one with even a single role is kept. This has to follow
  // LoadPlayerData, or the owned roles would not yet be there to copy.
  if (user->GetSelectedRoleNames().empty()) {
    UserData::IdSet names;
    for (auto& [id, role] : user->GetOwnedRoles()) names.insert(id);
    user->SetSelectedRoleNames(names);
  }
}

// Ignores case and matches either the whole word or a leading code: "Chinese", "zh" and "zh_TW"
// pass, while "en" and an empty string do not.
bool GameStartup::IsChineseSystemLanguage(const std::string& system) {
  std::string lower = system;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower == "chinese" || lower.rfind("zh", 0) == 0;
}

std::string GameStartup::ChooseLanguage(const std::string& saved, const std::string& system,
                                        const std::vector<std::string>& loaded) {
  auto has = [&](const std::string& name) { return std::find(loaded.begin(), loaded.end(), name) != loaded.end(); };
  // With Chinese and English loaded, a saved "French" on an "en" system falls through to English;
  // with only German loaded, the same call returns German.
  if (!saved.empty() && has(saved)) return saved;
  const std::string fromSystem = IsChineseSystemLanguage(system) ? "Chinese" : "English";
  if (has(fromSystem)) return fromSystem;
  return loaded.empty() ? std::string() : loaded.front();
}

void GameStartup::SetLanguage() {
  LanguageSwitcher::SetLanguageFontMapping(
      {{"Chinese", "studio/common/fonts/chinese.ttf"}, {"English", "studio/common/fonts/english.ttf"}});
  Multilanguage* texts = Singleton<Multilanguage>::GetInstance();
  // The player's saved choice holds; a start never puts English over it.
  const std::string saved = Singleton<UserDataKv>::GetInstance()->GetVal("Language");
  const std::string language =
      ChooseLanguage(saved, platform::Device::Instance().SystemLanguage(), texts->GetLoadedLanguageNames());
  // Reported only when a saved choice was dropped; a start with nothing saved stays quiet.
  if (!saved.empty() && language != saved)
    InformationBox::Show("saved language \"" + saved + "\" is not in the language workbook; using " + language);
  texts->SetLanguage(language);
}

void GameStartup::AfterThread() {
  Singleton<CtrlAd>::GetInstance()->OnLoading();
  engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("LoadLanguageCompleted");
}

bool GameStartup::LoadTileForms() { return TileForm::GetInstance()->Load("tile_forms/forms.tmx"); }

void GameStartup::LoadSounds() {
  Audio* audio = Singleton<Audio>::GetInstance();
  audio->SetConfig(Audio::ConfigFromTable(*TableAudio::GetInstance()));
  audio->Preload();
  EntitySound::SetPlayer([audio](const std::string& id) { audio->Play(id); });
}

std::vector<std::string> GameStartup::TextureFiles() {
  std::vector<std::pair<std::string, std::string>> rows;
  auto* files = engine::FileUtils::getInstance();
  for (const auto& [id, row] : *TableTexture::GetInstance())
    if (!row.FileName.empty() && files->isFileExist(row.FileName)) rows.emplace_back(id, row.FileName);
  // Sorting by id gives the same order however the table iterates. Ids compare as text, so "10"
  // comes before "2".
  std::sort(rows.begin(), rows.end());
  std::vector<std::string> out;
  for (auto& [id, file] : rows) out.push_back(file);
  return out;
}

void GameStartup::Finish() {
  UserData* user = Singleton<UserData>::GetInstance();
  Audio* audio = Singleton<Audio>::GetInstance();
  audio->SetBgEnabled(user->GetMusicEnabled());
  audio->SetEffectEnabled(user->GetSoundEnabled());
  // Every module's seams: levels start as level scenes with their judge,
  // game end, tracker, HUD and windows; the navigator reaches the map, the
  // lottery and the growth scene; the lessons plug into their scenes.
  InstallGame();
}

bool GameStartup::HasContent(std::string& error) {
  auto* files = engine::FileUtils::getInstance();
  // This one table stands for the whole content; no other file is checked.
  if (files->isFileExist("config/general.csv")) return true;
  error = "no content under " + files->getContentRoot();
  return false;
}

bool GameStartup::LoadForLevels(std::string& error) {
  // Comes before any service starts. It is the only step that can make the result false: a
  // workbook or tile form load that fails does not stop the sequence.
  if (!HasContent(error)) return false;
  StartServices();
  Singleton<AppInfo>::GetInstance()->Init();
  LoadLanguageWorkbook();
  LoadTables(nullptr);
  ApplyAdSwitch();
  LoadUserData();
  SetLanguage();
  AfterThread();
  LoadTileForms();
  LoadSounds();
  auto* textures = engine::TextureCache::getInstance();
  for (const std::string& file : TextureFiles()) textures->addImage(file);
  for (const auto& item : ArmatureLoader::GetValidItems()) ArmatureLoader::Load(item);
  Finish();
  return true;
}
