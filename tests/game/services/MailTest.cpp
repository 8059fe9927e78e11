// The feedback mail: base64, the settings file, the message text, and the
// SMTP dialogue against a fake server on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "FakeSmtpServer.h"
#include "common/GameClock.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "services/Base64.h"
#include "services/CtrlSendMessage.h"
#include "services/MailSettings.h"
#include "services/Smtp.h"

namespace {

using Clock = std::chrono::steady_clock;

// The vectors go through every padding case: one byte left over gives two equals signs ("f" is
// "Zg=="), two give one ("fo" is "Zm8="), and three give none.
TEST(Base64Test, Rfc4648VectorsBothWays) {
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""},          {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  Base64 b64;
  for (auto [plain, encoded] : vectors) {
    EXPECT_EQ(b64.Encode(plain), encoded) << plain;
    std::string back;
    ASSERT_TRUE(b64.Decode(encoded, back)) << encoded;
    EXPECT_EQ(back, plain);
  }
  // Every byte value survives, and the buffer form writes its NUL.
  std::string all;
  // 256 bytes are 85 groups of three and one byte over, so this also ends in padding. The zero
  // byte at the front shows that the length comes from the string and not from a terminator.
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  std::string back;
  ASSERT_TRUE(b64.Decode(b64.Encode(all), back));
  EXPECT_EQ(back, all);
  // Six bytes encode to eight characters, and the ninth place is for the NUL. The length goes in
  // as the capacity and comes back as the character count without the NUL.
  char buffer[9];
  size_t length = sizeof buffer;
  ASSERT_TRUE(b64.Encode(reinterpret_cast<const unsigned char*>("foobar"), 6, buffer, &length));
  EXPECT_EQ(length, 8u);
  EXPECT_STREQ(buffer, "Zm9vYmFy");
  length = 8;  // no room for the NUL
  EXPECT_FALSE(b64.Encode(reinterpret_cast<const unsigned char*>("foobar"), 6, buffer, &length));
}

TEST(Base64Test, DecodeRejectsBadInput) {
  Base64 b64;
  std::string out = "kept";
  // The first three have a length that is not a multiple of four. The others have a character
  // outside the alphabet, data after padding, too much padding, padding at the front, and padding
  // in the middle. The output must stay untouched even when, as in "Zm9v!A==", the first group is
  // valid.
  for (const char* bad : {"Zg", "Zm9", "Zm9vY", "Zm9v!A==", "Zg=a", "Z===", "=Zm9", "Zg==Zg=="}) {
    EXPECT_FALSE(b64.Decode(bad, out)) << bad;
    EXPECT_EQ(out, "kept");
  }
  unsigned char small[2];
  size_t length = sizeof small;
  EXPECT_FALSE(b64.Decode("Zm9v", 4, small, &length)) << "three bytes do not fit in two";
}

// The text mixes line ends, lists the accounts out of order and contains three faulty entries:
// account 3 has an unknown tls value, account 4 has no user or password, and "colour" is no known
// key. Parsing has to keep the good accounts and report the rest instead of giving up.
TEST(MailSettingsTest, ReadsAccountsInOrderWithSafeDefaults) {
  auto s = MailSettings::FromText(
      "# feedback\n"
      "recipient=team@example.org\r\n"
      "store_link=https://store.example/quillmere\n"
      "account.2.host=smtp.two.example\n"
      "account.2.user=two@two.example\n"
      "account.2.password=pw2\n"
      "account.2.port=465\n"
      "account.10.host=smtp.ten.example\n"
      "account.10.user=ten@ten.example\n"
      "account.10.password=pw10\n"
      "account.10.tls=none\n"
      "account.1.host=smtp.one.example\n"
      "account.1.user=one@one.example\n"
      "account.1.password=pw1\n"
      "account.3.host=smtp.three.example\n"
      "account.3.user=three@three.example\n"
      "account.3.password=secret-three\n"
      "account.3.tls=sometimes\n"
      "account.4.host=nouser.example\n"
      "colour=blue\n");
  // Of the five numbered accounts only 1, 2 and 10 are kept, sorted by number.
  ASSERT_EQ(s.Accounts.size(), 3u);
  EXPECT_EQ(s.Accounts[0].Host, "smtp.one.example");
  // Account 1 names neither port nor tls, so this and the next line check the defaults.
  EXPECT_EQ(s.Accounts[0].Port, 587);
  EXPECT_EQ(s.Accounts[0].Tls, MailTls::StartTls);
  EXPECT_EQ(s.Accounts[1].Port, 465);
  EXPECT_EQ(s.Accounts[1].Tls, MailTls::Implicit) << "port 465 means implicit TLS";
  EXPECT_EQ(s.Accounts[2].Host, "smtp.ten.example") << "10 after 2: numbers, not text";
  EXPECT_EQ(s.Accounts[2].Tls, MailTls::None);
  EXPECT_EQ(s.Recipient, "team@example.org");
  EXPECT_EQ(s.StoreLink, "https://store.example/quillmere");
  EXPECT_FALSE(s.AllowPlainOnLoopback);
  EXPECT_TRUE(s.IsMailReady());
  ASSERT_EQ(s.Problems.size(), 3u);
  // A rejected account is reported without its password, so the problem texts can be shown or
  // logged.
  for (const auto& p : s.Problems) EXPECT_EQ(p.find("secret-three"), std::string::npos) << p;

  auto none = MailSettings::FromText("");
  EXPECT_FALSE(none.IsMailReady()) << "no built-in account or recipient";
  EXPECT_TRUE(none.Accounts.empty());
  EXPECT_TRUE(none.Recipient.empty());
  EXPECT_TRUE(MailSettings::FromText("allow_plain_on_loopback=true").AllowPlainOnLoopback);
  EXPECT_FALSE(MailSettings::LoadFile("/nonexistent/mail_settings.txt", none));
}

// Dates are checked with a pinned clock and offset, so the results do not depend on the machine's
// time zone.
TEST(MailMessageTest, HeadersAndLineEnds) {
  GameClock::SetNow(1700000000);  // Tue, 14 Nov 2023 22:13:20 UTC
  // 22:13:20 plus eight hours is 06:13:20 on the next day, so the weekday and the date must move
  // along with the hour.
  GameClock::SetLocalOffset(8 * 3600);
  EXPECT_EQ(Smtp::DateHeaderValue(GameClock::Now()), "Wed, 15 Nov 2023 06:13:20 +0800");
  // Minus three and a half hours turns 22:13:20 into 18:43:20. The offset must come out as hours
  // and minutes, -0330, with the sign applied once to the whole.
  GameClock::SetLocalOffset(-(3 * 3600 + 30 * 60));
  EXPECT_EQ(Smtp::DateHeaderValue(GameClock::Now()), "Tue, 14 Nov 2023 18:43:20 -0330");
  GameClock::SetLocalOffset(0);
  EXPECT_EQ(Smtp::DateHeaderValue(1704067205), "Mon, 01 Jan 2024 00:00:05 +0000");

  // A CR LF pair counts as one line end, while a lone CR or LF becomes a pair. The two LFs at the
  // end stay two line ends, so blank lines survive.
  EXPECT_EQ(Smtp::NormaliseLineEnds("a\nb\rc\r\nd\n\n"), "a\r\nb\r\nc\r\nd\r\n\r\n");
  EXPECT_EQ(Smtp::EncodeSubject("Hello"), "Hello");
  std::string subject = CtrlSendMessage::DefaultSubject();
  std::string encoded = Smtp::EncodeSubject(subject);
  // Searching backwards from position 0 can only match at the start, so this is a prefix test.
  EXPECT_EQ(encoded.rfind("=?UTF-8?B?", 0), 0u);
  // Decoding the words gives the subject back.
  std::string decoded;
  Base64 b64;
  // A long subject may be split into several encoded words. The opening mark is 10 characters long
  // and base64 has no question mark, so the next "?=" ends the payload. The search goes on from
  // there and skips whatever separates two words.
  for (size_t at = 0; (at = encoded.find("=?UTF-8?B?", at)) != std::string::npos;) {
    size_t end = encoded.find("?=", at + 10);
    std::string part;
    ASSERT_TRUE(b64.Decode(encoded.substr(at + 10, end - at - 10), part));
    decoded += part;
    at = end;
  }
  EXPECT_EQ(decoded, subject);
  EXPECT_EQ(Smtp::EncodeSubject("two\r\nBcc: x@y").find('\n'), std::string::npos)
      << "a line break cannot start a header";

  // The time is passed in, but the offset is still the zero set above, so this has to come before
  // the clock returns to the system.
  std::string m = Smtp::ComposeMessage("a@b.example", "c@d.example", "Hi", "one\n.\ntwo", 1704067205);
  EXPECT_EQ(m.rfind("Date: Mon, 01 Jan 2024 00:00:05 +0000\r\nFrom: <a@b.example>\r\nTo: <c@d.example>\r\nSubject: Hi\r\n", 0), 0u);
  EXPECT_NE(m.find("Content-Type: text/plain; charset=UTF-8\r\n"), std::string::npos);
  // The blank line ends the headers. The lone dot is not doubled, so composing does no dot
  // escaping, and the last line gains the line end it lacked.
  EXPECT_NE(m.find("\r\n\r\none\r\n.\r\ntwo\r\n"), std::string::npos);
  // The clock is shared by the whole process, so later tests need it back on system time.
  GameClock::UseSystem();

  EXPECT_TRUE(Smtp::IsLoopbackHost("127.0.0.1"));
  // The whole 127 range counts as loopback, not just its usual first address.
  EXPECT_TRUE(Smtp::IsLoopbackHost("127.8.9.1"));
  EXPECT_TRUE(Smtp::IsLoopbackHost("::1"));
  EXPECT_TRUE(Smtp::IsLoopbackHost("localhost"));
  EXPECT_FALSE(Smtp::IsLoopbackHost("10.0.0.1"));
  // The name must match as a whole; a host that merely begins with "localhost" is remote.
  EXPECT_FALSE(Smtp::IsLoopbackHost("localhost.example.org"));
  EXPECT_FALSE(Smtp::IsLoopbackHost("128.0.0.1"));
}

// Client options that accept the fake server's certificate, which is signed by no authority the
// client would otherwise know.
Smtp::Options Trusting(MailTls tls = MailTls::StartTls, int timeout = 5) {
  Smtp::Options o;
  o.Tls = tls;
  o.CaFile = FakeSmtpServer::CertificateFile();
  o.TimeoutSeconds = timeout;
  return o;
}

// Logs in and sends one message; the error text, "" on success.
std::string SendOne(const FakeSmtpServer& server, const Smtp::Options& options, const std::string& password = "secret",
                    const std::string& body = "Hello from the game") {
  Smtp smtp;
  smtp.SetOptions(options);
  smtp.SetServerAddress("127.0.0.1", server.Port());
  // Login runs a complete session of its own to check the password, and SendMail then opens
  // another. A successful call therefore leaves two sessions on the server, and a failed login
  // leaves at most the first.
  if (!smtp.Login("feedback@quillmere.test", password)) return smtp.GetErrorString();
  if (!smtp.SendMail("team@quillmere.test", "Feedback", body)) return smtp.GetErrorString();
  smtp.Quit();
  return "";
}

TEST(SmtpDialogueTest, StartTlsLoginAndSend) {
  FakeSmtpServer server({});
  ASSERT_EQ(SendOne(server, Trusting()), "");
  auto sessions = server.Sessions();
  ASSERT_EQ(sessions.size(), 2u) << "the login check and the sending session";
  // EHLO comes twice because what the server announced before the TLS upgrade no longer counts
  // after it. AUTH LOGIN follows the second one, so the password travels encrypted.
  const std::vector<std::string> login{"EHLO", "STARTTLS", "EHLO", "AUTH LOGIN", "QUIT"};
  const std::vector<std::string> send{"EHLO", "STARTTLS", "EHLO", "AUTH LOGIN", "MAIL FROM", "RCPT TO", "DATA", "QUIT"};
  EXPECT_EQ(sessions[0].commands, login);
  EXPECT_EQ(sessions[1].commands, send);
  for (const auto& s : sessions) {
    EXPECT_TRUE(s.tls);
    EXPECT_FALSE(s.credentialsInClear);
    EXPECT_EQ(s.authUser, "feedback") << "the address's part before the last @";
    EXPECT_EQ(s.authPassword, "secret");
  }
  // The message is looked up in the second session because the login check ends without MAIL FROM.
  ASSERT_EQ(sessions[1].messages.size(), 1u);
  const auto& message = sessions[1].messages[0];
  EXPECT_NE(message.find("From: <feedback@quillmere.test>\r\n"), std::string::npos);
  EXPECT_NE(message.find("\r\n\r\nHello from the game\r\n"), std::string::npos);
}

TEST(SmtpDialogueTest, FailuresGiveTheirErrorTexts) {
  // One row per failure. The last field marks the rows in which the dialogue gets as far as
  // sending a password; in the others it must stop earlier.
  struct Case {
    const char* what;
    FakeSmtpServer::Options server;
    Smtp::Options client;
    const char* password;
    const char* error;
    bool credentialsMayArrive;
  };
  FakeSmtpServer::Options greeting554;
  greeting554.greeting = "554 go away";
  FakeSmtpServer::Options noStartTls;
  noStartTls.starttls = false;
  Smtp::Options untrusted = Trusting();
  untrusted.CaFile = "";
  const Case cases[] = {
      {"wrong password", {}, Trusting(), "wrong", "LOGIN_FAILED", true},
      {"greeting not 220", greeting554, Trusting(), "secret", "Connect Failed", false},
      {"no STARTTLS offered", noStartTls, Trusting(), "secret", "Connect Failed", false},
      {"certificate not trusted", {}, untrusted, "secret", "Connect Failed", false},
  };
  for (const auto& c : cases) {
    // A new server for each row keeps the recorded sessions of one case out of the next.
    FakeSmtpServer server(c.server);
    EXPECT_EQ(SendOne(server, c.client, c.password), c.error) << c.what;
    for (const auto& s : server.Sessions()) {
      EXPECT_FALSE(s.credentialsInClear) << c.what;
      // Only the wrong password row may show a password on the server, and the check above demands
      // that even this one came over TLS.
      if (!c.credentialsMayArrive) {
        EXPECT_EQ(s.authPassword, "") << c.what;
      }
      EXPECT_TRUE(s.messages.empty()) << c.what;
    }
  }
}

TEST(SmtpDialogueTest, SplitRepliesAndImplicitTls) {
  FakeSmtpServer::Options split;
  split.splitReplies = true;
  FakeSmtpServer splitServer(split);
  EXPECT_EQ(SendOne(splitServer, Trusting()), "");
  // The count covers both sessions, and the login check delivers nothing, so one message is the
  // full result.
  EXPECT_EQ(splitServer.Messages().size(), 1u);

  FakeSmtpServer::Options implicitTls;
  implicitTls.implicitTls = true;
  // Here TLS starts with the connection, so there is no STARTTLS to offer. The fake server's port
  // says nothing about the mode; it comes from the client options.
  implicitTls.starttls = false;
  FakeSmtpServer tlsServer(implicitTls);
  EXPECT_EQ(SendOne(tlsServer, Trusting(MailTls::Implicit)), "");
  ASSERT_EQ(tlsServer.Messages().size(), 1u);
  for (const auto& s : tlsServer.Sessions()) EXPECT_TRUE(s.tls);
}

TEST(SmtpDialogueTest, ASilentServerTimesOut) {
  FakeSmtpServer::Options silent;
  silent.silent = true;
  FakeSmtpServer server(silent);
  auto start = Clock::now();
  // The limit is one second, and a failed login returns before SendMail, so the wait happens once.
  // The eight seconds below leave room for a slow machine.
  EXPECT_EQ(SendOne(server, Trusting(MailTls::StartTls, 1)), "Connect Failed");
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(8));
}

