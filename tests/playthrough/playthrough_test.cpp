// The game played from its start through the keyboard alone, in a real
// 1600 x 900 window over the shipped game folder: each step checks what the
// player sees, keeps a picture of it in the build folder (none may be one
// flat colour) and takes no error record but those that note what the player
// did. In the main menu the player looks at the options and the credits and
// answers no to the questions of "Load Game" without a save and of "Exit";
// closing the window over the intro and in the town asks whether to return
// to the main menu, and the player stays. The player follows the guide
// through the town, buys a chicken at the butcher's, pulls an onion at the
// farm, and in the kitchen picks the first recipe on the shelf, slices its
// onion and chicken, fries them and has the dish rated; out through the farm
// to the town, the dish goes on the restaurant's menu board and the guide
// ends the first day; the player wakes in the kitchen on the second morning.
// The second day's customers buy the dish; after its night the game is kept,
// left for the main menu and loaded, and the town is raised to its ending
// and the credits; back at the main menu, "Exit" and yes end the program.
// The route lives in Route.h, which the playthrough benchmark plays too.
#include <gtest/gtest.h>

#include "tests/playthrough/FirstDay.h"
#include "tests/playthrough/Player.h"
#include "tests/playthrough/Route.h"

TEST(Playthrough, FromTheSplashToTheCredits)
{
    Player player;
    ASSERT_NO_FATAL_FAILURE(FirstDay::Start(player, 1600, 900));
    for (const Route::Phase& phase : Route::FromTheSplashToTheCredits())
        ASSERT_NO_FATAL_FAILURE(phase.play(player)) << phase.name;
    EXPECT_EQ(Player::ErrorFileText(), "");
    player.EndRun();
}
