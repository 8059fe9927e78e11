// `quillmere-tool mail send` against a plain fake server on 127.0.0.1: it
// delivers only when the settings allow plain text on loopback.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "game/services/FakeSmtpServer.h"

#ifdef QM_TOOL_BIN
namespace {

// status is the raw value from pclose, not an exit code: 0 still means a clean exit, but exit code
// 1 reads as 256 on Linux. It stays -1 if the command could not be started.
struct ToolRun {
  int status = -1;
  std::string out;
};

// The arguments pass through the shell, so callers must quote them. Error output is merged into
// out, so failure messages can be checked too.
ToolRun RunTool(const std::string& arguments) {
  ToolRun r;
  std::string command = std::string(QM_TOOL_BIN) + " " + arguments + " 2>&1";
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return r;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, p)) r.out += buffer;
  r.status = ::pclose(p);
  return r;
}

// The process id keeps parallel test runs apart, but a second call in one process overwrites the
// first file.
std::string WriteSettings(int port, bool allowPlain) {
  auto path = std::filesystem::temp_directory_path() / ("qm_mail_tool_" + std::to_string(::getpid()) + ".txt");
  std::ofstream f(path);
  f << "recipient=team@quillmere.test\n"
    << "account.1.host=127.0.0.1\n"
    << "account.1.port=" << port << "\n"
    << "account.1.user=feedback@quillmere.test\n"
    << "account.1.password=secret\n"
    << "account.1.tls=none\n"
    << "allow_plain_on_loopback=" << (allowPlain ? "true" : "false") << "\n"
    << "timeout_seconds=5\n";
  return path.string();
}

TEST(MailToolTest, DeliversPlainToLoopbackOnlyWhenAllowed) {
  FakeSmtpServer::Options plain;
  plain.starttls = false;
  {
    FakeSmtpServer server(plain);
    std::string settings = WriteSettings(server.Port(), true);
    // Single quotes carry the real newlines and the double quotes through the shell unchanged.
    ToolRun r = RunTool("mail send --settings " + settings + " --text '.\nHello, \"team\"\n..and dots'");
    std::filesystem::remove(settings);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("mail: sent"), std::string::npos) << r.out;
    auto messages = server.Messages();
    ASSERT_EQ(messages.size(), 1u);
    // A line holding a lone dot ends an SMTP message, so the text must arrive with its leading
    // dots intact and each \n turned into \r\n.
    EXPECT_NE(messages[0].find("\r\n\r\n.\r\nHello, \"team\"\r\n..and dots\r\n"), std::string::npos) << messages[0];
  }
  {
    FakeSmtpServer server(plain);
    std::string settings = WriteSettings(server.Port(), false);
    ToolRun r = RunTool("mail send --settings " + settings + " --text hello");
    std::filesystem::remove(settings);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.out.find("mail: failed: Connect Failed"), std::string::npos) << r.out;
    EXPECT_EQ(server.Connections(), 0) << "refused before any credentials went out";
    EXPECT_EQ(r.out.find("secret"), std::string::npos);
  }
  // Without --settings the command must fail.
  ToolRun usage = RunTool("mail send --text hello");
  EXPECT_NE(usage.status, 0);
}

}  // namespace
#endif
