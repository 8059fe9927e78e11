/*
 * Resolves a name through the engine's search paths and reads that file. GetString drops the
 * result of Read, so a missing file and an empty one look alike.
 */
#include "data/DataReader.h"

#include "engine/FileUtils.h"

std::string DataReader::GetString(const std::string& path) {
  std::string out;
  Read(path, out);
  return out;
}

bool DataReader::Read(const std::string& path, std::string& out) {
  auto* files = engine::FileUtils::getInstance();
  std::string full = files->fullPathForFilename(path);
  if (full.empty()) return false;
  return files->readFile(full, out);
}
