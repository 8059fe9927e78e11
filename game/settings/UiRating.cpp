/*
 * Decides from the current level and the stored answer whether to show the prompt, and records
 * what the player replies. Both CheckShow functions end in ShowOnce but use separate lists, so a
 * level noted by one does not block the other. The handlers store the answer under "rating", and
 * the world map check reads it to choose its levels; until an answer exists, that check shows
 * nothing.
 */
#include "settings/UiRating.h"

#include "app/Audio.h"
#include "common/Singleton.h"
#include "data/CfgGeneral.h"
#include "engine/Log.h"
#include "platform/Device.h"
#include "player/UserData.h"
#include "player/UserDataKv.h"
#include "services/MailSettings.h"

namespace {

// Shows the prompt at `level` unless `flagsKey` already lists it.
bool ShowOnce(const char* flagsKey, const std::string& level) {
  auto* kv = Singleton<UserDataKv>::GetInstance();
  std::string flags = kv->GetVal(flagsKey);
  if (UiRating::ListHasId(flags, level)) return false;
  // The level is noted only after the window has opened, so a failed attempt can be repeated
  // later.
  if (!UiRating::Open()) return false;
  // The first entry gets a leading comma too: an empty list and level "9" give ",9", whose empty
  // first entry matches no real level.
  kv->Insert(flagsKey, flags + "," + level);
  kv->Save();
  return true;
}

}  // namespace

UiRating::UiRating() { m_LayoutFile = "studio/common/ui/rating/rating.csb"; }
UiRating::~UiRating() = default;

UiRating* UiRating::Open() { return UiBaseWindow::CreateAndShow<UiRating>(); }

// Compares whole entries: in ",21,41" the id "4" is not found, while "41" is. The last entry has
// no comma after it, so its end is the list's size, and the next start lies beyond that and ends
// the loop.
bool UiRating::ListHasId(const std::string& list, const std::string& id) {
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    if (list.compare(start, end - start, id) == 0 && end - start == id.size()) return true;
    start = end + 1;
  }
  return false;
}

bool UiRating::CheckShowOnSlotMachine() {
  if (!Singleton<CfgGeneral>::GetInstance()->ShowRating) return false;
  std::string level = Singleton<UserData>::GetInstance()->GetCurrentLevel();
  if (level != "9") return false;
  return ShowOnce("rating_show_flags_slot", level);
}

bool UiRating::CheckShowOnWorldMap() {
  if (!Singleton<CfgGeneral>::GetInstance()->ShowRating) return false;
  std::string level = Singleton<UserData>::GetInstance()->GetCurrentLevel();
  std::string answer = Singleton<UserDataKv>::GetInstance()->GetVal("rating");
  bool qualifies = false;
  if (answer == "ok") qualifies = level == "40" || level == "80";
  else if (answer == "close") qualifies = level == "21" || level == "41" || level == "61";
  if (!qualifies) return false;
  return ShowOnce("rating_show_flags", level);
}

void UiRating::Init() {
  UiSettingsPopup::Init();
  BindClick("btnOK", [this] { OnClickOK(); });
  BindClick("btnCancel", [this] { OnClickCancel(); });
}

void UiRating::Remember(const std::string& answer) {
  auto* kv = Singleton<UserDataKv>::GetInstance();
  kv->Insert("rating", answer);
  kv->Save();
}

void UiRating::OnClickOK() {
  Singleton<Audio>::GetInstance()->Play("ClickButton");
  std::string link = MailSettings::Current().StoreLink;
  if (link.empty()) engine::logInfo("settings", "no store_link in the mail settings; no store page to open");
  else platform::Device::Instance().OpenUrl(link);
  // Stored even when there was no link to open, so the world map check moves to the "ok" levels
  // either way.
  Remember("ok");
  // The answer is given: the prompt goes away (the click was its sound).
  CloseThen("", nullptr);
}

void UiRating::OnClickCancel() {
  Remember("close");
  CloseThen(m_CloseSound, nullptr);
}

// Records the answer before the base class closes the window.
void UiRating::OnClickClose() {
  Remember("close");
  UiSettingsPopup::OnClickClose();
}
