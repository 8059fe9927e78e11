/*
 * Forwards each call to platform::HostMethods and logs it twice: LogCall before, so the log names
 * even a call that does not come back, and LogResult after, with whether the host had the method.
 */
#include "services/JavaMethodCall.h"

#include "engine/Log.h"
#include "platform/HostMethods.h"

namespace {
void LogCall(const std::string& classPath, const std::string& method) {
  engine::logInfo("jni", "jni : ClassName:" + classPath + " MethodName:" + method);
}
void LogResult(const std::string& method, bool found) {
  if (found) engine::logInfo("jni", method + "  Func call finish.");
  else engine::logInfo("jni", method + " Func dosen't exist.");
}
}  // namespace

void JavaMethodCall::CallStaticVoidMethod(const std::string& classPath, const std::string& method) {
  LogCall(classPath, method);
  LogResult(method, platform::HostMethods::Instance().CallVoid(classPath, method));
}

void JavaMethodCall::CallStaticVoidMethod(const std::string& classPath, const std::string& method,
                                          const std::string& text) {
  // Class path and method are logged here, but not the text passed on.
  LogCall(classPath, method);
  LogResult(method, platform::HostMethods::Instance().CallVoidString(classPath, method, text));
}

bool JavaMethodCall::CallStaticBooleanMethod(const std::string& classPath, const std::string& method) {
  LogCall(classPath, method);
  // Also the answer when the host lacks the method, so a caller cannot tell a missing method from
  // one that answered false.
  bool result = false;
  LogResult(method, platform::HostMethods::Instance().CallBool(classPath, method, result));
  return result;
}

std::string JavaMethodCall::CallStaticStringMethod(const std::string& classPath, const std::string& method) {
  LogCall(classPath, method);
  std::string result;
  LogResult(method, platform::HostMethods::Instance().CallString(classPath, method, result));
  return result;
}
