/*
 * Runs a scripted mail server on its own thread, so a test can point a client at Port() and then
 * read what arrived. The constructor opens the listening socket and starts the thread; Run accepts
 * one connection at a time, hands it to Serve and files the finished session. The thread and the
 * test share the session list under a mutex, and two atomics for stopping and counting. Waits poll
 * in steps of 20 ms so that the destructor's stop request is noticed.
 */
#pragma once
// A small SMTP server on 127.0.0.1 for the mail client's tests: a greeting,
// EHLO (multi-line), STARTTLS or implicit TLS with a throwaway certificate
// made at start, AUTH LOGIN, MAIL, RCPT, DATA (dots unstuffed), QUIT. It can
// stay silent, split its replies and refuse logins, and records what each
// session saw.
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <unistd.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "services/Base64.h"

class FakeSmtpServer {
 public:
  struct Options {
    bool starttls = true;     // offers STARTTLS
    bool implicitTls = false;  // TLS from the first byte
    bool silent = false;       // accepts and never answers
    bool splitReplies = false;  // every reply in pieces, with pauses
    std::string greeting = "220 fake.test ESMTP ready";
    std::map<std::string, std::string> users{{"feedback", "secret"}};
  };
  // Filled by the server thread while it serves, and handed to the test only after the connection
  // has ended, even if it ended early.
  struct Session {
    std::vector<std::string> commands;  // the verbs, in order ("EHLO", "AUTH LOGIN", ...)
    bool tls = false;
    std::string authUser, authPassword;
    bool credentialsInClear = false;
    std::vector<std::string> messages;  // DATA as received, dots unstuffed
  };

  // The certificate for 127.0.0.1 / localhost, written once per process.
  static const std::string& CertificateFile() { return Cert().certPath; }