// Sending without TLS needs both the setting and a loopback server. The cases take away one
// condition at a time: first the setting, then neither, then the loopback address.
TEST(SmtpDialogueTest, PlainOnlyWhenAllowedAndOnLoopback) {
  FakeSmtpServer::Options plain;
  plain.starttls = false;
  {
    FakeSmtpServer server(plain);
    // The server is on loopback, but the setting is off by default, so the client must not even
    // connect.
    EXPECT_EQ(SendOne(server, Trusting(MailTls::None)), "Connect Failed");
    EXPECT_EQ(server.Connections(), 0) << "refused before connecting, so no credentials left";
  }
  {
    FakeSmtpServer server(plain);
    auto options = Trusting(MailTls::None);
    options.AllowPlainOnLoopback = true;
    EXPECT_EQ(SendOne(server, options), "");
    EXPECT_EQ(server.Messages().size(), 1u);
  }
  Smtp smtp;
  auto options = Trusting(MailTls::None);
  options.AllowPlainOnLoopback = true;
  smtp.SetOptions(options);
  // This address is reserved for documentation, so no real mail server is behind it. The setting
  // is on, which leaves the host as the reason for refusal.
  smtp.SetServerAddress("192.0.2.1", 25);
  EXPECT_FALSE(smtp.Login("feedback@quillmere.test", "secret"));
  EXPECT_EQ(smtp.GetErrorString(), "Connect Failed") << "never plain to a server off this machine";
  // The host begins like a loopback address but is not one as a whole, so it must not pass as
  // local.
  smtp.SetServerAddress("127.0.0.1/evil", 25);
  EXPECT_FALSE(smtp.Login("feedback@quillmere.test", "secret"));
  EXPECT_EQ(smtp.GetErrorString(), "Connect Failed");
  // Host and setting are both acceptable now, which leaves the address without an @ as the cause.
  // No server was started for this port, yet the error is about the login and not the connection.
  smtp.SetServerAddress("127.0.0.1", 25);
  EXPECT_FALSE(smtp.Login("no-at-sign", "secret"));
  EXPECT_EQ(smtp.GetErrorString(), "LOGIN_FAILED");
}

