#pragma once
// A small SMTP client for the feedback mail, over libcurl: STARTTLS or
// implicit TLS with the server's certificate verified, AUTH with the
// account, multi-line and split replies read whole, dot-stuffing, and a
// time limit on every step. Credentials never go out in the clear: a plain
// connection is made only when allowed, and only to a loopback server.
//
// Errors leave one of the texts "DNS_FAILED", "Connect Failed",
// "LOGIN_FAILED", "REQUEST_FAILED" or "SEND_FAILED" in GetErrorString. The
// password and the login are never logged.
#include <cstdint>
#include <memory>
#include <string>

#include "services/MailSettings.h"

class Smtp {
 public:
  struct Options {
    MailTls Tls = MailTls::StartTls;
    bool AllowPlainOnLoopback = false;
    // PEM file of trusted certificates; "" = the system's.
    std::string CaFile;
    int TimeoutSeconds = 20;
  };

  Smtp();
  ~Smtp();
  Smtp(const Smtp&) = delete;
  Smtp& operator=(const Smtp&) = delete;

  void SetOptions(const Options& options);
  void SetServerAddress(const std::string& host, int port);
  // Opens a session and authenticates. `user` is the sender address; its
  // part before the last "@" is the login name (no "@": the login fails).
  bool Login(const std::string& user, const std::string& password);
  // Sends one message from the logged-in sender, in a session of its own
  // (curl runs a whole dialogue per transfer).
  bool SendMail(const std::string& recipient, const std::string& subject, const std::string& body);
  // Ends an open session with QUIT.
  void Quit();
  // Closes any open session and forgets the credentials.
  void Close();
  const std::string& GetErrorString() const;
  // The open session's socket, -1 when none is open.
  int64_t GetSocket() const;

  // The whole message as sent: Date (local time with its numeric offset),
  // From, To, the Subject MIME-encoded as UTF-8, MIME headers, an empty
  // line and the body with every line ended by CRLF.
  static std::string ComposeMessage(const std::string& from, const std::string& to, const std::string& subject,
                                    const std::string& body, int64_t epochSeconds);
  // Bare CR and bare LF become CRLF.
  static std::string NormaliseLineEnds(const std::string& text);
  static std::string DateHeaderValue(int64_t epochSeconds);
  static std::string EncodeSubject(const std::string& subject);
  static bool IsLoopbackHost(const std::string& host);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
