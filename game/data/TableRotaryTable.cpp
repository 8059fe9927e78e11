/*
 * Scans inclusive degree ranges in id order, so a shared boundary goes to the earlier row.
 */
#include "data/TableRotaryTable.h"

#include "data/TableIdOrder.h"

const CiRotaryTable* TableRotaryTable::FindByDegree(float degree) const {
  for (auto* row : TableIdOrder::Sorted(*this))
    if (row->Degree1 <= degree && degree <= row->Degree2) return row;
  return nullptr;
}
