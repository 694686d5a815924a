#include "Game/GameController.h"

void LevelTracker::AddExp()
{
    if (Exp < UINT_MAX)
        ++Exp;
    if (!thresholds)
        return;
    // A level below 1 (only an edited save could hold one) counts as 1.
    if (Level < 1)
        Level = 1;
    while (Level < thresholds->size() && Exp >= (*thresholds)[Level - 1])
        ++Level;
}
