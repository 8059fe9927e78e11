/*
 * Keeps one entity per role id and hands out that same entity on later requests, first putting it
 * back to its starting look. GetRole does the lookup, the restore and the building; GetRoles and
 * GetAllRoles go through it for each id. Callers asking for the same id therefore share one
 * entity, and a second request resets it for both.
 */
#include "entity/RoleCache.h"

#include <vector>

#include "data/TablePlayerRole.h"
#include "entity/ComSkeletonAnimation.h"
#include "entity/Entity.h"

struct RoleCache::Impl {
  // The reference keeps a role alive while it has no parent.
  std::map<std::string, engine::RefPtr<Entity>> roles;
  Factory factory;
  std::vector<RestoreStep> restoreSteps;
};

RoleCache::RoleCache() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
RoleCache::~RoleCache() = default;

void RoleCache::SetFactory(Factory factory) { impl_->factory = std::move(factory); }
void RoleCache::AddRestoreStep(RestoreStep step) { impl_->restoreSteps.push_back(std::move(step)); }
void RoleCache::ClearRestoreSteps() { impl_->restoreSteps.clear(); }

Entity* RoleCache::GetRole(const std::string& roleId) {
  auto it = impl_->roles.find(roleId);
  if (it != impl_->roles.end()) {
    Restore(it->second.get());
    return it->second.get();
  }
  // An unknown id ends here without the factory being called.
  if (TablePlayerRole::GetInstance()->Find(roleId) == nullptr || !impl_->factory) return nullptr;
  Entity* role = impl_->factory(roleId);
  if (role == nullptr) return nullptr;
  impl_->roles[roleId] = role;
  return role;
}

std::map<std::string, Entity*> RoleCache::GetRoles(const std::set<std::string>& roleIds) {
  std::map<std::string, Entity*> out;
  for (const std::string& id : roleIds) {
    // Ids that yield no role are left out rather than mapped to null.
    if (Entity* role = GetRole(id)) out[id] = role;
  }
  return out;
}

std::map<std::string, Entity*> RoleCache::GetAllRoles() {
  std::vector<std::string> ids;
  for (auto& [id, row] : *TablePlayerRole::GetInstance()) {
    if (id.find("Role") != std::string::npos) ids.push_back(id);
  }
  return GetRoles(std::set<std::string>(ids.begin(), ids.end()));
}

void RoleCache::Clear() { impl_->roles.clear(); }

size_t RoleCache::GetCachedCount() const { return impl_->roles.size(); }

void RoleCache::Restore(Entity* role) {
  if (role == nullptr) return;
  role->setScale(1.f);
  if (auto* c = role->FindComponent<ComSkeletonAnimation>()) {
    // Listeners from earlier use go before Play, so they cannot react to the restarted animation.
    c->ClearListeners();
    c->Play("Idle", true);
  }
  role->setColor(engine::Color3B::WHITE);
  role->setOpacity(255);
  for (auto& step : impl_->restoreSteps) step(role);
}
