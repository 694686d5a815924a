/*
 * Drives one close request through a running game: it notes the state and picture, asks the window
 * to close, checks the pause menu's question, then answers stay and compares the state with what
 * was noted. The ASSERT checks return from AskedAndStayed alone, so a caller has to look for a
 * fatal failure itself.
 */
#include "tests/playthrough/Closing.h"

#include <gtest/gtest.h>

#include "Engine/Core/FrameClock.h"
#include "Engine/Scripts/Menus/PauseBehaviour.h"
#include "Game/GameController.h"
#include "tests/playthrough/Faults.h"
#include "tests/playthrough/LaterPhases.h"
#include "tests/playthrough/Menus.h"

namespace Closing
{
void AskedAndStayed(Player& player, const std::string& where)
{
    const GameController& game = GameController::Instance();
    ASSERT_FALSE(FrameClock::Instance().m_paused) << player.State();
    // Remembered rather than assumed true, because the request may also come while play is
    // disabled.
    const bool playing = game.playEnabled;
    // Taken before the request, as the picture the question is measured against.
    const Picture before = Picture::OfWindow();

    player.CloseWindow();
    player.Frames(2);
    ASSERT_TRUE(player.Running()) << "the close request ended the game";
    ASSERT_TRUE(LaterPhases::PauseMenuShown()) << player.State();
    const PauseBehaviour* pause = LaterPhases::PauseMenu();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->panel, 3);
    EXPECT_EQ(pause->cursor, 31u) << "the return chosen";
    player.Screenshot("close_" + where);
    // The pause menu and its question cover a good part of the screen.
    const double changed = player.LastPicture().ChangedShare(before);
    Faults::Expect(changed > 0.2, "return question over the " + where,
                   "closing the window over the " + where + " changed " +
                       std::to_string(static_cast<int>(changed * 100.0)) + "% of the picture");

    // Stay: the question closes on its entry, B leaves the menu and play
    // goes on.
    ASSERT_TRUE(Menus::ChooseAcross(player, "PauseStay"));
    EXPECT_EQ(pause->cursor, 30u);
    player.Tap(LaterPhases::kConfirm);
    // Panel 0 with cursor 3 is the menu itself again, on the entry that leads to the question.
    EXPECT_EQ(pause->panel, 0);
    EXPECT_EQ(pause->cursor, 3u);
    player.Tap(LaterPhases::kBack);
    ASSERT_FALSE(FrameClock::Instance().m_paused) << player.State();
    EXPECT_FALSE(LaterPhases::PauseMenuShown());
    EXPECT_EQ(game.playEnabled, playing);
    // Staying must not have queued a level change.
    EXPECT_EQ(player.PendingLevelName(), "");
    ASSERT_EQ(player.NewErrorRecords(), "") << "closing the window over the " << where;
}
} // namespace Closing
