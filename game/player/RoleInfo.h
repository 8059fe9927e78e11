#pragma once
// One owned role: its id and its grade.
#include <string>
#include <utility>

struct RoleInfo {
  std::string Id;
  int Grade = 1;

  RoleInfo() = default;
  explicit RoleInfo(std::string id, int grade = 1) : Id(std::move(id)), Grade(grade) {}

  bool operator==(const RoleInfo&) const = default;
};
