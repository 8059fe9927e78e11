#pragma once
// The damage number that rises from a hit enemy ("-150").
namespace engine {
class Label;
}
class Entity;

// Null when there is no stage to show it in.
engine::Label* PopupDamage(Entity* enemy, int value);
