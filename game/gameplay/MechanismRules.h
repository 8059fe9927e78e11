#pragma once
// Rules the board mechanisms share: which occupants count as coloured
// pieces, the round countdown of expansionists and eruptors, the eruptor's
// pause after a hit, and the node new board entities go into.
#include <string>
#include <vector>

namespace engine {
class Node;
}
class Entity;
class ComAdditionalData;

class MechanismRules {
 public:
  // An ordinary coloured piece (its id in the General "EliminationIds"; the
  // five coloured ids when that setting is empty).
  static bool IsColoured(const Entity* entity);
  static bool IsColouredId(const std::string& id);
  static bool IsFiveColourId(const std::string& id);

  // One check of the round countdown: "ActionRoundCurrent" counts down and
  // the entity acts when it was below 2, then restarts from
  // "ActionRoundMax". An entity without "ActionRoundCurrent" never acts;
  // one without "ActionRoundMax" acts once and then never again (a missing
  // key must not read as 0, which would act every round).
  static bool CountDown(ComAdditionalData* data);
  // The eruptor's pause after it was hit: "EruptorEnabledCount" counts down,
  // and the eruptor works again once it is 0 or less. Plays "Idle" on the
  // eruptor as the pause ends or goes on.
  static bool EruptorEnabled(Entity* eruptor);

  // The coloured pieces on the ground, in cell order.
  static std::vector<Entity*> ColouredOnGround();
  // Where board entities stand: the level's ground container, else the
  // parent of `near`.
  static engine::Node* GroundNode(Entity* near);
};
