#pragma once

// The heads-up display: clock, hearts, money and the phone.
#include "Engine/Scripts/HUD/ClockBehaviour.h"
#include "Engine/Scripts/HUD/HeartBarBehaviour.h"
#include "Engine/Scripts/HUD/MoneyUIBehaviour.h"
#include "Engine/Scripts/HUD/PhoneBehaviour.h"
