#pragma once
// Calls static methods of the host application's classes by class path and
// method name. Every call is logged; a method the host does not provide is
// not called, and the typed calls then answer false or "".
#include <string>

class JavaMethodCall {
 public:
  // "()V"
  static void CallStaticVoidMethod(const std::string& classPath, const std::string& method);
  // "(Ljava/lang/String;)V"
  static void CallStaticVoidMethod(const std::string& classPath, const std::string& method, const std::string& text);
  // "()Z"
  static bool CallStaticBooleanMethod(const std::string& classPath, const std::string& method);
  // "()Ljava/lang/String;"
  static std::string CallStaticStringMethod(const std::string& classPath, const std::string& method);
};
