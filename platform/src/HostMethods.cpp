/*
 * Keeps a table of callable functions under a key made of class path, method name and signature,
 * and runs them by that key. The Register methods fill the table and the Call methods look a
 * function up, returning false when nothing matches. The mutex guards the table only: a function
 * is copied out and run after the lock is released. The rewarded video entry at the end follows
 * the same pattern with a single slot and its own mutex.
 */
#include "platform/HostMethods.h"

#include "engine/Log.h"

namespace platform {

HostMethods& HostMethods::Instance() {
  static HostMethods* instance = new HostMethods();
  return *instance;
}

std::string HostMethods::Key(const std::string& classPath, const std::string& method, const std::string& signature) {
  // '\n' cannot appear in a class path, a method name or a descriptor.
  return classPath + '\n' + method + '\n' + signature;
}

// Registering the same key again replaces the earlier function.
void HostMethods::Put(const std::string& key, Fn fn) {
  std::lock_guard<std::mutex> lock(mutex_);
  methods_[key] = std::move(fn);
}

bool HostMethods::Find(const std::string& key, Fn& out) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = methods_.find(key);
  if (it == methods_.end()) return false;
  // The copy lets the caller run the function unlocked, so it may itself register, unregister or
  // call methods here without deadlocking on the mutex.
  out = it->second;
  return true;
}

void HostMethods::RegisterVoid(const std::string& classPath, const std::string& method, VoidFn fn) {
  // An empty function is ignored and leaves an earlier registration in place; stored, it would
  // throw when called.
  if (fn) Put(Key(classPath, method, kSigVoid), std::move(fn));
}
void HostMethods::RegisterVoidString(const std::string& classPath, const std::string& method, VoidStringFn fn) {
  if (fn) Put(Key(classPath, method, kSigVoidString), std::move(fn));
}
void HostMethods::RegisterBool(const std::string& classPath, const std::string& method, BoolFn fn) {
  if (fn) Put(Key(classPath, method, kSigBool), std::move(fn));
}
void HostMethods::RegisterString(const std::string& classPath, const std::string& method, StringFn fn) {
  if (fn) Put(Key(classPath, method, kSigString), std::move(fn));
}

bool HostMethods::Has(const std::string& classPath, const std::string& method, const std::string& signature) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return methods_.count(Key(classPath, method, signature)) != 0;
}

// A call that has already copied the function still runs it, so whatever it captured must outlive
// that call.
void HostMethods::Unregister(const std::string& classPath, const std::string& method, const std::string& signature) {
  std::lock_guard<std::mutex> lock(mutex_);
  methods_.erase(Key(classPath, method, signature));
}

void HostMethods::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  methods_.clear();
}

bool HostMethods::CallVoid(const std::string& classPath, const std::string& method) {
  Fn fn;
  if (!Find(Key(classPath, method, kSigVoid), fn)) return false;
  // std::get throws if the stored type differs. The signature in the key prevents that as long as
  // each signature constant stays paired with one function type, here and in the Register methods.
  std::get<VoidFn>(fn)();
  return true;
}

bool HostMethods::CallVoidString(const std::string& classPath, const std::string& method, const std::string& arg) {
  Fn fn;
  if (!Find(Key(classPath, method, kSigVoidString), fn)) return false;
  std::get<VoidStringFn>(fn)(arg);
  return true;
}

// The result is written only when a function was found; on false the caller's value is unchanged.
bool HostMethods::CallBool(const std::string& classPath, const std::string& method, bool& result) {
  Fn fn;
  if (!Find(Key(classPath, method, kSigBool), fn)) return false;
  result = std::get<BoolFn>(fn)();
  return true;
}

bool HostMethods::CallString(const std::string& classPath, const std::string& method, std::string& result) {
  Fn fn;
  if (!Find(Key(classPath, method, kSigString), fn)) return false;
  result = std::get<StringFn>(fn)();
  return true;
}

namespace {
std::mutex& EntryMutex() {
  static std::mutex m;
  return m;
}
std::function<void(int)>& Entry() {
  static std::function<void(int)> entry;
  return entry;
}
}  // namespace

void SetRewardedVideoEntry(std::function<void(int)> entry) {
  std::lock_guard<std::mutex> lock(EntryMutex());
  Entry() = std::move(entry);
}

void RewardedVideoFinished(int result) {
  std::function<void(int)> entry;
  {
    std::lock_guard<std::mutex> lock(EntryMutex());
    // Copied under the lock and run outside it, so the entry may install or clear an entry itself.
    entry = Entry();
  }
  if (!entry) {
    engine::log(engine::LogLevel::Warning, "platform", "rewarded video finished with no entry installed");
    return;
  }
  entry(result);
}

}  // namespace platform
