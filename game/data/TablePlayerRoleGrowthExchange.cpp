/*
 * Leaves the ordering of the exchange rows to the shared id sorter.
 */
#include "data/TablePlayerRoleGrowthExchange.h"

#include "data/TableIdOrder.h"

std::vector<const CiPlayerRoleGrowthExchange*> TablePlayerRoleGrowthExchange::SortedRows() const {
  return TableIdOrder::Sorted(*this);
}
