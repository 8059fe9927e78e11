/*
 * Drives the feedback window against a local fake mail server, from typed text to delivered
 * message. The send runs on a worker while the tests keep producing frames, so a result is awaited
 * by watching the send button become enabled again. Mail settings are shared state and have to be
 * in place before the window opens. The cases cover missing settings, blank text, success, a
 * refused password and a window closed in the middle of a send.
 */
#include "settings/UiFeedfack.h"

#include <chrono>
#include <thread>

#include "SettingsFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "game/services/FakeSmtpServer.h"
#include "services/StatisticalUmeng.h"

namespace {

class FeedbackTest : public SettingsFixture {
 protected:
  // Builds settings with a single account that points at the fake server's port and accepts its
  // certificate. The tests pass "secret" for a login that works and "wrong" for one that fails.
  MailSettings MailTo(int port, const std::string& password, int timeout = 5) {
    MailSettings s;
    s.Recipient = "team@quillmere.test";
    MailAccount a;
    a.Host = "127.0.0.1";
    a.Port = port;
    a.User = "feedback@quillmere.test";
    a.Password = password;
    s.Accounts.push_back(a);
    s.CaFile = FakeSmtpServer::CertificateFile();
    s.TimeoutSeconds = timeout;
    return s;
  }
  // The settings go in before Open because the window's first info text already depends on them.
  // The half second lets the opening animation finish.
  UiFeedfack* OpenWith(const MailSettings& settings) {
    MailSettings::SetCurrent(settings);
    UiFeedfack* w = UiFeedfack::Open();
    Run(0.5f);
    return w;
  }
  // Frames of 0.1 s, with real time for the worker, until `done`.
  void RunUntil(const std::function<bool()>& done, double seconds = 20) {
    // The deadline is in real time, while the frames advance game time by 0.1 s for about 20 ms of
    // sleep, so game time runs up to five times faster. Reaching the deadline is silent, so
    // callers have to check the result themselves.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < end) {
      Frame(0.1f);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  static std::string InfoText(UiFeedfack* w) { return w->GetInfo()->getString(); }
  static bool SendEnabled() { return dynamic_cast<engine::ui::Button*>(UiDriver::Find("btnSend"))->isEnabled(); }
};

TEST_F(FeedbackTest, WithoutMailSettingsItSaysSoAndSendsNothing) {
  UiFeedfack* w = OpenWith(MailSettings());
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(Opened("UiFeedfack"));
  EXPECT_EQ(w->GetInput()->getPlaceHolder(), "Write your message here...");
  EXPECT_TRUE(w->GetInfo()->isVisible());
  EXPECT_EQ(InfoText(w), "Mail is not set up on this device.");
  w->GetInput()->insertText("hello");
  ASSERT_TRUE(Tap("btnSend"));
  EXPECT_FALSE(w->GetCtrlSendMessage().IsSending());
  EXPECT_TRUE(SendEnabled());
  ASSERT_TRUE(Tap("btnClose"));
  Run(0.5f);
  EXPECT_EQ(OpenWindows(), 0u);
}

TEST_F(FeedbackTest, EmptyTextIsRefusedInRed) {
  FakeSmtpServer server({});
  UiFeedfack* w = OpenWith(MailTo(server.Port(), "secret"));
  EXPECT_FALSE(w->GetInfo()->isVisible()) << "hidden at start";
  // Spaces and a line break alone count as empty, so the send is refused before any connection is
  // made, as the server's count of 0 confirms below.
  w->GetInput()->insertText("  \n ");
  ASSERT_TRUE(Tap("btnSend"));
  EXPECT_EQ(InfoText(w), "Please write something first.");
  EXPECT_EQ(w->GetInfo()->getColor(), engine::Color3B(255, 100, 100));
  EXPECT_TRUE(w->GetInfo()->isVisible());
  Run(5.f);
  EXPECT_EQ(w->GetInfo()->getOpacity(), 0) << "the pop fades away";
  EXPECT_EQ(server.Connections(), 0);
}

TEST_F(FeedbackTest, SendingDeliversTheTextAndReportsBack) {
  platform::Analytics::Instance().Start(StatisticalUmeng::DefaultAppKey(), "GooglePlay");
  FakeSmtpServer server({});
  UiFeedfack* w = OpenWith(MailTo(server.Port(), "secret"));
  // A line holding a single dot ends a message in SMTP, so the sender has to escape it. The
  // received text must show it as one plain dot again, with the lines after it intact.
  w->GetInput()->insertText("The owl is great.\n.\nMore owls!");
  ASSERT_TRUE(Tap("btnSend"));
  EXPECT_FALSE(SendEnabled()) << "one send at a time";
  EXPECT_EQ(InfoText(w), "Sending...");
  RunUntil([&] { return SendEnabled(); });
  ASSERT_TRUE(SendEnabled()) << "the button comes back";
  EXPECT_EQ(InfoText(w), "Thank you! Your message was sent.");
  EXPECT_EQ(w->GetInfo()->getColor(), engine::Color3B(0, 255, 0));
  EXPECT_EQ(w->GetInput()->getString(), "");
  auto messages = server.Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("The owl is great.\r\n.\r\nMore owls!\r\n"), std::string::npos);
  EXPECT_NE(messages[0].find("Level: 10"), std::string::npos) << "the additional information";
  std::string analytics = AnalyticsText();
  EXPECT_NE(analytics.find("ClickSend"), std::string::npos);
  EXPECT_NE(analytics.find("SentSuccessfully"), std::string::npos);
  // Neither the password nor the sender's address may end up in the analytics file.
  EXPECT_EQ(analytics.find("secret"), std::string::npos);
  EXPECT_EQ(analytics.find("feedback@"), std::string::npos);
}

TEST_F(FeedbackTest, AFailedSendSaysSoInRed) {
  FakeSmtpServer server({});
  UiFeedfack* w = OpenWith(MailTo(server.Port(), "wrong"));
  w->GetInput()->insertText("hello");
  ASSERT_TRUE(Tap("btnSend"));
  RunUntil([&] { return SendEnabled(); });
  EXPECT_EQ(InfoText(w), "Sending failed. Please try again later.");
  EXPECT_EQ(w->GetInfo()->getColor(), engine::Color3B(255, 0, 0));
  EXPECT_EQ(w->GetInput()->getString(), "hello") << "the text is kept for another try";
}

TEST_F(FeedbackTest, ClosingDuringASendIsSafe) {
  FakeSmtpServer::Options silent;
  silent.silent = true;
  FakeSmtpServer server(silent);
  // The server accepts but never answers, so the worker ends through its timeout of 1 s. The 3.5 s
  // of frames below outlast that, so a late result would arrive while the test is still watching.
  UiFeedfack* w = OpenWith(MailTo(server.Port(), "secret", 1));
  w->GetInput()->insertText("hello");
  ASSERT_TRUE(Tap("btnSend"));
  ASSERT_TRUE(Tap("btnClose"));
  // The worker ends on its own; nothing may reach the deleted window.
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(3500);
  while (std::chrono::steady_clock::now() < end) {
    Frame(0.1f);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(OpenWindows(), 0u);
  EXPECT_FALSE(Shown("Feedback"));
}

}  // namespace
