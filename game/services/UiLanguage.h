#pragma once
// The window in which the player picks a language: one button per loaded
// language, a check mark on the current one. A choice updates every live
// language switcher at once and is remembered for the next start.
#include <string>
#include <vector>

#include "app/UiBasePopup.h"
#include "data/LanguageSwitcher.h"

class UiLanguage : public UiBasePopup {
 public:
  UiLanguage();
  ~UiLanguage() override;

  void Init() override;
  void Detach() override;
  // Binds the button "btn" + language when the layout has it.
  void InitBtn(const std::string& language);
  // Moves the check mark into the current language's button and refreshes
  // the window's texts.
  void Refresh();
  // What a click on a language button does.
  void Choose(const std::string& language);
  // A start that chose no language yet (a level or window opened straight
  // from the host) would leave every text empty: takes the player's saved
  // choice, else the device's, else the first loaded one.
  static void EnsureChosen();

  const std::vector<engine::Node*>& GetButtons() const { return m_Buttons; }
  engine::Node* GetCheckFlag() const { return m_CheckFlag; }

 private:
  std::vector<engine::Node*> m_Buttons;
  engine::Node* m_CheckFlag = nullptr;
  LanguageSwitcher m_Switcher;
};
