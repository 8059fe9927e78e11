/*
 * Sends plain-text mail over SMTP through libcurl. Login opens a connect-only session that proves
 * server, TLS and credentials; SendMail closes it and runs a second, full transfer that logs in
 * again, so after a good Login the credentials stay in Impl until Close, the next Login or
 * destruction. NewHandle gives both sessions the same URL, TLS and time limits. While curl works,
 * OnDebug moves `phase` along, and ErrorFor turns curl's code and that phase into an error text. A
 * caller sets options and address, then calls Login, SendMail and Close in that order.
 */
#include "services/Smtp.h"

#include <arpa/inet.h>
#include <poll.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>

#include "common/GameClock.h"
#include "engine/Log.h"
#include "services/Base64.h"

namespace {

const char* kDnsFailed = "DNS_FAILED";
const char* kConnectFailed = "Connect Failed";
const char* kLoginFailed = "LOGIN_FAILED";
const char* kRequestFailed = "REQUEST_FAILED";
const char* kSendFailed = "SEND_FAILED";

// curl's global setup has to come before its other calls; call_once also covers two workers
// starting together.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// How far a dialogue got, from the commands curl sent and the replies it
// read; it decides which error text a failure gets.
enum class Phase { Start, Greeted, Ehlo, StartTls, Auth, Authenticated, Mail, Rcpt, Data, Body, Quit };

// `word` must be in upper case, as only `data` is converted.
bool StartsWith(const char* data, size_t size, const char* word) {
  size_t n = std::strlen(word);
  if (size < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::toupper(static_cast<unsigned char>(data[i])) != word[i]) return false;
  return true;
}

// Only the first word of each line is looked at; nothing is kept or logged,
// since AUTH lines carry the credentials.
int OnDebug(CURL*, curl_infotype type, char* data, size_t size, void* user) {
  Phase& phase = *static_cast<Phase*>(user);
  if (type == CURLINFO_HEADER_IN) {
    // The first reply is the server's greeting. Later replies matter only in Auth, where 235 means
    // the credentials were accepted.
    if (phase == Phase::Start) phase = Phase::Greeted;
    else if (phase == Phase::Auth && StartsWith(data, size, "235")) phase = Phase::Authenticated;
  } else if (type == CURLINFO_HEADER_OUT) {
    if (StartsWith(data, size, "EHLO") || StartsWith(data, size, "HELO")) phase = Phase::Ehlo;
    else if (StartsWith(data, size, "STARTTLS")) phase = Phase::StartTls;
    else if (StartsWith(data, size, "AUTH")) phase = Phase::Auth;
    else if (StartsWith(data, size, "MAIL")) phase = Phase::Mail;
    else if (StartsWith(data, size, "RCPT")) phase = Phase::Rcpt;
    else if (StartsWith(data, size, "DATA")) phase = Phase::Data;
    else if (StartsWith(data, size, "QUIT")) phase = Phase::Quit;
  } else if (type == CURLINFO_DATA_OUT) {
    if (phase == Phase::Data) phase = Phase::Body;
  }
  return 0;
}

const char* ErrorFor(CURLcode rc, Phase phase) {
  // Codes that name the cause come first; others, such as a timeout, are judged by phase: in Rcpt
  // it becomes REQUEST_FAILED, in Body SEND_FAILED.
  if (rc == CURLE_COULDNT_RESOLVE_HOST) return kDnsFailed;
  if (rc == CURLE_LOGIN_DENIED || rc == CURLE_AUTH_ERROR) return kLoginFailed;
  switch (phase) {
    case Phase::Start:
    case Phase::Greeted:
    case Phase::Ehlo:
    case Phase::StartTls:
      return kConnectFailed;
    case Phase::Auth:
      return kLoginFailed;
    case Phase::Authenticated:
    case Phase::Mail:
    case Phase::Rcpt:
    case Phase::Data:
      return kRequestFailed;
    case Phase::Body:
    case Phase::Quit:
      return kSendFailed;
  }
  return kConnectFailed;
}

// Host names and IP literals only, so a setting cannot change the URL.
bool IsPlainHostName(const std::string& host) {
  if (host.empty() || host.size() > 253) return false;
  for (char c : host)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':')) return false;
  return true;
}

// Line breaks would start a new command or header line, and angle brackets would end the "<...>"
// the address is placed in.
bool IsPlainAddress(const std::string& address) {
  for (char c : address)
    if (c == '\r' || c == '\n' || c == '<' || c == '>' || c == '\0') return false;
  return !address.empty();
}

