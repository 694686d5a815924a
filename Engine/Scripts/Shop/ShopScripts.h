#pragma once

// The restaurant's trade: seats and the queue, the player's menu board and the shop screen.
#include "Engine/Scripts/Shop/SeatBehaviour.h"
#include "Engine/Scripts/Shop/ShopQueueBehaviour.h"
#include "Engine/Scripts/Shop/PlayerShopBehaviour.h"
#include "Engine/Scripts/Shop/ShopBehaviour2.h"
#include "Engine/Scripts/Shop/ShopItemBtn.h"
