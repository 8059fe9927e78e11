/*
 * Keeps two maps from file name to converter, one per form of rows, under one mutex. Both Adds
 * fill the keyed map, so a file that FindRows knows is also known to Find.
 */
#include "data/CsvTableConvert.h"

#include <mutex>

namespace {

struct Registry {
  std::mutex mutex;
  std::unordered_map<std::string, ConfigConvertFn> converters;
  std::unordered_map<std::string, ConfigRowConvertFn> rowConverters;
};

Registry& TheRegistry() {
  // Built on first use, so static initialisers can register in any order, and never deleted.
  static Registry* registry = new Registry();
  return *registry;
}

}  // namespace

bool ConfigConverterRegistry::Add(const std::string& file, ConfigConvertFn convert) {
  auto& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  // Otherwise FindRows would still return the replaced converter's row form.
  r.rowConverters.erase(file);
  return r.converters.insert_or_assign(file, std::move(convert)).second;
}

bool ConfigConverterRegistry::Add(const std::string& file, ConfigConvertFn convert, ConfigRowConvertFn convertRows) {
  auto& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  r.rowConverters.insert_or_assign(file, std::move(convertRows));
  // False when the file already had a keyed converter, which is then overwritten.
  return r.converters.insert_or_assign(file, std::move(convert)).second;
}

const ConfigRowConvertFn* ConfigConverterRegistry::FindRows(const std::string& file) {
  auto& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  auto it = r.rowConverters.find(file);
  // Rehashing leaves elements in place, so the pointer outlives the lock until Remove or a
  // keyed-only Add erases the entry.
  return it == r.rowConverters.end() ? nullptr : &it->second;
}

void ConfigConverterRegistry::Remove(const std::string& file) {
  auto& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  r.converters.erase(file);
  r.rowConverters.erase(file);
}

const ConfigConvertFn* ConfigConverterRegistry::Find(const std::string& file) {
  auto& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  auto it = r.converters.find(file);
  return it == r.converters.end() ? nullptr : &it->second;
}
