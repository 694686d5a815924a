#pragma once

// The world around the player: scenery, the farm, daylight and lights, level-change doors.
#include "Engine/Scripts/World/BoatBehaviour.h"
#include "Engine/Scripts/World/CloudBehaviour.h"
#include "Engine/Scripts/World/DestroyByTime.h"
#include "Engine/Scripts/World/FarmParticleBehaviour.h"
#include "Engine/Scripts/World/FarmPatchBehaviour.h"
#include "Engine/Scripts/World/DaylightBehaviour.h"
#include "Engine/Scripts/World/DaylightState.h"
#include "Engine/Scripts/World/ExteriorPointLightBehaviour.h"
#include "Engine/Scripts/World/LevelChangeNotifier.h"
#include "Engine/Scripts/World/LevelChangeTrigger.h"
