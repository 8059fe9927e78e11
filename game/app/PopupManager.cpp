#include "app/PopupManager.h"

#include "app/UiBulletin2.h"
#include "common/Singleton.h"
#include "data/LanguageSwitcher.h"
#include "player/UserDataKv.h"

void PopupManager::OnFinishLoad() {
  auto* kv = Singleton<UserDataKv>::GetInstance();
  if (kv->GetVal("ShowUiBulletin2") == "True") return;
  kv->Insert("ShowUiBulletin2", "True");
  kv->Save();
  // Its texts come from the language table, like every window's.
  if (UiBulletin2* bulletin = UiBaseWindow::CreateAndShow<UiBulletin2>()) LanguageSwitcher::Refresh(bulletin->GetRoot());
}
