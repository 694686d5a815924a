#pragma once

// The town's people: customers, cooks, fishers, benches, the guide and her dialogue.
#include "Engine/Scripts/NPC/CustomerAI.h"
#include "Engine/Scripts/NPC/ChefBehaviour.h"
#include "Engine/Scripts/NPC/NPCChefBehaviour.h"
#include "Engine/Scripts/NPC/NPCFishingBehaviour.h"
#include "Engine/Scripts/NPC/BenchBehaviour.h"
#include "Engine/Scripts/NPC/VelmiraBehaviour.h"
#include "Engine/Scripts/NPC/DialogueBehaviour.h"
