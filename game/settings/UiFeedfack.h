#pragma once
// The feedback form: the player's text goes out as an e-mail through the
// mail settings' accounts, on a worker thread. The "Info" label tells how it
// went. Closing the window during a send is safe: the job dies with the
// window and its result is dropped.
#include <string>

#include "services/CtrlSendMessage.h"
#include "settings/UiSettingsPopup.h"

namespace engine {
class Node;
namespace ui {
class Text;
class TextField;
class Button;
}  // namespace ui
}  // namespace engine

class UiFeedfack : public UiSettingsPopup {
 public:
  UiFeedfack();
  ~UiFeedfack() override;

  static UiFeedfack* Open();

  void Init() override;
  void Detach() override;
  // The accounts and recipient of the mail settings; false when mail is
  // not set up (the window then says so and sends nothing).
  bool InitCtrlSendMessage();
  void OnClickSend();
  void OnSendFinish();
  void OnClickClose() override;
  // Shows the node at once, then lets it grow a little, wait and fade out.
  static void RunActionPop(engine::Node* node);

  CtrlSendMessage& GetCtrlSendMessage() { return m_CtrlSendMessage; }
  engine::ui::Text* GetInfo() const { return m_Info; }
  engine::ui::TextField* GetInput() const { return m_Input; }

 private:
  void SetInfo(const std::string& key, uint8_t r, uint8_t g, uint8_t b);

  CtrlSendMessage m_CtrlSendMessage;
  engine::ui::Button* m_BtnSend = nullptr;
  engine::ui::TextField* m_Input = nullptr;
  engine::ui::Text* m_Info = nullptr;
  bool m_MailReady = false;
};
