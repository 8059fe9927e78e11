/*
 * Lets the player switch the language and picks one when none is set. Init collects a button for
 * each loaded language that the layout covers; a click goes to Choose, which sets the language,
 * refreshes this window and the live switchers, and then saves the name under "Language".
 * EnsureChosen reads that same entry back and needs no window.
 */
#include "services/UiLanguage.h"

#include <algorithm>

#include "app/Audio.h"
#include "common/Singleton.h"
#include "data/Multilanguage.h"
#include "platform/Device.h"
#include "player/UserDataKv.h"

UiLanguage::UiLanguage() { m_LayoutFile = "studio/common/ui/language/language.csb"; }
UiLanguage::~UiLanguage() = default;

void UiLanguage::Init() {
  UiBasePopup::Init();
  m_CheckFlag = Find("CheckFlag");
  Retain(m_CheckFlag);
  for (const auto& language : Singleton<Multilanguage>::GetInstance()->GetLoadedLanguageNames()) InitBtn(language);
  m_Switcher.Clear();
  m_Switcher.AddByRoot(m_Root);
}

// For a language named "English" this looks up "btnEnglish"; a language without such a node is
// skipped.
void UiLanguage::InitBtn(const std::string& language) {
  engine::Node* button = Find("btn" + language);
  if (!button) return;
  m_Buttons.push_back(button);
  // Buttons are kept so the list never points at freed nodes.
  Retain(button);
  BindClick(button, [this, language] { Choose(language); });
}

void UiLanguage::Choose(const std::string& language) {
  Singleton<Audio>::GetInstance()->Play("ClickButton");
  Singleton<Multilanguage>::GetInstance()->SetLanguage(language);
  Refresh();
  LanguageSwitcher::RefreshAll();
  auto* kv = Singleton<UserDataKv>::GetInstance();
  kv->Insert("Language", language);
  kv->Save();
}

void UiLanguage::Refresh() {
  std::string current = Singleton<Multilanguage>::GetInstance()->GetLanguage();
  engine::Node* target = nullptr;
  // A button matches when its name contains the language, and the first match wins. An empty name
  // would be found in every string and so select the first button, hence this check.
  if (!current.empty())
    for (auto* b : m_Buttons)
      if (b->getName().find(current) != std::string::npos) {
        target = b;
        break;
      }
  if (target && m_CheckFlag && m_CheckFlag->getParent() != target) {
    // Holds a reference across the move, so that losing the old parent's reference cannot free the
    // flag before the new parent takes it.
    engine::RefPtr<engine::Node> keep(m_CheckFlag);
    m_CheckFlag->removeFromParent(false);
    target->addChild(m_CheckFlag);
  }
  m_Switcher.Refresh();
}

void UiLanguage::Detach() {
  m_Switcher.Clear();
  m_Buttons.clear();
  m_CheckFlag = nullptr;
  UiBasePopup::Detach();
}

void UiLanguage::EnsureChosen() {
  auto* texts = Singleton<Multilanguage>::GetInstance();
  if (!texts->GetLanguage().empty()) return;
  auto loaded = texts->GetLoadedLanguageNames();
  if (loaded.empty()) return;
  // The order is the priority. A saved name that is no longer loaded is passed over, and whatever
  // is picked here is not saved.
  for (const std::string& wanted : {Singleton<UserDataKv>::GetInstance()->GetVal("Language"),
                                    platform::Device::Instance().SystemLanguage()})
    if (std::find(loaded.begin(), loaded.end(), wanted) != loaded.end()) {
      texts->SetLanguage(wanted);
      return;
    }
  texts->SetLanguage(loaded.front());
}
