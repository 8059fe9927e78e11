#include "data/CsvTableConvert.h"

#include <mutex>

namespace {

struct Registry {
  std::mutex mutex;
  std::unordered_map<std::string, ConfigConvertFn> converters;
};

Registry& TheRegistry() {
  static Registry* registry = new Registry();
  return *registry;
}

}  // namespace

bool ConfigConverterRegistry::Add(const std::string& file, ConfigConvertFn convert) {
  auto& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  return r.converters.insert_or_assign(file, std::move(convert)).second;
}

void ConfigConverterRegistry::Remove(const std::string& file) {
  auto& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  r.converters.erase(file);
}

const ConfigConvertFn* ConfigConverterRegistry::Find(const std::string& file) {
  auto& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  auto it = r.converters.find(file);
  return it == r.converters.end() ? nullptr : &it->second;
}
