/*
 * Collects the player's text, hands it to the mail sender and shows the outcome in a label. Init
 * looks up the widgets, configures the sender and notes whether mail is ready; that answer is not
 * refreshed while the window stays open. OnClickSend checks the text and the state, locks the
 * button and starts the job. OnSendFinish, reached through the sender's callback or directly when
 * the job does not start, unlocks the button and reports the result.
 */
#include "settings/UiFeedfack.h"

#include <map>

#include "app/Audio.h"
#include "common/Singleton.h"
#include "data/Multilanguage.h"
#include "engine/Action.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "player/UserData.h"
#include "services/AppInfo.h"
#include "services/MailSettings.h"
#include "services/StatisticalUmeng.h"

namespace {

void Report(const char* action) {
  Singleton<StatisticalUmeng>::GetInstance()->event("UiFeedfack", std::map<std::string, std::string>{{"Action", action}});
}

// Also true for an empty string, since the search finds nothing there either.
bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

}  // namespace

UiFeedfack::UiFeedfack() { m_LayoutFile = "studio/common/ui/feedback/feedback.csb"; }

UiFeedfack::~UiFeedfack() = default;

UiFeedfack* UiFeedfack::Open() { return UiBaseWindow::CreateAndShow<UiFeedfack>(); }

void UiFeedfack::Init() {
  UiSettingsPopup::Init();
  // The cast gives null when the node is of another type, which is why the widgets are checked
  // before each use.
  m_BtnSend = dynamic_cast<engine::ui::Button*>(Find("btnSend"));
  m_Input = dynamic_cast<engine::ui::TextField*>(Find("InputContents"));
  m_Info = dynamic_cast<engine::ui::Text*>(Find("Info"));
  Retain(m_BtnSend);
  Retain(m_Input);
  Retain(m_Info);
  BindClick(m_BtnSend, [this] { OnClickSend(); });
  if (m_Input) m_Input->setPlaceHolder(Text("ui_feedback_input_tip"));
  if (m_Info) m_Info->setVisible(false);
  m_MailReady = InitCtrlSendMessage();
  if (!m_MailReady && m_Info) {
    // Said at once and kept: nothing would be sent.
    SetInfo("ui_feedback_not_set_up", 255, 100, 100);
    m_Info->setVisible(true);
  }
}

bool UiFeedfack::InitCtrlSendMessage() {
  MailSettings settings = MailSettings::Current();
  m_CtrlSendMessage.Configure(settings);
  // These details are captured once, when the window is initialised, and not again at each send.
  std::string info = "Version: " + Singleton<AppInfo>::GetInstance()->GetVersionName() + "\r\n" +
                     "Platform: " + Singleton<AppInfo>::GetInstance()->GetPlatformName() + "\r\n" +
                     "Language: " + Singleton<Multilanguage>::GetInstance()->GetLanguage() + "\r\n" +
                     "Level: " + Singleton<UserData>::GetInstance()->GetCurrentLevel();
  m_CtrlSendMessage.SetAdditionalInformation(info);
  // The finish callback reaches this window only while it is open: the job
  // is a member, so it is unscheduled when the window goes.
  m_CtrlSendMessage.SetFinishCallback([this] { OnSendFinish(); });
  return settings.IsMailReady();
}

// Once the pointers are null, the checks in SetInfo, OnClickSend and OnSendFinish skip the
// widgets.
void UiFeedfack::Detach() {
  m_BtnSend = nullptr;
  m_Input = nullptr;
  m_Info = nullptr;
  UiSettingsPopup::Detach();
}

void UiFeedfack::SetInfo(const std::string& key, uint8_t r, uint8_t g, uint8_t b) {
  if (!m_Info) return;
  m_Info->setString(Text(key));
  m_Info->setColor(engine::Color3B(r, g, b));
}

void UiFeedfack::OnClickSend() {
  Report("ClickSend");
  Singleton<Audio>::GetInstance()->Play("ClickButton");
  std::string text = m_Input ? m_Input->getString() : std::string();
  // Tested before mail readiness, so blank text gets the empty-message hint even when mail is not
  // set up.
  if (IsBlank(text)) {
    SetInfo("cant_send_empty_message", 255, 100, 100);
    RunActionPop(m_Info);
    return;
  }
  // A click during a running send is ignored without a message, which leaves the "sending" label
  // as it is.
  if (!m_MailReady || m_CtrlSendMessage.IsSending()) {
    if (!m_MailReady) {
      SetInfo("ui_feedback_not_set_up", 255, 100, 100);
      RunActionPop(m_Info);
    }
    return;
  }
  if (m_BtnSend) m_BtnSend->setEnabled(false);
  if (m_Info) {
    m_Info->setVisible(true);
    m_Info->setOpacity(255);
    SetInfo("ui_feedback_sending", 255, 255, 255);
    m_Info->stopAllActions();
    // One pulse lasts a second, half growing and half shrinking, and repeats until RunActionPop
    // stops the label's actions.
    m_Info->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(0.5f, 1.1f), engine::ScaleTo::create(0.5f, 1.0f))));
  }
  m_CtrlSendMessage.SetContents(text);
  // When Send returns false the finish handler is called here; otherwise the button would stay
  // disabled and the label would go on pulsing.
  if (!m_CtrlSendMessage.Send()) OnSendFinish();
}

void UiFeedfack::OnSendFinish() {
  if (m_BtnSend) m_BtnSend->setEnabled(true);
  if (m_CtrlSendMessage.IsSuccess()) {
    // The text is cleared only after a success, so a failed message can be sent again without
    // retyping.
    if (m_Input) m_Input->setString("");
    SetInfo("sent_successfully", 0, 255, 0);
    Report("SentSuccessfully");
  } else {
    SetInfo("sent_unsuccessfully", 255, 0, 0);
    Report("SentUnsuccessfully");
  }
  RunActionPop(m_Info);
}

void UiFeedfack::OnClickClose() { CloseThen(m_CloseSound, nullptr); }

// An earlier pop leaves the node at opacity 0 and scale 0.3, so both are reset first. The two
// sequences run side by side and end together: 3.5 + 1.0 and 0.5 + 3.0 + 1.0 are both 4.5 seconds.
void UiFeedfack::RunActionPop(engine::Node* node) {
  if (!node) return;
  node->setVisible(true);
  node->setOpacity(255);
  node->setScale(1.0f);
  node->stopAllActions();
  node->runAction(engine::Sequence::create(engine::DelayTime::create(3.5f), engine::FadeTo::create(1.0f, 0)));
  node->runAction(engine::Sequence::create(engine::ScaleTo::create(0.5f, 1.1f), engine::DelayTime::create(3.0f),
                                           engine::ScaleTo::create(1.0f, 0.3f)));
}