TEST(SmtpDialogueTest, UnknownHostIsADnsFailure) {
  Smtp smtp;
  smtp.SetOptions(Trusting(MailTls::StartTls, 3));
  // The .invalid ending is reserved and never resolves, so the lookup fails on any network. A
  // lookup failure has its own error text, apart from a refused connection.
  smtp.SetServerAddress("no-such-host.invalid", 587);
  EXPECT_FALSE(smtp.Login("feedback@quillmere.test", "secret"));
  EXPECT_EQ(smtp.GetErrorString(), "DNS_FAILED");
}

// The job on a running headless scene, polled by the scheduler.
class MailJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    director_ = engine::Director::getInstance();
    director_->reset();
    director_->replaceSceneNow(engine::create<engine::Scene>());
  }
  void TearDown() override { director_->reset(); }
  // Frames of 0.1 s (real time too) until `done` or the limit.
  void RunUntil(const std::function<bool()>& done, double seconds = 30) {
    // The limit is measured in real time because the mail worker runs in real time. Each pass
    // gives the engine 0.1 s but sleeps only 20 ms, which lets the worker proceed. Reaching the
    // limit is not reported, so callers must check afterwards that their condition holds.
    auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && Clock::now() < end) {
      director_->mainLoop(0.1f);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  static MailAccount Account(int port, const std::string& password) {
    MailAccount a;
    a.Host = "127.0.0.1";
    a.Port = port;
    a.User = "feedback@quillmere.test";
    a.Password = password;
    return a;
  }
  // The certificate file is needed for any login to succeed, since the accounts talk to the fake
  // server over TLS.
  static MailSettings Settings(std::vector<MailAccount> accounts) {
    MailSettings s;
    s.Recipient = "team@quillmere.test";
    s.Accounts = std::move(accounts);
    s.CaFile = FakeSmtpServer::CertificateFile();
    s.TimeoutSeconds = 5;
    return s;
  }
  engine::Director* director_ = nullptr;
};

