/*
 * Sends one feedback mail without blocking the game. Send copies accounts, texts and options into
 * a Job, hands it with a new State to a detached thread and schedules Check on the running scene.
 * tpSend reports through State, and Check, once it sees a result, stops the polling and calls the
 * finish callback. SetAdditionalInformation alone does not rebuild the body, so it has to come
 * before SetContents or be followed by AddAdditional.
 */
#include "services/CtrlSendMessage.h"

#include <mutex>
#include <thread>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

namespace {
const char* kCheckKey = "CtrlSendMessage::Check";
}

// Owned jointly by the job and its worker, so it lasts until both have let go.
struct CtrlSendMessage::State {
  std::atomic<int> result{kRunning};
  std::atomic<bool> success{false};
  std::mutex mutex;
  std::string error;
};

CtrlSendMessage::CtrlSendMessage() : m_State(std::make_shared<State>()), m_Subject(DefaultSubject()) {}

// The scheduled lambda holds `this`, so it must be removed before the object goes.
CtrlSendMessage::~CtrlSendMessage() { StopPolling(); }

const char* CtrlSendMessage::DefaultSubject() { return "《Quillmere》玩家反馈（ Posted By Tanbrook）"; }

void CtrlSendMessage::Configure(const MailSettings& settings) {
  m_MailInfos = settings.Accounts;
  m_Recipient = settings.Recipient;
  m_Options.AllowPlainOnLoopback = settings.AllowPlainOnLoopback;
  m_Options.CaFile = settings.CaFile;
  m_Options.TimeoutSeconds = settings.TimeoutSeconds;
}

void CtrlSendMessage::SetContents(const std::string& text) {
  m_Contents = text;
  AddAdditional();
}

void CtrlSendMessage::AddAdditional() {
  m_MailContents = m_Contents + "\r\n" + "\r\n---------------------------------\r\nAdditional \r\n\r\n" +
                   m_AdditionalInformation + "\r\n";
}

bool CtrlSendMessage::Send() {
  if (m_Sending || !IsConfigured()) return false;
  // A fresh state block: a worker of an earlier send cannot touch this one.
  m_State = std::make_shared<State>();
  Job job{m_MailInfos, m_Recipient, m_Subject, m_MailContents, m_Options};
  m_Sending = true;
  std::thread(tpSend, m_State, std::move(job)).detach();

  StopPolling();
  if (auto* scene = engine::Director::getInstance()->getRunningScene()) {
    m_PollNode = scene;
    scene->getScheduler()->schedule([this](float) { Check(); }, scene, 0.1f, false, kCheckKey);
  } else {
    engine::logInfo("mail", "no running scene to poll the mail on; Check must be called");
  }
  return true;
}

void CtrlSendMessage::StopPolling() {
  if (m_PollNode) m_PollNode->getScheduler()->unschedule(kCheckKey, m_PollNode.get());
  m_PollNode = nullptr;
}

void CtrlSendMessage::Check() {
  if (!m_Sending || m_State->result.load() == kRunning) return;
  StopPolling();
  // Cleared before the callback, so that the callback can call Send again. The callback is copied
  // because destroying the job would destroy m_FinishCallback while it runs.
  m_Sending = false;
  // The callback may destroy this job (it closes the window).
  if (auto callback = m_FinishCallback) callback();
}

int CtrlSendMessage::GetResultCode() const { return m_State->result.load(); }
bool CtrlSendMessage::IsSuccess() const { return m_State->success.load(); }

std::string CtrlSendMessage::GetErrorString() const {
  std::lock_guard<std::mutex> lock(m_State->mutex);
  return m_State->error;
}

void CtrlSendMessage::tpSend(std::shared_ptr<State> state, Job job) {
  Smtp smtp;
  bool sent = false;
  std::string lastError;
  // With accounts A and B failing throughout, the order is A, B, A, B, and the error kept is that
  // of the last attempt.
  for (int pass = 0; pass < 2 && !sent; ++pass) {
    for (const auto& account : job.accounts) {
      Smtp::Options options = job.options;
      options.Tls = account.Tls;
      smtp.SetOptions(options);
      smtp.SetServerAddress(account.Host, account.Port);
      if (smtp.Login(account.User, account.Password) && smtp.SendMail(job.recipient, job.subject, job.body)) {
        sent = true;
        break;
      }
      lastError = smtp.GetErrorString();
      smtp.Close();
    }
  }
  smtp.Quit();
  // After a sent mail the login and password are still held; Close wipes them.
  smtp.Close();
  {
    std::lock_guard<std::mutex> lock(state->mutex);
    state->error = sent ? "" : lastError;
  }
  state->success.store(sent);
  engine::logInfo("mail", sent ? "发送成功！" : "发送失败！");
  // Stored last: Check takes a result other than kRunning as the sign that the error and success
  // are ready.
  state->result.store(sent ? kSent : kFailed);
}
