// The script classes of group C, one file per group so the groups build in
// parallel.
#include "tests/undo_data/ScriptGroups.h"

HW_DATA_SCRIPTS_C(HW_EXTERN_SCRIPT_ACTIONS)

namespace
{
using script_groups::ScriptGroupsTest;
using script_groups::Tally;

#define HW_ROUND_TRIP(T) RoundTripClass<T>(tally);

TEST_F(ScriptGroupsTest, GroupCVariablesUndoAndRedo)
{
    Tally tally;
    HW_DATA_SCRIPTS_C(HW_ROUND_TRIP)
    EXPECT_EQ(tally.classes, 19);
    EXPECT_EQ(tally.variables, 19);
}
} // namespace
