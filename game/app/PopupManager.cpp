#include "app/PopupManager.h"

#include "app/UiBulletin2.h"
#include "common/Singleton.h"
#include "player/UserDataKv.h"

void PopupManager::OnFinishLoad() {
  auto* kv = Singleton<UserDataKv>::GetInstance();
  if (kv->GetVal("ShowUiBulletin2") == "True") return;
  kv->Insert("ShowUiBulletin2", "True");
  kv->Save();
  UiBaseWindow::CreateAndShow<UiBulletin2>();
}