// The first account's login is refused, so the job has to move on to the second by itself and
// still report a single success.
TEST_F(MailJobTest, SecondAccountSucceedsAndDotLinesArriveIntact) {
  FakeSmtpServer first({});
  FakeSmtpServer second({});
  CtrlSendMessage job;
  job.Configure(Settings({Account(first.Port(), "wrong"), Account(second.Port(), "secret")}));
  int finished = 0;
  job.SetFinishCallback([&] { ++finished; });
  // Lines that start with a dot are special in SMTP, and the text also mixes LF, CR LF and a lone
  // CR.
  const std::string text = ".\nline one\n..two dots\r\n.\rlast";
  job.SetContents(text);
  // The body still has the line ends as typed, with the additional block appended. They become CR
  // LF only on the way out.
  EXPECT_EQ(job.GetBody(), text + "\r\n\r\n---------------------------------\r\nAdditional \r\n\r\n\r\n");
  ASSERT_TRUE(job.Send());
  EXPECT_FALSE(job.Send()) << "one send at a time";
  RunUntil([&] { return finished > 0; });
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(job.GetResultCode(), CtrlSendMessage::kSent);
  EXPECT_TRUE(job.IsSuccess());
  EXPECT_TRUE(first.Messages().empty());
  auto messages = second.Messages();
  ASSERT_EQ(messages.size(), 1u);
  // "..two dots" must arrive with exactly two dots, and the lone dot must not end the message
  // early. The closing dashes show that the text after it arrived too.
  EXPECT_NE(messages[0].find("\r\n\r\n.\r\nline one\r\n..two dots\r\n.\r\nlast\r\n\r\n---"), std::string::npos)
      << messages[0];
  // Further frames would call the callback again if the job were still being polled.
  for (int i = 0; i < 5; ++i) director_->mainLoop(0.1f);
  EXPECT_EQ(finished, 1) << "the poll stopped";
}

