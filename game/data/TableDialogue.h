#pragma once
#include "data/CiDialogue.h"
#include "data/ConfigTable.h"

using TableDialogue = ConfigTable<CiDialogue>;
