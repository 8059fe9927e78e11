#pragma once
// Every action lives in one header.
#include "engine/Action.h"
