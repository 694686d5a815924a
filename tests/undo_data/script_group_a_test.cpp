// The script classes of group A, one file per group so the groups build in
// parallel.
#include "tests/undo_data/ScriptGroups.h"

HW_DATA_SCRIPTS_A(HW_EXTERN_SCRIPT_ACTIONS)

namespace
{
using script_groups::ScriptGroupsTest;
using script_groups::Tally;

#define HW_ROUND_TRIP(T) RoundTripClass<T>(tally);

TEST_F(ScriptGroupsTest, GroupAVariablesUndoAndRedo)
{
    Tally tally;
    HW_DATA_SCRIPTS_A(HW_ROUND_TRIP)
    EXPECT_EQ(tally.classes, 20);
    EXPECT_EQ(tally.variables, 11); // CloudBehaviour, CookingRating, BtnPulse, FarmPatch, Bounding
}
} // namespace
