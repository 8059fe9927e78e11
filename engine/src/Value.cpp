/*
 * Implements a variant that holds nothing, a scalar, a string, or a vector or map of further
 * variants. The type tag decides which member counts: scalars share one field, strings have their
 * own, and containers sit behind pointers the value owns. Copies are deep, while moves hand the
 * storage over and leave the source null. The const conversions fall back to zero, false or empty
 * when a type does not fit. The non-const container accessors instead change the value into the
 * type asked for.
 */
#include "engine/Value.h"

#include <cstdlib>
#include <sstream>

namespace engine {

const Value Value::Null;

namespace {
// The const container accessors return references, so for values of another type they need an
// empty object that outlives the call.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;

// Tries 6 to 16 digits and stops at the first text that reads back equal: 0.1 stops at once, while
// 1.0 / 3 needs 16. Otherwise the 17-digit text is used, which restores any finite double. NaN
// equals nothing, itself included, so it also ends there.
std::string doubleToString(double d) {
  std::ostringstream os;
  os.precision(17);
  os << d;
  std::string s = os.str();
  // Prefer the shortest form that reads back the same.
  for (int p = 6; p < 17; ++p) {
    std::ostringstream t;
    t.precision(p);
    t << d;
    if (std::strtod(t.str().c_str(), nullptr) == d) return t.str();
  }
  return s;
}
}  // namespace

Value::Value() = default;
Value::Value(bool v) : type_(Type::BOOLEAN) { scalar_.b = v; }
Value::Value(int v) : type_(Type::INTEGER) { scalar_.i = v; }
Value::Value(int64_t v) : type_(Type::INT64) { scalar_.i64 = v; }
// Floats are widened and kept as doubles, so 0.1f prints as 0.10000000149011612.
Value::Value(float v) : type_(Type::DOUBLE) { scalar_.d = v; }
Value::Value(double v) : type_(Type::DOUBLE) { scalar_.d = v; }
// Null becomes an empty STRING, not a null value. Without this overload a string literal would
// convert to bool.
Value::Value(const char* v) : type_(Type::STRING), string_(v ? v : "") {}
Value::Value(const std::string& v) : type_(Type::STRING), string_(v) {}
Value::Value(std::string&& v) : type_(Type::STRING), string_(std::move(v)) {}
Value::Value(const ValueVector& v) : type_(Type::VECTOR), vector_(std::make_unique<ValueVector>(v)) {}
Value::Value(ValueVector&& v) : type_(Type::VECTOR), vector_(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(const ValueMap& v) : type_(Type::MAP), map_(std::make_unique<ValueMap>(v)) {}
Value::Value(ValueMap&& v) : type_(Type::MAP), map_(std::make_unique<ValueMap>(std::move(v))) {}
Value::Value(const Value& o) { copyFrom(o); }
Value::Value(Value&& o) noexcept
    : type_(o.type_), scalar_(o.scalar_), string_(std::move(o.string_)), vector_(std::move(o.vector_)),
      map_(std::move(o.map_)) {
  // The pointers have moved away, so the tag must change too: getDescription and operator==
  // dereference them on the strength of the tag alone.
  o.type_ = Type::NONE;
}
Value::~Value() = default;

Value& Value::operator=(const Value& o) {
  if (this != &o) {
    // o may live inside this value's own map or vector: copy first.
    Value copy(o);
    *this = std::move(copy);
  }
  return *this;
}

Value& Value::operator=(Value&& o) noexcept {
  if (this != &o) {
    type_ = o.type_;
    scalar_ = o.scalar_;
    string_ = std::move(o.string_);
    auto v = std::move(o.vector_);
    auto m = std::move(o.map_);
    vector_ = std::move(v);
    map_ = std::move(m);
    o.type_ = Type::NONE;
  }
  return *this;
}

void Value::clear() {
  type_ = Type::NONE;
  scalar_.i64 = 0;
  string_.clear();
  vector_.reset();
  map_.reset();
}

// Copying a container copies its elements through this same method, so the whole tree is
// duplicated and no two values share storage.
void Value::copyFrom(const Value& o) {
  type_ = o.type_;
  scalar_ = o.scalar_;
  string_ = o.string_;
  vector_ = o.vector_ ? std::make_unique<ValueVector>(*o.vector_) : nullptr;
  map_ = o.map_ ? std::make_unique<ValueMap>(*o.map_) : nullptr;
}

bool Value::asBool() const {
  switch (type_) {
    case Type::BOOLEAN: return scalar_.b;
    case Type::INTEGER: return scalar_.i != 0;
    case Type::INT64: return scalar_.i64 != 0;
    case Type::DOUBLE: return scalar_.d != 0.0;
    // The text is compared exactly, so "0.0" and "FALSE" count as true.
    case Type::STRING: return !(string_.empty() || string_ == "0" || string_ == "false");
    // Null and containers are false, even a container with elements.
    default: return false;
  }
}

// Goes through 64 bits and then narrows: where int has 32 bits, 4294967301 comes out as 5.
int Value::asInt() const { return static_cast<int>(asInt64()); }

int64_t Value::asInt64() const {
  switch (type_) {
    case Type::BOOLEAN: return scalar_.b ? 1 : 0;
    case Type::INTEGER: return scalar_.i;
    case Type::INT64: return scalar_.i64;
    // The cast cuts towards zero, so -1.9 gives -1.
    case Type::DOUBLE: return static_cast<int64_t>(scalar_.d);
    case Type::STRING: {
      const char* s = string_.c_str();
      char* end = nullptr;
      // Whole numbers stay with strtoll because a double is not exact for all integers beyond
      // 2^53. If it stops at a point or exponent, the text is read again as a double: "1.5" gives
      // 1 and "2e3" gives 2000, not 2.
      long long v = std::strtoll(s, &end, 10);
      // "1.5" reads as a number with a fraction.
      if (end && (*end == '.' || *end == 'e' || *end == 'E')) return static_cast<int64_t>(std::strtod(s, nullptr));
      return v;
    }
    default: return 0;
  }
}

float Value::asFloat() const { return static_cast<float>(asDouble()); }

double Value::asDouble() const {
  switch (type_) {
    case Type::BOOLEAN: return scalar_.b ? 1.0 : 0.0;
    case Type::INTEGER: return scalar_.i;
    case Type::INT64: return static_cast<double>(scalar_.i64);
    case Type::DOUBLE: return scalar_.d;
    // Text that does not start with a number gives 0.
    case Type::STRING: return std::strtod(string_.c_str(), nullptr);
    default: return 0.0;
  }
}

std::string Value::asString() const {
  switch (type_) {
    case Type::BOOLEAN: return scalar_.b ? "true" : "false";
    case Type::INTEGER: return std::to_string(scalar_.i);
    case Type::INT64: return std::to_string(scalar_.i64);
    case Type::DOUBLE: return doubleToString(scalar_.d);
    case Type::STRING: return string_;
    default: return "";
  }
}

const ValueVector& Value::asValueVector() const { return vector_ ? *vector_ : kEmptyVector; }
ValueVector& Value::asValueVector() {
  // Any other content is thrown away and replaced by an empty vector, so calling this on a
  // non-const string or map just to look would erase it. The map version below does the same.
  if (type_ != Type::VECTOR) {
    clear();
    type_ = Type::VECTOR;
    vector_ = std::make_unique<ValueVector>();
  }
  return *vector_;
}
const ValueMap& Value::asValueMap() const { return map_ ? *map_ : kEmptyMap; }
ValueMap& Value::asValueMap() {
  if (type_ != Type::MAP) {
    clear();
    type_ = Type::MAP;
    map_ = std::make_unique<ValueMap>();
  }
  return *map_;
}

// Nested values are described recursively. Strings are quoted but not escaped and map keys stand
// bare, so the text suits logs and not parsing.
std::string Value::getDescription() const {
  switch (type_) {
    case Type::NONE: return "null";
    case Type::STRING: return "\"" + string_ + "\"";
    case Type::VECTOR: {
      std::string s = "[";
      for (size_t i = 0; i < vector_->size(); ++i) s += (i ? ", " : "") + (*vector_)[i].getDescription();
      return s + "]";
    }
    case Type::MAP: {
      std::string s = "{";
      bool first = true;
      for (auto& [k, v] : *map_) {
        s += (first ? "" : ", ") + k + ": " + v.getDescription();
        first = false;
      }
      return s + "}";
    }
    default: return asString();
  }
}

bool Value::operator==(const Value& o) const {
  // Types are not converted before comparing: INTEGER 1 differs from INT64 1 and from DOUBLE 1.0.
  // Containers compare their elements by this same rule.
  if (type_ != o.type_) return false;
  switch (type_) {
    case Type::NONE: return true;
    case Type::BOOLEAN: return scalar_.b == o.scalar_.b;
    case Type::INTEGER: return scalar_.i == o.scalar_.i;
    case Type::INT64: return scalar_.i64 == o.scalar_.i64;
    case Type::DOUBLE: return scalar_.d == o.scalar_.d;
    case Type::STRING: return string_ == o.string_;
    case Type::VECTOR: return *vector_ == *o.vector_;
    case Type::MAP: return *map_ == *o.map_;
  }
  return false;
}

}  // namespace engine
