/*
 * Reads mail settings from key=value text and holds the process-wide copy. FromText works in two
 * passes: the first stores plain keys at once and collects account fields by number, as they may
 * come in any order; the second checks each account, fills in port and TLS and keeps the complete
 * ones. Bad input adds a line to Problems and reading goes on. Current, SetCurrent and
 * ReloadCurrent take CurrentMutex before touching the shared slot.
 */
#include "services/MailSettings.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>

#include "engine/FileUtils.h"

namespace {

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

std::optional<int> ToInt(const std::string& s, int low, int high) {
  // Nine digits at most keep v within int, the largest being 999999999; leading zeros count
  // towards the nine.
  if (s.empty() || s.size() > 9) return std::nullopt;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  if (v < low || v > high) return std::nullopt;
  return v;
}

struct RawAccount {
  std::map<std::string, std::string> fields;
};

std::mutex& CurrentMutex() {
  static std::mutex m;
  return m;
}

std::optional<MailSettings>& CurrentSlot() {
  static std::optional<MailSettings> slot;
  return slot;
}

}  // namespace

std::string MailSettings::DefaultPath() {
  // An empty variable counts as unset.
  if (const char* env = std::getenv("QM_MAIL_SETTINGS"); env && *env) return env;
  return engine::FileUtils::getInstance()->getWritablePath() + "mail_settings.txt";
}

bool MailSettings::LoadFile(const std::string& path, MailSettings& out) {
  std::string text;
  if (path.empty() || !engine::FileUtils::getInstance()->readFile(path, text)) {
    // Resets `out` so that no accounts from an earlier load remain.
    out = MailSettings();
    return false;
  }
  out = FromText(text);
  return true;
}

MailSettings MailSettings::FromText(const std::string& text) {
  MailSettings s;
  std::map<int, RawAccount> accounts;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    // Also drops the "\r" of CRLF files, which getline leaves on the line.
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    // The first "=" splits, so a value such as a password may hold more of them.
    size_t eq = line.find('=');
    std::string where = "line " + std::to_string(lineNo);
    if (eq == std::string::npos) {
      s.Problems.push_back(where + ": not key=value");
      continue;
    }
    std::string key = Trim(line.substr(0, eq));
    std::string value = Trim(line.substr(eq + 1));
    if (key == "recipient") s.Recipient = value;
    else if (key == "store_link") s.StoreLink = value;
    else if (key == "ca_file") s.CaFile = value;
    else if (key == "allow_plain_on_loopback") {
      if (value == "true") s.AllowPlainOnLoopback = true;
      else if (value == "false") s.AllowPlainOnLoopback = false;
      else s.Problems.push_back(where + ": allow_plain_on_loopback wants true or false");
    } else if (key == "timeout_seconds") {
      if (auto v = ToInt(value, 1, 600)) s.TimeoutSeconds = *v;
      else s.Problems.push_back(where + ": timeout_seconds wants 1..600");
    } else if (key.rfind("account.", 0) == 0) {
      // 8 is the length of "account.": in "account.12.host" the dot is at 10, giving number 12 and
      // field "host".
      size_t dot = key.find('.', 8);
      auto n = dot == std::string::npos ? std::nullopt : ToInt(key.substr(8, dot - 8), 0, 999999);
      std::string field = dot == std::string::npos ? "" : key.substr(dot + 1);
      if (!n || (field != "host" && field != "port" && field != "user" && field != "password" && field != "tls")) {
        s.Problems.push_back(where + ": unknown key " + key);
        continue;
      }
      // Keyed by the parsed number, so "account.07." and "account.7." fill the same account; a
      // repeated field keeps its last value.
      accounts[*n].fields[field] = value;
    } else {
      s.Problems.push_back(where + ": unknown key " + key);
    }
  }
  for (auto& [n, raw] : accounts) {
    auto& f = raw.fields;
    std::string name = "account." + std::to_string(n);
    MailAccount a;
    // operator[] gives "" for a field that was not set, so missing and empty are treated alike.
    a.Host = f["host"];
    a.User = f["user"];
    a.Password = f["password"];
    if (a.Host.empty() || a.User.empty() || a.Password.empty()) {
      s.Problems.push_back(name + ": host, user and password are all needed; account skipped");
      continue;
    }
    std::optional<int> port;
    if (!f["port"].empty()) {
      port = ToInt(f["port"], 1, 65535);
      if (!port) {
        s.Problems.push_back(name + ": port wants 1..65535; account skipped");
        continue;
      }
    }
    const std::string& tls = f["tls"];
    if (tls == "starttls") a.Tls = MailTls::StartTls;
    else if (tls == "implicit") a.Tls = MailTls::Implicit;
    else if (tls == "none") a.Tls = MailTls::None;
    else if (tls.empty()) a.Tls = port && *port == 465 ? MailTls::Implicit : MailTls::StartTls;
    else {
      s.Problems.push_back(name + ": tls wants starttls, implicit or none; account skipped");
      continue;
    }
    // TLS is settled before the port: port 465 alone means Implicit, tls=implicit alone means port
    // 465, and neither gives StartTls on 587.
    a.Port = port ? *port : (a.Tls == MailTls::Implicit ? 465 : 587);
    s.Accounts.push_back(std::move(a));
  }
  return s;
}

MailSettings MailSettings::Current() {
  std::lock_guard<std::mutex> lock(CurrentMutex());
  auto& slot = CurrentSlot();
  if (!slot) {
    MailSettings s;
    LoadFile(DefaultPath(), s);
    // A failed load is stored too, as empty settings, so the file is not tried again until
    // ReloadCurrent.
    slot = std::move(s);
  }
  // The copy is made under the lock, so a later SetCurrent does not change what the caller holds.
  return *slot;
}

void MailSettings::SetCurrent(const MailSettings& settings) {
  std::lock_guard<std::mutex> lock(CurrentMutex());
  CurrentSlot() = settings;
}

void MailSettings::ReloadCurrent() {
  std::lock_guard<std::mutex> lock(CurrentMutex());
  CurrentSlot().reset();
}