void Wipe(std::string& s) {
  // volatile keeps the compiler from dropping writes to a string that is cleared right after.
  volatile char* p = s.data();
  for (size_t i = 0; i < s.size(); ++i) p[i] = 0;
  s.clear();
}

struct Upload {
  const std::string* text;
  size_t offset = 0;
};

size_t OnRead(char* buffer, size_t size, size_t count, void* user) {
  auto* up = static_cast<Upload*>(user);
  // At the end of the text n is 0, which tells curl that the upload is complete.
  size_t n = std::min(size * count, up->text->size() - up->offset);
  std::memcpy(buffer, up->text->data() + up->offset, n);
  up->offset += n;
  return n;
}

const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

// Holds what has to last from Login to SendMail. `session` is set only while the connect-only
// session is open, and `socket` is -1 without one or when curl reports none. curl keeps pointers
// to `phase` and `resolve`, so both must outlive the handle using them.
struct Smtp::Impl {
  std::string host;
  int port = 0;
  Options options;
  CURL* session = nullptr;
  int64_t socket = -1;
  std::string sender;
  std::string login;
  std::string password;
  bool loggedIn = false;
  std::string error;
  Base64 base64;
  Phase phase = Phase::Start;
  curl_slist* resolve = nullptr;

  ~Impl() {
    CloseSession();
    Forget();
  }

  void Forget() {
    Wipe(login);
    Wipe(password);
    loggedIn = false;
  }

  void CloseSession() {
    if (session) {
      // curl leaves a connect-only session to us: say QUIT, wait briefly
      // for the reply, then close.
      size_t sent = 0;
      if (curl_easy_send(session, "QUIT\r\n", 6, &sent) == CURLE_OK && socket >= 0) {
        char reply[256];
        // 50 polls of 20 ms bound the wait at about one second; any result but CURLE_AGAIN, reply
        // or error, ends it.
        for (int i = 0; i < 50; ++i) {
          size_t got = 0;
          CURLcode rc = curl_easy_recv(session, reply, sizeof reply, &got);
          if (rc != CURLE_AGAIN) break;
          pollfd p{static_cast<int>(socket), POLLIN, 0};
          ::poll(&p, 1, 20);
        }
      }
      curl_easy_cleanup(session);
    }
    session = nullptr;
    socket = -1;
    // Freed only after curl_easy_cleanup, since curl does not copy the list.
    if (resolve) curl_slist_free_all(resolve);
    resolve = nullptr;
  }

  // Refuses what would put the credentials on the wire in the clear.
  bool TransportAllowed() {
    if (options.Tls != MailTls::None) return true;
    if (options.AllowPlainOnLoopback && IsLoopbackHost(host)) return true;
    engine::logError("mail", "plain SMTP to " + host +
                                 " refused: only a loopback server with allow_plain_on_loopback=true may go without TLS");
    return false;
  }

  // Builds a handle the caller must clean up. An earlier handle must already be gone, because
  // `resolve` and `phase` are reused here.
  CURL* NewHandle() {
    GlobalInit();
    CURL* h = curl_easy_init();
    if (!h) return nullptr;
    bool implicitTls = options.Tls == MailTls::Implicit;
    // The URL path is the name curl gives in EHLO: the part of the sender after the last "@".
    std::string domain = sender.substr(sender.rfind('@') + 1);
    if (!IsPlainHostName(domain)) domain = "localhost";
    // IPv6 literals need brackets, or their colons would run into the port.
    std::string hostPart = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    std::string url = std::string(implicitTls ? "smtps://" : "smtp://") + hostPart + ":" + std::to_string(port) + "/" + domain;
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // CURLUSESSL_ALL fails the transfer when the server offers no STARTTLS, instead of going on in
    // the clear.
    curl_easy_setopt(h, CURLOPT_USE_SSL, options.Tls == MailTls::None ? static_cast<long>(CURLUSESSL_NONE)
                                                                        : static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.CaFile.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, options.CaFile.c_str());
    // At least 1, because a total limit of 0 means none to curl. With 20 seconds, connecting and
    // each reply get 20 and the whole transfer 120.
    long t = std::max(1, options.TimeoutSeconds);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, t);
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, t);
    curl_easy_setopt(h, CURLOPT_TIMEOUT, t * 6);
    // A dead peer mid-reply: no bytes for a whole step fails the transfer.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, t);
    curl_easy_setopt(h, CURLOPT_USERNAME, login.c_str());
    curl_easy_setopt(h, CURLOPT_PASSWORD, password.c_str());
    // The debug hook only tracks the phase; curl writes nothing itself.
    phase = Phase::Start;
    curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, OnDebug);
    curl_easy_setopt(h, CURLOPT_DEBUGDATA, &phase);
    // curl calls the debug function only in verbose mode; without it the phase would stay at Start
    // and most failures would read as connect failures.
    curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);
    if (resolve) curl_slist_free_all(resolve);
    resolve = nullptr;
    if (host == "localhost") {
      // A plain session must not be talked into leaving the machine.
      std::string pin = "localhost:" + std::to_string(port) + ":127.0.0.1";
      resolve = curl_slist_append(nullptr, pin.c_str());
      curl_easy_setopt(h, CURLOPT_RESOLVE, resolve);
    }
    return h;
  }

  void Fail(const char* text, CURLcode rc) {
    error = text;
    // The curl text names hosts and codes, never credentials.
    engine::logInfo("mail", std::string(text) + " (" + curl_easy_strerror(rc) + ")");
  }
};

