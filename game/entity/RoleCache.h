#pragma once
// Player roles, built once and kept across levels until Clear.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "common/Singleton.h"

class Entity;

class RoleCache {
 public:
  using Factory = std::function<Entity*(const std::string& roleId)>;
  using RestoreStep = std::function<void(Entity*)>;

  RoleCache();
  ~RoleCache();
  static RoleCache* GetInstance() { return Singleton<RoleCache>::GetInstance(); }

  // The role factory; until set, no role is built.
  void SetFactory(Factory factory);
  // Resets of components owned by other modules (skill charge, skill prompt).
  void AddRestoreStep(RestoreStep step);
  void ClearRestoreSteps();

  // A cached role comes back restored; a new one is built and cached. Null
  // for an id the PlayerRole table does not know or the factory cannot
  // build; nothing is cached then.
  Entity* GetRole(const std::string& roleId);
  std::map<std::string, Entity*> GetRoles(const std::set<std::string>& roleIds);
  // Every PlayerRole id that contains "Role".
  std::map<std::string, Entity*> GetAllRoles();
  void Clear();
  size_t GetCachedCount() const;

  void Restore(Entity* role);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
