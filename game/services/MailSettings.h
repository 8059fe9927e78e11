#pragma once
// Where the feedback mail goes and through which accounts. Nothing here has a
// built-in value: without a settings file the game has no mail set up.
//
// The file is "key=value" lines ('#' starts a comment line):
//   recipient=            the address feedback goes to
//   store_link=           the store page the rating prompt opens
//   account.N.host=       per account N (tried in ascending N):
//   account.N.port=         default 465 for implicit TLS, else 587
//   account.N.user=         the sender address (its part before the last
//                           "@" is the login name)
//   account.N.password=
//   account.N.tls=          starttls | implicit | none (default: implicit
//                           on port 465, else starttls)
//   allow_plain_on_loopback=true|false   (default false) lets tls=none talk
//                           to a server on a loopback address (tests)
//   ca_file=              a PEM file of trusted certificates instead of the
//                           system's
//   timeout_seconds=      limit of every step of the dialogue (default 20)
#include <string>
#include <vector>

enum class MailTls { StartTls, Implicit, None };

struct MailAccount {
  std::string Host;
  int Port = 0;
  std::string User;
  std::string Password;
  MailTls Tls = MailTls::StartTls;
};

struct MailSettings {
  std::string Recipient;
  std::string StoreLink;
  std::vector<MailAccount> Accounts;
  bool AllowPlainOnLoopback = false;
  std::string CaFile;
  int TimeoutSeconds = 20;
  // What was wrong in the file, one line each (values are never quoted, so
  // a password cannot end up in a message).
  std::vector<std::string> Problems;

  // Mail can be sent: a recipient and at least one complete account.
  bool IsMailReady() const { return !Recipient.empty() && !Accounts.empty(); }

  // $QM_MAIL_SETTINGS when set, else "mail_settings.txt" in the writable
  // directory.
  static std::string DefaultPath();
  // False when the file cannot be read (the settings stay empty).
  static bool LoadFile(const std::string& path, MailSettings& out);
  static MailSettings FromText(const std::string& text);
  // The settings the game uses: loaded once from DefaultPath, replaceable
  // (tests, the tool).
  static MailSettings Current();
  static void SetCurrent(const MailSettings& settings);
  static void ReloadCurrent();
};
