// Ten days of the game played with random but valid keys from a fixed seed:
// each day the player walks about the kitchen, presses what the pad has,
// opens and leaves the stations, the shelf, the fridge and the pause menu,
// and at the day's end goes to bed. The run ends with no crash, with only the
// error records that refused actions make, and with a save that loads.
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <random>
#include <set>
#include <sstream>

#include "Engine/Core/ErrorLog.h"
#include "Engine/Core/FrameClock.h"
#include "Engine/Input/MenuManager.h"
#include "Engine/Platform/Win32Types.h"
#include "Game/DialogueSystem/DialogueSystem.h"
#include "Engine/Input/InputManager.h"
#include "Engine/Scripts/Player/HandBehaviour.h"
#include "Engine/Scripts/HUD/PhoneBehaviour.h"
#include "Engine/Scripts/Player/PlayerController.h"
#include "Game/FoodSystemDatabase.h"
#include "Game/GameControllerDetail.h"
#include "Game/GameController.h"
#include "Game/ShopSystem/ShopSystem.h"
#include "tests/playthrough/LaterPhases.h"
#include "tests/playthrough/NewGame.h"
#include "tests/playthrough/Walk.h"

using namespace LaterPhases;

namespace
{
constexpr int kDays = 10;
constexpr unsigned kSeed = 20261226;
constexpr int kActsADay = 8;
// Two game seconds a frame: the clock and the fades run twice as fast,
// the player walks 33 units a frame, less than any wall is thick.
constexpr double kTimeScale = 2.0;

// The other keys of the shipped bindings.
constexpr int kX = '1';
constexpr int kY = '2';
constexpr int kL1 = 'Q';
constexpr int kR1 = 'E';
const int kAnyKey[] = {kConfirm, kConfirm, kConfirm, kBack, kBack, kX, kY, kL1, kR1,
                       Platform::VK_UP, Platform::VK_DOWN, Platform::VK_LEFT, Platform::VK_RIGHT};
const int kStick[] = {kStickUp, kStickDown, kStickLeft, kStickRight};

// The records the game makes when it refuses what a key asked for, and the
// one a night with news makes.
const char* const kRefusals[] = {
    "BBQ is locked",
    "Recipe making in progress",
    "Recipe in progress",
    "Player is holding something",
    "Player Inventory Is Empty",
    "No Space on target inventory",
    "Table does not have enough space!",
    "Food is UnPrep!",
    "In Countdown",
    // Not a refusal: the night's notice of a new town stage.
    "Called end day summary",
};

// Open floor around the ingredients table in the middle of the kitchen,
// and the stations the player turns to from there.
const Vec2 kRing[] = {{200.0f, 250.0f}, {-200.0f, 250.0f}, {-200.0f, -250.0f}, {200.0f, -250.0f}};
const Vec2 kStations[] = {
    {0.0f, 33.0f},      // ingredients table
    {-200.0f, -440.0f}, // chopping table
    {-400.0f, -150.0f}, // stove
    {380.0f, -75.0f},   // barbecue
    {150.0f, -580.0f},  // recipe shelf
    {-30.0f, -580.0f},  // fridge
};

class RandomPlayer
{
public:
    RandomPlayer(Player& player) : player(player), walk(player), random(kSeed) {}

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

    // One random thing a player does.
    void Act()
    {
        const int what = Pick(100);
        if (what < 25)
            WalkSomewhere();
        else if (what < 40)
            TurnToAStation();
        else if (what < 80)
            for (int n = 1 + Pick(4); n > 0; --n)
                player.Tap(kAnyKey[Pick(static_cast<int>(std::size(kAnyKey)))]);
        else if (what < 92)
            HoldStick();
        else if (what < 97)
            BrowseThePauseMenu();
        else if (what < 99)
            player.Tap(kStageKey);
        else
            StockKey();
    }

    void WalkSomewhere()
    {
        const Vec2 to = kRing[Pick(static_cast<int>(std::size(kRing)))];
        walk.Through({Nearest(), to}, 2.0);
    }

    void TurnToAStation()
    {
        const Vec2 at = kStations[Pick(static_cast<int>(std::size(kStations)))];
        walk.To(at.x, at.y, 0.7, 150.0f);
    }

    void HoldStick()
    {
        const int a = kStick[Pick(4)];
        const int b = kStick[Pick(4)];
        player.KeyDown(a);
        if (b != a)
            player.KeyDown(b);
        player.Frames(3 + Pick(10));
        player.KeyUp(a);
        if (b != a)
            player.KeyUp(b);
        player.Frames(1);
    }

