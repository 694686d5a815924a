#pragma once

// The player and what the player does: walking, the cameras, the front trigger, the hands at the stations, occlusion fading and highlighting.
#include "Engine/Scripts/Player/PlayerController.h"
#include "Engine/Scripts/Player/PlayerSupport.h"
#include "Engine/Scripts/Player/CameraController.h"
#include "Engine/Scripts/Player/PlayerFrontBehaviour.h"
#include "Engine/Scripts/Player/PlayerFrontHandsBehaviour.h"
#include "Engine/Scripts/Player/PlayerHoldingBehaviour.h"
#include "Engine/Scripts/Player/AutoTransparent.h"
#include "Engine/Scripts/Player/ClearSight.h"
#include "Engine/Scripts/Player/HighlightBehaviour.h"
#include "Engine/Scripts/Player/InteractBehaviour.h"
#include "Engine/Scripts/Player/BoundingBehaviour.h"
#include "Engine/Scripts/Player/HandBehaviour.h"
#include "Engine/Scripts/Player/HandBehaviourIT.h"
