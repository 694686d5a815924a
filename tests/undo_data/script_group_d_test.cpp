// The script classes of group D, one file per group so the groups build in
// parallel.
#include "tests/undo_data/ScriptGroups.h"

HW_DATA_SCRIPTS_D(HW_EXTERN_SCRIPT_ACTIONS)

namespace
{
using script_groups::ScriptGroupsTest;
using script_groups::Tally;

#define HW_ROUND_TRIP(T) RoundTripClass<T>(tally);

TEST_F(ScriptGroupsTest, GroupDVariablesUndoAndRedo)
{
    Tally tally;
    HW_DATA_SCRIPTS_D(HW_ROUND_TRIP)
    EXPECT_EQ(tally.classes, 20);
    EXPECT_EQ(tally.variables, 40);
}
} // namespace