    void BrowseThePauseMenu()
    {
        player.Tap(kPauseKey);
        const int keys[] = {kStickUp, kStickDown, kStickLeft, kStickRight, kConfirm, kBack};
        for (int n = 1 + Pick(6); n > 0; --n)
            player.Tap(keys[Pick(static_cast<int>(std::size(keys)))]);
        if (FrameClock::Instance().m_paused)
            player.Tap(kPauseKey);
    }

    void StockKey()
    {
        player.KeyDown(Platform::VK_LSHIFT);
        player.Tap(Platform::VK_LCONTROL);
        player.KeyUp(Platform::VK_LSHIFT);
    }

    // The ring point nearest the player.
    static Vec2 Nearest()
    {
        const Vec2 p = Walk::Position();
        Vec2 best = kRing[0];
        float bestDistance = 1e30f;
        for (const Vec2& r : kRing)
        {
            const float d = (r.x - p.x) * (r.x - p.x) + (r.y - p.y) * (r.y - p.y);
            if (d < bestDistance)
            {
                bestDistance = d;
                best = r;
            }
        }
        return best;
    }

    Player& player;
    Walk walk;
    std::mt19937 random;
};

const PhoneBehaviour* Phone()
{
    return GameDetail::ScriptOf<PhoneBehaviour>(GameDetail::Tag("Message").First());
}

bool NightShowing()
{
    const std::string& s = GameController::Instance().uiState;
    return s == "EndDaySummary" || s == "EndDayNotice";
}

// Back to walking in the kitchen from whatever the random keys left open:
// the pause menu, a dialogue, a station, a screen, another level.
void Settle(Player& player)
{
    GameController& game = GameController::Instance();
    const DialogueSystem& dialogue = DialogueSystem::Instance();
    Walk walk(player);
    for (int i = 0; i < 30 && player.Running(); ++i)
    {
        const std::string level = player.LevelName();
        if (!player.PendingLevelName().empty() || game.fading)
            player.Seconds(0.5);
        else if (FrameClock::Instance().m_paused)
            player.Tap(kPauseKey);
        else if (level == "MainMenu")
        {
            // The pause menu's return question was answered: load again.
            player.Seconds(0.5);
            while (MenuManager::Instance().Selection() != 1 && player.Running())
                player.Tap(MenuManager::Instance().Selection() < 1 ? kStickDown : kStickUp);
            player.Tap(kConfirm);
            player.Seconds(1.0);
        }
        else if (dialogue.isOpen || NightShowing() || game.uiState == "RecipeResult")
            player.Tap(kConfirm);
        // The cutscene flag stays set in a kitchen loaded from the main menu
        // (it is the town's to clear): only the town shows its pictures.
        else if (game.cutsceneShowing && level != "Interior")
            player.Tap(kConfirm);
        else if (level == "ExteriorZone1")
            walk.Through({{1200.0f, 100.0f}, {1560.0f, 0.0f}}, 10.0, 20.0f);
        else if (level == "Exterior")
        {
            walk.Through({{-1620.0f, -1300.0f}, {-1620.0f, -1620.0f}}, 10.0);
            player.Tap(kConfirm);
        }
        else if (level != "Interior")
            player.Seconds(0.5);
        else if (game.uiState != "PlayerCamera" || ShopSystem::Instance().isOpen)
            player.Tap(kBack);
        else if (const PhoneBehaviour* phone = Phone(); phone && phone->planOpen)
        {
            // The restoration plan (Y, or a new town stage) closes on B
            // once it has slid in.
            if (!phone->animating)
                player.Tap(kBack);
        }
        else if (game.cookingActive)
        {
            // A dish on the go keeps the player from bed; out of the back
            // door and in again leaves it.
            walk.Through({{-200.0f, 250.0f}, {-361.0f, 500.0f}}, 10.0, 20.0f);
        }
        else
            return;
        player.Frames(2);
    }
}

// What keeps a player from walking, for failure messages.
std::string Stuck()
{
    const GameController& game = GameController::Instance();
    std::ostringstream s;
    s << "; fading " << game.fading << ", dialogue " << DialogueSystem::Instance().isOpen << ", paused "
      << FrameClock::Instance().m_paused << ", play " << game.playEnabled << ", cooking " << game.cookingActive
      << ", shop " << ShopSystem::Instance().isOpen << ", cutscene " << game.cutsceneShowing << ", right hand "
      << (game.rightHand ? game.rightHand->name : std::string("none"));
    if (const auto* hand = GameDetail::ScriptOf<HandBehaviour>(game.rightHand))
        s << " stunned " << hand->stunTime;
    if (const auto* p = GameDetail::ScriptOf<PlayerController>(game.player))
        s << ", controller minigame " << p->minigameState << " pauses " << p->harvestPause << "/" << p->failPause;
    else
        s << ", no player controller (player " << game.player << ")";
    if (const PhoneBehaviour* phone = Phone())
        s << ", plan open " << phone->planOpen << " animating " << phone->animating;
    s << ", B state " << static_cast<int>(InputManager::Instance().gamepad.buttons[PadButton::B]);
    return s.str();
}

// From walking in the kitchen: to bed, through the night's screens to the
// next morning.
void ToBed(Player& player)
{
    GameController& game = GameController::Instance();
    const int day = game.DaysPassed;
    Walk walk(player);
    for (int attempt = 0; attempt < 3 && game.DaysPassed == day; ++attempt)
    {
        ASSERT_NO_FATAL_FAILURE(Settle(player));
        if (NightShowing())
            break;
        walk.Through({RandomPlayer::Nearest(), {200.0f, 250.0f}, {380.0f, 380.0f}}, 8.0);
        player.KeyDown(kStickRight);
        player.Frames(2);
        player.KeyUp(kStickRight);
        player.Frames(1);
        player.Tap(kConfirm);
        player.Seconds(0.5);
    }
    ASSERT_TRUE(NightShowing() || game.DaysPassed > day) << Walk::Where() << "; " << player.State() << Stuck();
    for (int i = 0; i < 20 && (NightShowing() || game.fading || !player.PendingLevelName().empty()); ++i)
    {
        player.Seconds(0.5);
        if (NightShowing() && !game.fading)
            player.Tap(kConfirm);
    }
    ASSERT_EQ(game.uiState, "PlayerCamera") << player.State();
    ASSERT_EQ(player.LevelName(), "Interior") << player.State();
}
} // namespace

