#pragma once
// The engine's armature, skeleton and layout players this module drives.
#include "engine/Armature.h"
#include "engine/CSLoader.h"
#include "engine/Skeleton.h"
#include "engine/Timeline.h"
