#pragma once
#include "data/CiDecoration.h"
#include "data/ConfigTable.h"

using TableDecoration = ConfigTable<CiDecoration>;