// The job goes through the account list twice before it gives up: two accounts in two passes make
// four logins. Each failed login is one connection, as no sending session follows.
TEST_F(MailJobTest, BothAccountsFailingTwiceIsAFailureAfterFourLogins) {
  FakeSmtpServer first({});
  FakeSmtpServer second({});
  CtrlSendMessage job;
  job.Configure(Settings({Account(first.Port(), "wrong"), Account(second.Port(), "also wrong")}));
  bool finished = false;
  job.SetFinishCallback([&] { finished = true; });
  job.SetContents("hello");
  ASSERT_TRUE(job.Send());
  RunUntil([&] { return finished; });
  // RunUntil also returns at its time limit, so this tells a reported failure from a job that
  // never finished.
  ASSERT_TRUE(finished);
  EXPECT_EQ(job.GetResultCode(), CtrlSendMessage::kFailed);
  EXPECT_FALSE(job.IsSuccess());
  EXPECT_EQ(job.GetErrorString(), "LOGIN_FAILED");
  EXPECT_EQ(first.Connections() + second.Connections(), 4);
}

TEST_F(MailJobTest, NotConfiguredSendsNothing) {
  CtrlSendMessage job;
  job.Configure(MailSettings::FromText(""));
  job.SetContents("hello");
  EXPECT_FALSE(job.IsConfigured());
  EXPECT_FALSE(job.Send());
  // kRunning is also the value before any send has started, so on its own it does not mean that a
  // send is under way.
  EXPECT_EQ(job.GetResultCode(), CtrlSendMessage::kRunning);
}

// The server and the flag are declared outside the block and outlive the job, so the worker still
// has its peer and a late callback would be noticed.
TEST_F(MailJobTest, DestroyingTheJobDuringASendIsSafe) {
  FakeSmtpServer::Options silent;
  silent.silent = true;
  FakeSmtpServer server(silent);
  bool called = false;
  {
    auto job = std::make_unique<CtrlSendMessage>();
    auto settings = Settings({Account(server.Port(), "secret")});
    settings.TimeoutSeconds = 1;
    job->Configure(settings);
    job->SetFinishCallback([&] { called = true; });
    job->SetContents("hello");
    ASSERT_TRUE(job->Send());
    // One frame lets the scheduler poll the job while the worker is still waiting for the silent
    // server; the job is destroyed right after.
    director_->mainLoop(0.1f);
  }
  // The worker ends on its own (two passes of a one-second limit) and
  // writes only its shared state; no poll is left to call back.
  auto end = Clock::now() + std::chrono::milliseconds(3500);
  // Two passes of one second end within these 3.5 s, so frames are still running when the worker
  // finishes, which is when a leftover poll would call back.
  while (Clock::now() < end) {
    director_->mainLoop(0.1f);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_FALSE(called);
}

}  // namespace
