/*
 * Fills the level id and the targets into a popup, and runs the caller's callback once when OK is
 * clicked. Init finds the nodes that Show then refreshes.
 */
#include "hud/UiDeadlockSolveFail.h"

#include "board/GameState.h"
#include "hud/HudNodes.h"

UiDeadlockSolveFail::UiDeadlockSolveFail(std::function<void()> confirm) : confirm_(std::move(confirm)) {
  m_LayoutFile = kLayout;
}

void UiDeadlockSolveFail::Init() {
  UiBasePopup::Init();
  BindClick("btnOK", [this] { OnClickOk(); });
  txtLevel_ = Find("txtLevel");
  target_.Init(m_Root);
  language_.Init(m_Root);
}

void UiDeadlockSolveFail::Show() {
  UiBasePopup::Show();
  Refresh();
}

void UiDeadlockSolveFail::Refresh() {
  language_.Refresh();
  // The placeholder is replaced in the label's current text, so this comes after the language
  // refresh.
  std::string text = HudNodes::GetText(txtLevel_);
  HudNodes::ReplaceAll(text, "{LevelId}", GameState::GetInstance()->Id);
  HudNodes::SetText(txtLevel_, text);
  target_.ArrangeCurrentTargets();
  target_.Refresh();
}

void UiDeadlockSolveFail::OnClickOk() {
  // Moving the callback to a local lets it outlive the window, and clearing the member keeps a
  // second click from running it again.
  std::function<void()> confirm = std::move(confirm_);
  confirm_ = nullptr;
  // Closing may delete this window: nothing of it is used afterwards.
  OnClickClose();
  if (confirm) confirm();
}
