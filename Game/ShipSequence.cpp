/*
 * Creates the one shared ship on first use and returns it.
 */
#include "Game/ShipSequence.h"

ShipSequence& ShipSequence::Instance()
{
    static ShipSequence instance;
    return instance;
}