Smtp::Smtp() : impl_(std::make_unique<Impl>()) {}
Smtp::~Smtp() = default;

void Smtp::SetOptions(const Options& options) { impl_->options = options; }

void Smtp::SetServerAddress(const std::string& host, int port) {
  impl_->host = host;
  impl_->port = port;
}

bool Smtp::Login(const std::string& user, const std::string& password) {
  Impl& d = *impl_;
  d.CloseSession();
  d.Forget();
  d.sender = user;
  d.error.clear();
  if (!IsPlainHostName(d.host) || d.port <= 0 || d.port > 65535) {
    d.error = kConnectFailed;
    engine::logInfo("mail", "the server address is not a host name and port");
    return false;
  }
  if (!d.TransportAllowed()) {
    d.error = kConnectFailed;
    return false;
  }
  // The last "@" counts: "a@b@c" has at = 3 and logs in as "a@b".
  size_t at = user.rfind('@');
  if (at == std::string::npos || at == 0 || !IsPlainAddress(user) || password.empty()) {
    d.error = kLoginFailed;
    return false;
  }
  d.login = user.substr(0, at);
  d.password = password;
  CURL* h = d.NewHandle();
  if (!h) {
    d.error = kConnectFailed;
    d.Forget();
    return false;
  }
  // Greeting, EHLO, STARTTLS and AUTH only; the session then stays open.
  curl_easy_setopt(h, CURLOPT_CONNECT_ONLY, 1L);
  CURLcode rc = curl_easy_perform(h);
  if (rc != CURLE_OK) {
    // Authenticated alone would map to REQUEST_FAILED, but no mail has been requested yet, so it
    // is reported as a login failure.
    d.Fail(ErrorFor(rc, d.phase == Phase::Authenticated ? Phase::Auth : d.phase), rc);
    curl_easy_cleanup(h);
    d.Forget();
    return false;
  }
  d.session = h;
  curl_socket_t s = CURL_SOCKET_BAD;
  // Without a socket CloseSession still sends QUIT but does not wait for the reply.
  if (curl_easy_getinfo(h, CURLINFO_ACTIVESOCKET, &s) == CURLE_OK && s != CURL_SOCKET_BAD) d.socket = s;
  d.loggedIn = true;
  return true;
}

bool Smtp::SendMail(const std::string& recipient, const std::string& subject, const std::string& body) {
  Impl& d = *impl_;
  d.error.clear();
  if (!d.loggedIn || !IsPlainAddress(recipient)) {
    d.error = kRequestFailed;
    return false;
  }
  // A connect-only session offers just raw send and receive, so it ends here and the transfer
  // below logs in again with the kept credentials.
  d.CloseSession();
  CURL* h = d.NewHandle();
  if (!h) {
    d.error = kConnectFailed;
    return false;
  }
  std::string message = ComposeMessage(d.sender, recipient, subject, body, GameClock::Now());
  Upload upload{&message};
  std::string from = "<" + d.sender + ">";
  std::string to = "<" + recipient + ">";
  curl_slist* rcpt = curl_slist_append(nullptr, to.c_str());
  curl_easy_setopt(h, CURLOPT_MAIL_FROM, from.c_str());
  curl_easy_setopt(h, CURLOPT_MAIL_RCPT, rcpt);
  // curl escapes leading dots and adds the end mark itself, so OnRead passes the text unchanged.
  curl_easy_setopt(h, CURLOPT_READFUNCTION, OnRead);
  curl_easy_setopt(h, CURLOPT_READDATA, &upload);
  curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
  CURLcode rc = curl_easy_perform(h);
  bool ok = rc == CURLE_OK;
  // Done before the cleanup, whose QUIT may move the phase on.
  if (!ok) d.Fail(ErrorFor(rc, d.phase), rc);
  curl_easy_cleanup(h);  // QUIT after a good transfer
  curl_slist_free_all(rcpt);
  return ok;
}

