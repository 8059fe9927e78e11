// quillmere-tool mail send --settings FILE --text TEXT: sends one feedback
// message the way the feedback window does (the same mail job, polled on a
// headless scene) and prints the result, to check a mail setup.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "ToolCommand.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "services/CtrlSendMessage.h"
#include "services/MailSettings.h"

namespace {

// Runs a mail job to its end without a window: it loads the settings, puts an empty scene into the
// Director, starts the job and turns the main loop by hand until the finish callback sets a flag.
// The result goes to standard output, and a send that fails returns 1 with the job's error text.
int runMail(const std::vector<std::string>& args) {
  const char* usage = "mail: usage: mail send --settings FILE --text TEXT";
  if (args.empty() || args[0] != "send") return ToolFail(usage);
  std::string file, text;
  // Tells an empty text from a missing one: --text "" is accepted, leaving the option out is not.
  bool haveText = false;
  for (size_t i = 1; i < args.size(); ++i) {
    // An option given last, with no value after it, fails this test and ends in the usage message.
    if (args[i] == "--settings" && i + 1 < args.size()) file = args[++i];
    else if (args[i] == "--text" && i + 1 < args.size()) {
      text = args[++i];
      haveText = true;
    } else return ToolFail(usage);
  }
  if (file.empty() || !haveText) return ToolFail(usage);
  std::error_code ec;
  std::string path = std::filesystem::absolute(file, ec).string();
  MailSettings settings;
  if (!MailSettings::LoadFile(path, settings)) return ToolFail("mail: cannot read " + file);
  // Problems in the settings are only listed, on standard error; IsMailReady alone decides whether
  // to go on.
  for (const auto& p : settings.Problems) std::fprintf(stderr, "mail: %s: %s\n", file.c_str(), p.c_str());
  if (!settings.IsMailReady()) return ToolFail("mail: not set up in " + file + " (a recipient and one complete account)");

  auto* director = engine::Director::getInstance();
  director->replaceSceneNow(engine::create<engine::Scene>());
  CtrlSendMessage job;
  job.Configure(settings);
  bool finished = false;
  // Set before Send, so that a job finishing early is noticed too. The callback refers to the
  // local flag, which outlives the loop below.
  job.SetFinishCallback([&] { finished = true; });
  job.SetContents(text);
  if (!job.Send()) return ToolFail("mail: the send did not start");
  while (!finished) {
    // Each turn advances the engine by 0.1 s and then sleeps 100 ms, so engine time keeps roughly
    // to real time. Only the callback ends the loop.
    director->mainLoop(0.1f);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (job.IsSuccess()) {
    std::printf("mail: sent\n");
    return 0;
  }
  std::printf("mail: failed: %s\n", job.GetErrorString().c_str());
  return 1;
}

}  // namespace

QM_TOOL_COMMAND("mail",
                "mail send --settings FILE --text TEXT: sends one feedback message through the mail settings in FILE",
                runMail);
