#pragma once
// Links between tables, resolved once every table is loaded (the files load
// in a fixed order, so a row may name rows of a table read after its own).
//
// Rows the factories cannot build are reported through InformationBox and
// left out of their table, so a lookup finds nothing instead of a half-made
// thing: an entity, role, enemy or bullet naming a missing Animation or
// Effect row, a border naming a missing entity. An attack naming a missing
// bullet is reported and kept (no bullet is made for it). Particle ids an
// Effect or Bullet row names that have no Particle row are reported and
// dropped from that row's list.
//
// Messages read "<file>: <text>" with the file of the row that names the
// missing one.
class TableLinks {
 public:
  // Returns the number of problems reported.
  static int Resolve();
};
