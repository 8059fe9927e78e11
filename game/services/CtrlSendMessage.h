#pragma once
// One feedback mail: composes the body, sends it on a worker thread through
// the configured accounts (two passes, first success wins) and reports the
// end on the main thread by polling every 0.1 s on the running scene.
//
// The job may be destroyed while its worker still runs (the window closed):
// the worker only touches its own copies and a shared state block, and the
// finish callback is never called after the job is gone.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "services/MailSettings.h"
#include "services/Smtp.h"

namespace engine {
class Node;
}

class CtrlSendMessage {
 public:
  using MailInfo = MailAccount;
  using FinishCallback = std::function<void()>;

  enum Result { kRunning = 0, kSent = 1, kFailed = 2 };

  CtrlSendMessage();
  ~CtrlSendMessage();
  CtrlSendMessage(const CtrlSendMessage&) = delete;
  CtrlSendMessage& operator=(const CtrlSendMessage&) = delete;

  // The accounts, recipient, TLS rules and timeouts of the settings.
  void Configure(const MailSettings& settings);
  void SetAccounts(const std::vector<MailInfo>& accounts) { m_MailInfos = accounts; }
  void SetRecipient(const std::string& recipient) { m_Recipient = recipient; }
  void SetSubject(const std::string& subject) { m_Subject = subject; }
  void SetAdditionalInformation(const std::string& text) { m_AdditionalInformation = text; }
  void SetFinishCallback(FinishCallback callback) { m_FinishCallback = std::move(callback); }
  // Accounts and a recipient are there.
  bool IsConfigured() const { return !m_MailInfos.empty() && !m_Recipient.empty(); }

  void SetContents(const std::string& text);
  // Starts the worker; false (nothing started) when not configured or a send
  // is still running.
  bool Send();
  // The poll: once the worker has ended, unschedules itself and calls the
  // finish callback.
  void Check();
  bool IsSending() const { return m_Sending; }

  int GetResultCode() const;
  bool IsSuccess() const;
  // The last account's error text once the send has failed.
  std::string GetErrorString() const;
  const std::string& GetBody() const { return m_MailContents; }
  const std::string& GetSubject() const { return m_Subject; }

  // The body: text, a separator, the additional information.
  void AddAdditional();

  // The worker's shared state (atomics; the error text under a lock).
  struct State;
  struct Job {
    std::vector<MailInfo> accounts;
    std::string recipient;
    std::string subject;
    std::string body;
    Smtp::Options options;
  };
  // The worker's procedure; also runs on the caller's thread (tests).
  static void tpSend(std::shared_ptr<State> state, Job job);

  static const char* DefaultSubject();

 private:
  void StopPolling();

  FinishCallback m_FinishCallback;
  engine::RefPtr<engine::Node> m_PollNode;
  std::shared_ptr<State> m_State;
  std::vector<MailInfo> m_MailInfos;
  std::string m_AdditionalInformation;
  std::string m_Contents;
  std::string m_MailContents;
  std::string m_Recipient;
  std::string m_Subject;
  Smtp::Options m_Options;
  bool m_Sending = false;
};
