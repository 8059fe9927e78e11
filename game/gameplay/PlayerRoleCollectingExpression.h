#pragma once
// While a connection is drawn, the role that will collect it shows that it
// is ready ("Activate"); a cancelled connection sends it back to "Idle".
class Entity;

class PlayerRoleCollectingExpression {
 public:
  // For the first piece of a connection.
  void Activate(Entity* piece);
  // The role activated, or null.
  Entity* GetRole() const { return role_; }
  // The role goes back to idling and is forgotten (a cancelled connection).
  void Deactivate();
  // Forgets the role without touching it (the elimination takes it over).
  void Forget() { role_ = nullptr; }
  // The first stage role that collects the piece's id, or else any id the
  // piece (or the piece its locker holds) connects with.
  static Entity* FindRole(Entity* piece);

 private:
  Entity* role_ = nullptr;
};