void Smtp::Quit() { impl_->CloseSession(); }

void Smtp::Close() {
  impl_->CloseSession();
  impl_->Forget();
}

const std::string& Smtp::GetErrorString() const { return impl_->error; }
int64_t Smtp::GetSocket() const { return impl_->socket; }

bool Smtp::IsLoopbackHost(const std::string& host) {
  if (host == "localhost") return true;
  in_addr v4{};
  // Any address with first byte 127 counts: shifting 0x7F000001 right by 24 leaves 127.
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
  return false;
}

// CRLF, a lone CR and a lone LF each give one CRLF, so "a\r\nb\nc" becomes "a\r\nb\r\nc".
std::string Smtp::NormaliseLineEnds(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r') {
      out += "\r\n";
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      out += "\r\n";
    } else {
      out += c;
    }
  }
  return out;
}

std::string Smtp::DateHeaderValue(int64_t epochSeconds) {
  std::tm local = GameClock::LocalTime(epochSeconds);
  // timegm reads the local fields as UTC, so its result minus the epoch is the zone's offset: at
  // epoch 0 in a zone 5:30 ahead it is 19800, minutes is 330 and the text ends in +0530. It gets a
  // copy because it may change its argument.
  std::tm copy = local;
  int64_t offset = static_cast<int64_t>(timegm(&copy)) - epochSeconds;
  char sign = offset < 0 ? '-' : '+';
  int64_t minutes = (offset < 0 ? -offset : offset) / 60;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%s, %02d %s %04d %02d:%02d:%02d %c%02d%02d", kDays[(local.tm_wday % 7 + 7) % 7],
                local.tm_mday, kMonths[(local.tm_mon % 12 + 12) % 12], local.tm_year + 1900, local.tm_hour, local.tm_min,
                local.tm_sec, sign, static_cast<int>(minutes / 60), static_cast<int>(minutes % 60));
  return buffer;
}

std::string Smtp::EncodeSubject(const std::string& subject) {
  bool plain = true;
  // A line break fails this test too, so such a subject is encoded and not copied into the header.
  for (unsigned char c : subject)
    if (c < 0x20 || c > 0x7e) plain = false;
  if (plain && subject.size() <= 70) return subject;
  // Encoded words of at most 45 bytes (60 characters), cut between UTF-8
  // characters, folded onto continuation lines.
  Base64 b64;
  std::string out;
  size_t i = 0;
  while (i < subject.size()) {
    // 45 bytes give 60 characters, 72 with the marks around them, within the 75 allowed for an
    // encoded word. In "a" followed by twenty three-byte characters, byte 45 is inside a
    // character, so the cut moves back to 43.
    size_t end = std::min(subject.size(), i + 45);
    while (end < subject.size() && end > i && (static_cast<unsigned char>(subject[end]) & 0xC0) == 0x80) --end;
    // Only for text that is not valid UTF-8: a long run of continuation bytes brings end back to
    // i, and without this the loop would never advance.
    if (end == i) end = std::min(subject.size(), i + 45);
    std::string piece = subject.substr(i, end - i);
    // Line breaks in a subject would start new headers.
    for (char& c : piece)
      if (c == '\r' || c == '\n') c = ' ';
    if (!out.empty()) out += "\r\n ";
    out += "=?UTF-8?B?" + b64.Encode(piece) + "?=";
    i = end;
  }
  return out;
}

// Does not check the addresses itself; Login and SendMail have passed them through IsPlainAddress
// before.
std::string Smtp::ComposeMessage(const std::string& from, const std::string& to, const std::string& subject,
                                 const std::string& body, int64_t epochSeconds) {
  std::string m;
  m += "Date: " + DateHeaderValue(epochSeconds) + "\r\n";
  m += "From: <" + from + ">\r\n";
  m += "To: <" + to + ">\r\n";
  m += "Subject: " + EncodeSubject(subject) + "\r\n";
  m += "MIME-Version: 1.0\r\n";
  m += "Content-Type: text/plain; charset=UTF-8\r\n";
  m += "Content-Transfer-Encoding: 8bit\r\n";
  m += "\r\n";
  std::string text = NormaliseLineEnds(body);
  m += text;
  // The size test comes first, since size() - 2 would wrap around for a shorter text. An empty
  // body becomes a single CRLF.
  if (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0) m += "\r\n";
  return m;
}