  explicit FakeSmtpServer(Options options) : options_(std::move(options)) {
    // A client that hangs up mid-reply must not end the test program.
    std::signal(SIGPIPE, SIG_IGN);
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, so parallel runs don't collide; getsockname reads
    // the chosen one back for Port().
    a.sin_port = 0;
    ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listen_, 8);
    socklen_t len = sizeof a;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    ctx_ = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(ctx_, Cert().cert);
    SSL_CTX_use_PrivateKey(ctx_, Cert().key);
    // Started last, because Run uses the socket and the TLS context at once.
    thread_ = std::thread([this] { Run(); });
  }
  ~FakeSmtpServer() {
    // The order matters: stop, wait for the thread, then release the socket and the context it was
    // using.
    stop_ = true;
    thread_.join();
    ::close(listen_);
    SSL_CTX_free(ctx_);
  }
  FakeSmtpServer(const FakeSmtpServer&) = delete;
  FakeSmtpServer& operator=(const FakeSmtpServer&) = delete;

  int Port() const { return port_; }
  // The sessions, once every accepted one has ended (the client may hang up
  // before the server has finished its last reply).
  std::vector<Session> Sessions() const {
    // Waits up to 300 * 10 ms = 3 s, then returns whatever has been filed.
    for (int i = 0; i < 300; ++i) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        // The connection count rises at accept and the list grows after serving, so equal numbers
        // mean no session is still open. The lock is dropped before the sleep so Run can file its
        // session.
        if (static_cast<int>(sessions_.size()) >= connections_) return sessions_;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::lock_guard<std::mutex> lock(mutex_);
    return sessions_;
  }
  int Connections() const { return connections_; }
  std::vector<std::string> Messages() const {
    std::vector<std::string> all;
    for (const auto& s : Sessions()) all.insert(all.end(), s.messages.begin(), s.messages.end());
    return all;
  }

 private:
  struct CertData {
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    std::string certPath;
  };
  static const CertData& Cert() {
    // Never destroyed: the exit handler below still needs the path.
    static CertData* d = [] {
      auto* p = new CertData();
      CertData& c = *p;
      c.key = EVP_EC_gen("P-256");
      c.cert = X509_new();
      // The value 2 means X.509 version 3, which the extensions below need.
      X509_set_version(c.cert, 2);
      ASN1_INTEGER_set(X509_get_serialNumber(c.cert), static_cast<long>(::getpid()));
      // Valid from an hour ago, which tolerates small clock differences, until a day from now.
      X509_gmtime_adj(X509_getm_notBefore(c.cert), -3600);
      X509_gmtime_adj(X509_getm_notAfter(c.cert), 3600L * 24);
      X509_set_pubkey(c.cert, c.key);
      X509_NAME* name = X509_get_subject_name(c.cert);
      X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
      X509_set_issuer_name(c.cert, name);
      X509V3_CTX v3;
      X509V3_set_ctx_nodb(&v3);
      X509V3_set_ctx(&v3, c.cert, c.cert, nullptr, nullptr, 0);
      for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"},
                                std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &v3, nid, value);
        X509_add_ext(c.cert, ext, -1);
        X509_EXTENSION_free(ext);
      }
      // Signing comes after every field and extension is set, because the signature covers them
      // all.
      X509_sign(c.cert, c.key, EVP_sha256());
      c.certPath = (std::filesystem::temp_directory_path() / ("qm_smtp_cert_" + std::to_string(::getpid()) + ".pem")).string();
      FILE* f = std::fopen(c.certPath.c_str(), "w");
      PEM_write_X509(f, c.cert);
      std::fclose(f);
      std::atexit([] { std::filesystem::remove(Cert().certPath); });
      return p;
    }();
    return *d;
  }

  struct Conn {
    int fd = -1;
    SSL* ssl = nullptr;
    // Bytes received beyond the current line, kept for the next ReadLine.
    std::string buffer;
  };

  bool WaitReadable(Conn& c) {
    // Bytes that OpenSSL has already decrypted no longer make the socket readable, so poll alone
    // would wait for data that is already here.
    if (c.ssl && SSL_pending(c.ssl) > 0) return true;
    while (!stop_) {
      pollfd p{c.fd, POLLIN, 0};
      int r = ::poll(&p, 1, 20);
      if (r > 0) return true;
      if (r < 0) return false;
    }
    return false;
  }
  // Returns one line without its CRLF, reading more only when the buffer holds no complete line.
  // False means the client hung up, an error occurred or the server is stopping.
  bool ReadLine(Conn& c, std::string& line) {
    for (;;) {
      size_t nl = c.buffer.find("\r\n");
      if (nl != std::string::npos) {
        line = c.buffer.substr(0, nl);
        c.buffer.erase(0, nl + 2);
        return true;
      }
      if (!WaitReadable(c)) return false;
      char tmp[4096];
      int n = c.ssl ? SSL_read(c.ssl, tmp, sizeof tmp) : static_cast<int>(::recv(c.fd, tmp, sizeof tmp, 0));
      if (n <= 0) return false;
      c.buffer.append(tmp, static_cast<size_t>(n));
    }
  }
  void RawWrite(Conn& c, const std::string& s) {
    // SSL_write has no flag like MSG_NOSIGNAL, so this branch relies on SIGPIPE being ignored in
    // the constructor.
    if (c.ssl) SSL_write(c.ssl, s.data(), static_cast<int>(s.size()));
    else ::send(c.fd, s.data(), s.size(), MSG_NOSIGNAL);
  }
  // With split replies, "250 ok" plus CRLF (8 bytes) goes out as "25", "0 ok" and the CRLF, so a
  // client must gather a whole line before it reads the code.
  void Reply(Conn& c, const std::string& s) {
    if (!options_.splitReplies || s.size() < 4) return RawWrite(c, s);
    // In the middle of the code and again in the middle of the text.
    RawWrite(c, s.substr(0, 2));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    RawWrite(c, s.substr(2, s.size() / 2));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    RawWrite(c, s.substr(2 + s.size() / 2));
  }
  bool StartTls(Conn& c) {
    c.ssl = SSL_new(ctx_);
    SSL_set_fd(c.ssl, c.fd);
    // After a failed handshake c.ssl stays set; Run frees it.
    return SSL_accept(c.ssl) == 1;
  }

  void Run() {
    while (!stop_) {
      pollfd p{listen_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      int fd = ::accept(listen_, nullptr, nullptr);
      if (fd < 0) continue;
      // Raised before serving, so Sessions() knows there is one to wait for.
      ++connections_;
      Conn c;
      c.fd = fd;
      Session s;
      Serve(c, s);
      if (c.ssl) {
        SSL_shutdown(c.ssl);
        SSL_free(c.ssl);
      }
      ::close(fd);
      std::lock_guard<std::mutex> lock(mutex_);
      sessions_.push_back(std::move(s));
    }
  }

  void Serve(Conn& c, Session& s) {
    // The handshake comes before the greeting and before the silent case, so a silent server with
    // implicit TLS still completes it.
    if (options_.implicitTls) {
      if (!StartTls(c)) return;
      s.tls = true;
    }
    if (options_.silent) {
      std::string ignored;
      // Reads and drops input so the connection stays open without an answer until the client
      // gives up or the server stops.
      while (ReadLine(c, ignored)) {
      }
      return;
    }
    Reply(c, options_.greeting + "\r\n");
    Base64 b64;
    std::string line;
    while (ReadLine(c, line)) {
      std::string verb = line.substr(0, line.find(' '));
      for (auto& ch : verb) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      // AUTH is recorded with its mechanism, and MAIL and RCPT up to the colon, so the command
      // list shows "MAIL FROM" without the address.
      if (verb == "AUTH") verb = line;
      if (verb == "MAIL" || verb == "RCPT") verb = line.substr(0, line.find(':'));
      s.commands.push_back(verb);
      if (verb == "EHLO" || verb == "HELO") {
        // A hyphen after the code means more lines follow; the last line has a space. STARTTLS is
        // offered only until the connection is encrypted.
        std::string r = "250-fake.test greets you\r\n250-8BITMIME\r\n";
        if (options_.starttls && !s.tls) r += "250-STARTTLS\r\n";
        r += "250-AUTH LOGIN\r\n250 SIZE 1000000\r\n";
        Reply(c, r);
      } else if (verb == "STARTTLS" && options_.starttls && !s.tls) {
        Reply(c, "220 go ahead\r\n");
        if (!StartTls(c)) return;
        s.tls = true;
        // Drops anything the client sent in clear before the handshake, so it is not taken for a
        // command that came over TLS.
        c.buffer.clear();
      } else if (line == "AUTH LOGIN") {
        std::string u, pw;
        Reply(c, "334 VXNlcm5hbWU6\r\n");
        // Both answers arrive in Base64. One that does not decode ends the session without a
        // reply.
        if (!ReadLine(c, line) || !b64.Decode(line, u)) return;
        Reply(c, "334 UGFzc3dvcmQ6\r\n");
        if (!ReadLine(c, line) || !b64.Decode(line, pw)) return;
        // Stored before the check, so a refused login is recorded too.
        s.authUser = u;
        s.authPassword = pw;
        s.credentialsInClear = !s.tls;
        auto it = options_.users.find(u);
        Reply(c, it != options_.users.end() && it->second == pw ? "235 welcome\r\n" : "535 no such login\r\n");
      } else if (verb == "MAIL FROM" || verb == "RCPT TO" || verb == "RSET" || verb == "NOOP") {
        Reply(c, "250 ok\r\n");
      } else if (verb == "DATA") {
        Reply(c, "354 end with a dot\r\n");
        std::string message;
        while (ReadLine(c, line) && line != ".") {
          // Undoes the sender's dot stuffing: "..x" becomes ".x". A line holding a single dot has
          // already ended the loop.
          if (!line.empty() && line[0] == '.') line.erase(0, 1);
          message += line + "\r\n";
        }
        s.messages.push_back(message);
        Reply(c, "250 queued\r\n");
      } else if (verb == "QUIT") {
        Reply(c, "221 bye\r\n");
        return;
      } else {
        // STARTTLS also lands here when it is not offered or TLS is already on.
        Reply(c, "502 not here\r\n");
      }
    }
  }

  Options options_;
  int listen_ = -1;
  int port_ = 0;
  SSL_CTX* ctx_ = nullptr;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::thread thread_;
  // Guards sessions_ only, and is mutable so the const readers can lock it.
  mutable std::mutex mutex_;
  std::vector<Session> sessions_;
};
