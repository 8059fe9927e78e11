#pragma once
// A dynamically typed value: null, bool, int, 64-bit int, double, string,
// map or vector. Used for plist descriptions, TMX properties and object
// groups. Conversions between scalar kinds follow the usual rules
// ("12" -> 12, 1.5 -> 1, true -> "true"); a map or vector converts to a
// zero / empty scalar.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;
using ValueMapIntKey = std::unordered_map<int, Value>;

class Value {
 public:
  enum class Type { NONE, BOOLEAN, INTEGER, INT64, DOUBLE, STRING, VECTOR, MAP };

  Value();
  explicit Value(bool v);
  explicit Value(int v);
  explicit Value(int64_t v);
  // Other integer types (unsigned, size_t, long long, short): stored as a
  // 64-bit int.
  template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, int> &&
             !std::is_same_v<T, int64_t>)
  explicit Value(T v) : Value(static_cast<int64_t>(v)) {}
  explicit Value(float v);
  explicit Value(double v);
  explicit Value(const char* v);
  explicit Value(const std::string& v);
  explicit Value(std::string&& v);
  explicit Value(const ValueVector& v);
  explicit Value(ValueVector&& v);
  explicit Value(const ValueMap& v);
  explicit Value(ValueMap&& v);
  Value(const Value& o);
  Value(Value&& o) noexcept;
  ~Value();

  Value& operator=(const Value& o);
  Value& operator=(Value&& o) noexcept;

  Type getType() const { return type_; }
  bool isNull() const { return type_ == Type::NONE; }

  bool asBool() const;
  int asInt() const;
  int64_t asInt64() const;
  float asFloat() const;
  double asDouble() const;
  std::string asString() const;
  // Map / vector access: a value of another kind gives a shared empty one
  // (const) or is turned into an empty one of that kind (non-const).
  const ValueVector& asValueVector() const;
  ValueVector& asValueVector();
  const ValueMap& asValueMap() const;
  ValueMap& asValueMap();

  // Readable dump for logs and test failures.
  std::string getDescription() const;

  bool operator==(const Value& o) const;
  bool operator!=(const Value& o) const { return !(*this == o); }

  static const Value Null;

 private:
  void clear();
  void copyFrom(const Value& o);

  Type type_ = Type::NONE;
  union {
    bool b;
    int i;
    int64_t i64;
    double d;
  } scalar_{};
  std::string string_;
  std::unique_ptr<ValueVector> vector_;
  std::unique_ptr<ValueMap> map_;
};

}  // namespace engine
