#pragma once
// Stand-in for the host application's static methods. The host program (the
// desktop app, the headless runner, a test) registers a function per class
// path, method name and signature; the game calls them through the bridge and
// never learns who answered.
#include <functional>
#include <mutex>
#include <string>
#include <variant>
#include <map>

namespace platform {

// The signatures the bridge knows, written as the host's type descriptors.
inline constexpr const char* kSigVoid = "()V";
inline constexpr const char* kSigVoidString = "(Ljava/lang/String;)V";
inline constexpr const char* kSigBool = "()Z";
inline constexpr const char* kSigString = "()Ljava/lang/String;";

class HostMethods {
 public:
  using VoidFn = std::function<void()>;
  using VoidStringFn = std::function<void(const std::string&)>;
  using BoolFn = std::function<bool()>;
  using StringFn = std::function<std::string()>;

  static HostMethods& Instance();

  // A later registration of the same class, method and signature replaces
  // the earlier one.
  void RegisterVoid(const std::string& classPath, const std::string& method, VoidFn fn);
  void RegisterVoidString(const std::string& classPath, const std::string& method, VoidStringFn fn);
  void RegisterBool(const std::string& classPath, const std::string& method, BoolFn fn);
  void RegisterString(const std::string& classPath, const std::string& method, StringFn fn);

  bool Has(const std::string& classPath, const std::string& method, const std::string& signature) const;
  void Unregister(const std::string& classPath, const std::string& method, const std::string& signature);
  void Clear();

  // Each returns false when no method of that signature is registered (the
  // result is then left as it was). The method runs outside the registry's
  // lock, so it may register or call other methods.
  bool CallVoid(const std::string& classPath, const std::string& method);
  bool CallVoidString(const std::string& classPath, const std::string& method, const std::string& arg);
  bool CallBool(const std::string& classPath, const std::string& method, bool& result);
  bool CallString(const std::string& classPath, const std::string& method, std::string& result);

 private:
  HostMethods() = default;
  using Fn = std::variant<VoidFn, VoidStringFn, BoolFn, StringFn>;
  static std::string Key(const std::string& classPath, const std::string& method, const std::string& signature);
  bool Find(const std::string& key, Fn& out) const;
  void Put(const std::string& key, Fn fn);

  mutable std::mutex mutex_;
  std::map<std::string, Fn> methods_;
};

// The native entry the host calls when a rewarded video has ended. The game
// installs its handler; host stand-ins call RewardedVideoFinished. Without a
// handler the call is dropped (and logged).
void SetRewardedVideoEntry(std::function<void(int)> entry);
void RewardedVideoFinished(int result);

}  // namespace platform