TEST(PlaythroughRandom, TenDaysOfRandomValidKeysEndWithoutFaultsAndWithASaveThatLoads)
{
    SCOPED_TRACE("seed " + std::to_string(kSeed));
    Player player;
    player.Folder().Configure("MainMenu", 480, 270);
    ASSERT_TRUE(player.Start());
    ASSERT_NO_FATAL_FAILURE(NewGame::WriteSecondDaySave());
    player.BeginRun();
    GameController& game = GameController::Instance();

    // "Load Game" takes up the saved game in the kitchen.
    ASSERT_TRUE(player.RunUntil([&] { return MenuManager::Instance().IsMenuOpen("MainMenuCanvas"); }, 10.0));
    player.Seconds(0.5);
    player.Tap(kStickDown);
    player.Tap(kConfirm);
    ASSERT_TRUE(player.RunUntil([&] { return player.LevelName() == "Interior"; }, 10.0)) << player.State();
    player.Seconds(1.0);
    ASSERT_EQ(player.NewErrorRecords(), "") << "loading";
    RandomPlayer random(player);
    auto faster = std::make_unique<Faster>(kTimeScale);
    std::string records;
    const int firstDay = game.DaysPassed;
    for (int night = 0; game.DaysPassed < firstDay + kDays && night < 2 * kDays; ++night)
    {
        const int day = game.DaysPassed;
        // The player wakes beside the bed; a day begins away from it.
        random.WalkSomewhere();
        if (night == 0)
            random.StockKey();
        for (int i = 0; i < kActsADay && player.Running(); ++i)
            random.Act();
        ASSERT_TRUE(player.Running());
        records += player.NewErrorRecords();
        SCOPED_TRACE("day " + std::to_string(night + 1) + ": " + player.State());
        ASSERT_NO_FATAL_FAILURE(ToBed(player));
        EXPECT_GT(game.DaysPassed, day);
        std::fprintf(stderr, "[day] %d done at game %.1f s: %s\n", game.DaysPassed, FrameClock::Instance().m_scaledTime, player.State().c_str());
    }
    records += player.NewErrorRecords();
    faster.reset();
    EXPECT_GE(game.DaysPassed, firstDay + kDays);
    player.Screenshot("random_days_end");

    // Only the refusals that the keys asked for were recorded.
    std::istringstream lines(records);
    std::string line;
    std::map<std::string, int> refused;
    while (std::getline(lines, line))
    {
        if (line.empty())
            continue;
        bool allowed = false;
        for (const char* message : kRefusals)
            allowed = allowed || line.find(message) != std::string::npos;
        if (allowed)
            ++refused[line.substr(line.find(": ") + 2)];
        else
            ADD_FAILURE() << "error record:" << line;
    }
    for (const auto& [message, n] : refused)
        std::printf("refused %d times: %s\n", n, message.c_str());

    // The last night's save loads with everything as it was.
    ASSERT_NO_FATAL_FAILURE(SaveQuitAndLoad(player));
    EXPECT_EQ(Player::ErrorFileText(), "");
    player.EndRun();
}
