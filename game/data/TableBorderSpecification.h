#pragma once
#include "data/CiBorderSpecification.h"
#include "data/ConfigTable.h"

using TableBorderSpecification = ConfigTable<CiBorderSpecification>;
