// The town's and the farm's stations, played by the keys of the shipped key
// bindings: the player walks up to each until its prompt shows, stands there
// (the prompt stays), and the confirm key, or walking in where the station is
// a gate, does what the prompt names. Patches the town has not reached stay
// silent and start nothing; the pull names the key that pulls.
#include <cmath>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/Events.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/BillboardComponent.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Physics/RigidBodyComponent.h"
#include "Engine/Scripts/Player/PlayerController.h"
#include "Engine/Scripts/Shop/PlayerShopBehaviour.h"
#include "Game/DialogueSystem/DialogueSystem.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"
#include "Game/ShopSystem/ShopSystem.h"
#include "tests/playthrough/Player.h"
#include "tests/playthrough/Sight.h"
#include "tests/support/CameraView.h"
#include "tests/support/Picture.h"
#include "tests/support/PromptKeys.h"
#include "tests/world/OutdoorVisit.h"

namespace fs = std::filesystem;

namespace
{
using PromptKeys::BoundKey;
using PromptKeys::PictureWords;

// Null means either that no renderer was found under the tag or that it is switched off. Callers
// can therefore use the result as a plain yes or no, and must check it before reading the texture
// name.
const UIRenderer* Shown(const char* tag)
{
    const GameDetail::Tag t(tag);
    const UIRenderer* r = GameDetail::ComponentOf<UIRenderer>(t.First());
    return r && r->m_active ? r : nullptr;
}

// The menu board and the meat shop both show their prompt through the ShopFeedback tag, so being
// visible is not enough: the texture name tells which station is speaking. The name is captured by
// value because the predicate is stored in a Station and outlives this call.
std::function<bool()> ShopPromptOf(const std::string& picture)
{
    return [picture] {
        const UIRenderer* r = Shown("ShopFeedback");
        return r && r->m_textureName == picture;
    };
}

bool TalkPromptShown()
{
    const UIRenderer* prompt = DialogueSystem::Instance().prompt;
    return prompt && prompt->m_active;
}

// Covers the door or field prompt, the shop prompt and the talk prompt. XToPull is not among them,
// since it belongs to a pull already started.
bool NoPrompt()
{
    return !Shown("AToEnter") && !Shown("ShopFeedback") && !TalkPromptShown();
}

// Looked up again on every call, so no pointer is held across the level changes that the gates
// cause.
PlayerController* Controller()
{
    return Sight::ScriptOn<PlayerController>(GameController::Instance().player);
}

// 0 is walking, 1 to 4 are the pulls at the patches and 5 is fishing, as the rows in Runs() use
// them. Without a controller the result is -1, so Playing(0) fails instead of taking a missing
// player for an idle one.
int Minigame()
{
    const PlayerController* c = Controller();
    return c ? c->minigameState : -1;
}

std::function<bool()> Playing(int state)
{
    return [state] { return Minigame() == state; };
}

// Only category 0 counts. In the guide rows the expected sequence equals the run's step: 5, 12 or
// 15.
std::function<bool()> DialogueOf(int sequence)
{
    return [sequence] {
        const DialogueSystem& d = DialogueSystem::Instance();
        return d.isOpen && d.currentCategory == 0 && d.currentSequence == sequence;
    };
}

bool BoardOpen()
{
    const auto* board = Sight::ScriptOn<PlayerShopBehaviour>(Sight::Named("MenuBoard"));
    return board && board->menuState == 1;
}

// Rows fill this by position and leave off trailing fields, so changing the order of the members
// changes the meaning of every row. Three kinds come out of it: walkIn marks a gate; otherwise a
// null prompted marks a silent station; the rest show a prompt and take the confirm key.
struct Station
{
    std::string name;
    std::string level;                  // where it stands
    Vec2 from;                          // the player is put here
    Vec2 towards;                       // and walks this way until prompted (towards the guide: her place)
    std::function<bool()> prompted;     // the prompt naming it shows; null: it must stay silent
    std::function<bool()> answered;     // what the prompt names happened (silent: still nothing)
    bool walkIn = false;                // a gate: walking in is the answer, no key
    // Called once the level is ready and before the player is put at the start point.
    std::function<void()> before;       // the state it needs
    // Called only for stations with a prompt; gates and silent stations move on to the next row
    // without it.
    std::function<void(Player&)> after; // back to walking
    std::string silentOne;              // a silent station: the entity the player's front must reach
};

// One run is one game session, and its stations are played in the order listed. State carries over
// from row to row: the closed river must come before the row that unlocks fishing, and the farm
// gate must come before the rows that stand on the farm.
struct StationRun
{
    std::string name;
    std::string level;
    int day;
    unsigned step;
    int town; // the town stage reached
    std::vector<Station> stations;
};

// GoogleTest needs these names to be unique and made of letters, digits or underscores, so a new
// run's name must keep to that.
std::string Name(const ::testing::TestParamInfo<StationRun>& info)
{
    return info.param.name;
}

// The three keys are read from the bindings once, during static initialisation, so a changed
// binding changes what the tests press.
const int kConfirm = BoundKey("B_A");
const int kBack = BoundKey("B_B");
const int kPull = BoundKey("B_X");

void Leave(Player& player)
{
    // A running fade counts as not yet out, so the key may be tapped again while it lasts. The cap
    // of 8 rounds, each with a half-second wait, stops a screen that will not close from hanging
    // the test.
    for (int i = 0; i < 8 && (ShopSystem::Instance().isOpen || BoardOpen() || GameController::Instance().fading); ++i)
    {
        player.Tap(kBack);
        player.Seconds(0.5);
    }
    EXPECT_FALSE(ShopSystem::Instance().isOpen || BoardOpen()) << "the key to leave does not close it";
}

// Back from the menu board; a change of the menu shows the take-away cooks'
// bubble.
void LeaveTheBoard(Player& player)
{
    Leave(player);
    // The visit to the board picks no new menu, so the event is raised by hand; two frames then
    // pass before the bubbles are counted.
    EventHandler<ChefEvent>::Instance().Dispatch();
    player.Frames(2);
    int bubbles = 0, cooks = 0;
    const Level* level = Application::Instance().m_currentLevel;
    for (const Scene& scene : level->scenes)
        for (const auto& [id, record] : scene.entities)
            if (const Entity* e = record.handle.Get<Entity>(); e && e->name == "Bubble")
            {
                // Counts entities named Bubble, one taken for each cook. A bubble without an
                // active billboard raises this count but not the other, which makes the comparison
                // below fail.
                ++cooks;
                const auto* b = e->GetComponent<BillboardComponent>();
                bubbles += b && b->m_active ? 1 : 0;
            }
    // Without this check a level with no bubbles at all would pass the next one as 0 equal to 0.
    EXPECT_GT(cooks, 0) << "no cook at the take-away";
    EXPECT_EQ(bubbles, cooks) << "a cook shows no bubble for the new menu";
}

void ReadOut(Player& player)
{
    // Each tap moves the talk on, and the cap of 40 keeps a dialogue that never closes from
    // looping forever.
    for (int i = 0; i < 40 && DialogueSystem::Instance().isOpen; ++i)
    {
        player.Tap(kConfirm);
        player.Seconds(0.3);
    }
    player.Seconds(1.0);
}

// A pull started at a patch: its key is named, and that key ends it.
void Pull(Player& player)
{
    const UIRenderer* pullPrompt = Shown("XToPull");
    // A failed ASSERT here leaves only this function, which avoids the null dereference below; the
    // failure is still recorded against the test.
    ASSERT_NE(pullPrompt, nullptr) << "the pull names no key";
    const std::string words = PictureWords(pullPrompt->m_textureName);
    ASSERT_FALSE(words.empty()) << pullPrompt->m_textureName;
    // The picture's words must begin with the key and a colon. With a key code of 88, which is the
    // letter X, the first two characters have to be "X:".
    EXPECT_EQ(words.substr(0, 2), std::string(1, static_cast<char>(kPull)) + ":")
        << "\"" << words << "\" names another key than the one bound to the pull";
    player.Tap(kPull);
    EXPECT_TRUE(player.RunUntil([] { return Minigame() == 0; }, 5.0)) << "the named key does not end the pull";
    EXPECT_EQ(Shown("XToPull"), nullptr);
    player.Seconds(2.5); // the pause after a pull
}

void LeaveFishing(Player& player)
{
    player.Tap(kBack);
    EXPECT_TRUE(player.RunUntil([] { return Minigame() == 0; }, 3.0));
    player.Seconds(1.5);
}

std::function<bool()> Entering(const std::string& level)
{
    // A level change goes through a pending level before it becomes the current one. Accepting
    // both makes the answer hold whichever side of the switch the frame falls on.
    return [level] {
        const Application& app = Application::Instance();
        return (app.m_pendingLevel && app.m_pendingLevel->name == level) ||
               (app.m_currentLevel && app.m_currentLevel->name == level);
    };
}

// A patch the town has not reached: silent, and confirm starts nothing.
Station Locked(const std::string& name, const std::string& patch, Vec2 from, Vec2 towards)
{
    // The null prompt is what marks the station as silent, and Playing(0) is the answer that must
    // still hold after confirm is pressed.
    Station s{name, "ExteriorZone1", from, towards, nullptr, Playing(0)};
    s.silentOne = patch;
    return s;
}

// The player's front has reached the entity's collider.
bool FrontAt(const std::string& name)
{
    const Entity* target = Sight::Named(name);
    const Entity* front = Sight::PlayerChild("PlayerFront");
    if (!target || !front)
        return false;
    // Over its footprint: a patch lies low, under the front's height.
    const CameraView::Box box = CameraView::ColliderBox(*target);
    // A copy, so that levelling its height below does not move the real entity.
    Vec3 at = front->GetComponent<Transform>()->trans_;
    at.y = box.Centre().y;
    return box.Contains(at, 40.0f);
}

// Positions are ground coordinates, x then z. The restaurant door needs no way back because it
// leaves the level and is the last row of its run.
std::vector<StationRun> Runs()
{
    using Sight::FrontPromptOf;
    // Shared by the river and the pond; the closed river row runs without it and expects silence
    // at the same spot.
    const auto unlockFishing = [] { GameController::Instance().UnlockedObjectList[1] = true; };
    const auto shopOpen = [] { return ShopSystem::Instance().isOpen; };
    return {
        {"TownLaterDay",
         "Exterior",
         2,
         15,
         2,
         {
             {"guide_with_news",
              "Exterior",
              {-1800, -1180},
              {-1360, -1220},
              TalkPromptShown,
              DialogueOf(15),
              false,
              nullptr,
              ReadOut},
             {"meat_shop",
              "Exterior",
              {1500, -750},
              {1800, -750},
              ShopPromptOf("ShopFeedback_MeatShop.dds"),
              shopOpen,
              false,
              nullptr,
              Leave},
             {"menu_board",
              "Exterior",
              {-2010, -1420},
              {-1700, -1400},
              ShopPromptOf("AreaName_Restaurant.dds"),
              BoardOpen,
              false,
              nullptr,
              LeaveTheBoard},
             {"river_closed",
              "Exterior",
              {2100, 600},
              {2400, 600},
              nullptr,
              Playing(0),
              false,
              nullptr,
              nullptr,
              "FishingSpot"},
             {"river",
              "Exterior",
              {2100, 600},
              {2400, 600},
              FrontPromptOf("AreaName_FishingSpot.dds"),
              Playing(5),
              false,
              unlockFishing,
              LeaveFishing},
             {"restaurant_door",
              "Exterior",
              {-1900, -1520},
              {-1500, -1650},
              FrontPromptOf("AreaName_EnterHome.dds"),
              Entering("Interior")},
         }},
        {"TownFirstEvening",
         "Exterior",
         1,
         12,
         1,
         {
             {"guide",
              "Exterior",
              {-1800, -1180},
              {-1360, -1220},
              TalkPromptShown,
              DialogueOf(12),
              false,
              nullptr,
              ReadOut},
         }},
        {"TownToTheFarmAndBack",
         "Exterior",
         2,
         16,
         1,
         {
             {"farm_gate", "Exterior", {-1700, -331}, {-2100, -331}, nullptr, Entering("ExteriorZone1"), true},
             // From the path between the two rows of patches.
             Locked("carrot_patch_locked", "CarrotPatch1", {-500, -400}, {-500, -200}),
             Locked("ginger_patch_locked", "GingerPatch1", {-100, -400}, {-100, -200}),
             Locked("spring_onion_patch_locked", "SpringOnionPatch1", {300, -400}, {300, -200}),
             {"pond",
              "ExteriorZone1",
              {-900, 250},
              {-900, 560},
              FrontPromptOf("AreaName_FishingSpot.dds"),
              Playing(5),
              false,
              unlockFishing,
              LeaveFishing},
             {"town_gate", "ExteriorZone1", {-1150, 0}, {-1550, 0}, nullptr, Entering("Exterior"), true},
         }},
        {"FarmFirstDay",
         "ExteriorZone1",
         1,
         5,
         1,
         {
             {"guide",
              "ExteriorZone1",
              {400, -400},
              {700, -400},
              TalkPromptShown,
              DialogueOf(5),
              false,
              nullptr,
              ReadOut},
             {"onion_patch",
              "ExteriorZone1",
              {-500, -1000},
              {-500, -600},
              FrontPromptOf("AreaName_OnionPatch.dds"),
              Playing(1),
              false,
              nullptr,
              Pull},
             {"back_door", "ExteriorZone1", {1200, 0}, {1600, 0}, nullptr, Entering("Interior"), true},
         }},
        {"FarmAllPatches",
         "ExteriorZone1",
         3,
         16,
         3,
         {
             {"carrot_patch",
              "ExteriorZone1",
              {-500, -400},
              {-500, -200},
              FrontPromptOf("AreaName_CarrotPatch.dds"),
              Playing(2),
              false,
              nullptr,
              Pull},
             {"ginger_patch",
              "ExteriorZone1",
              {-100, -400},
              {-100, -200},
              FrontPromptOf("AreaName_GingerPatch.dds"),
              Playing(3),
              false,
              nullptr,
              Pull},
             {"spring_onion_patch",
              "ExteriorZone1",
              {300, -400},
              {300, -200},
              FrontPromptOf("AreaName_SOnionPatch.dds"),
              Playing(4),
              false,
              nullptr,
              Pull},
         }},
    };
}

class OutdoorStations : public ::testing::TestWithParam<StationRun>
{};
} // namespace

// Sets up the day, step and town stage once, then takes every station through the same course:
// wait for its level, place the player, walk until the station reacts, and check the answer for
// its kind.
TEST_P(OutdoorStations, AnswerTheConfirmKeyWithWhatTheirPromptNames)
{
    const StationRun& run = GetParam();
    Player player;
    player.Folder().Configure(run.level, 960, 540); // prompts do not depend on the size
    ASSERT_TRUE(player.Start());
    GameController& game = GameController::Instance();
    game.DaysPassed = run.day;
    game.Progression = run.step;
    game.townLevel = game.pendingTownLevel = run.town;
    // True for steps 15 to 18 inclusive, so the runs at 15 and 16 have news waiting and those at 5
    // and 12 do not.
    game.stageNewsPending = run.step >= 15 && run.step <= 18;
    game.hour = 10;
    player.BeginRun();
    const fs::path pictures = OutdoorVisit::PictureFolder("stations");
    fs::remove_all(pictures);

    for (const Station& station : run.stations)
    {
        SCOPED_TRACE(station.name);
        // The previous station may have been a gate whose level change is still going on. Placing
        // the player before the new level is in and the fade is over would act on the wrong scene.
        ASSERT_TRUE(player.RunUntil(
            [&] { return player.LevelName() == station.level && !game.fading && game.playEnabled; }, 10.0))
            << player.State();
        if (station.before)
            station.before();
        OutdoorVisit::PutPlayer(station.from);
        player.Frames(4);
        Vec2 towards = station.towards;
        // A test for names that start with "guide", so it also takes in "guide_with_news". The
        // guide's real place replaces the one in the table, which remains the fallback when she is
        // not found.
        if (station.name.rfind("guide", 0) == 0)
            if (const Entity* guide = Sight::Named("Guide"))
                towards = Vec2(guide->GetComponent<Transform>()->trans_.x, guide->GetComponent<Transform>()->trans_.z);
        // Latched over the whole approach, so a prompt that flashes for a single frame at a silent
        // station still counts.
        bool spoke = false;
        const bool there = player.WalkUntil(
            towards.x, towards.y,
            [&] {
                // Asked first because gates also have a null prompted and would otherwise be
                // treated as silent stations.
                if (station.walkIn)
                    return station.answered();
                if (!station.prompted)
                {
                    spoke = spoke || !NoPrompt();
                    return FrontAt(station.silentOne);
                }
                return station.prompted();
            },
            15.0);
        // Written before the assertion, so a failed approach leaves a picture too.
        Picture::OfWindow().WritePng(pictures / (station.name + ".png"));
        ASSERT_TRUE(there) << "never got there or its prompt never showed; " << player.State();
        if (station.walkIn)
        {
            EXPECT_TRUE(player.RunUntil(station.answered, 5.0)) << player.State();
            continue;
        }
        if (!station.prompted)
        {
            player.Seconds(1.0);
            spoke = spoke || !NoPrompt();
            EXPECT_FALSE(spoke) << "a prompt showed";
            player.Tap(kConfirm);
            player.Seconds(1.0);
            // At a silent station this is Playing(0): the player must still be walking a second
            // after the key.
            EXPECT_TRUE(station.answered()) << "confirm did something: " << player.State();
            EXPECT_TRUE(NoPrompt());
            continue;
        }
        // Standing there, the prompt stays.
        int gone = 0;
        // Checked frame by frame for two seconds, so even a short flicker is caught and the
        // message can say how many frames it lasted.
        for (int i = 0; i < Player::kFramesPerSecond * 2; ++i)
        {
            player.Frame();
            gone += station.prompted() ? 0 : 1;
        }
        EXPECT_EQ(gone, 0) << "the prompt went away while the player stood there, in " << gone << " frames";
        player.Tap(kConfirm);
        EXPECT_TRUE(player.RunUntil(station.answered, 5.0))
            << "confirm did not do what the prompt names; " << player.State();
        player.Seconds(0.5);
        Picture::OfWindow().WritePng(pictures / (station.name + "_answered.png"));
        if (station.after)
            station.after(player);
    }
    player.EndRun();
}

// Each run becomes a test of its own, with the run's name as the suffix, so one can be filtered
// and run alone.
INSTANTIATE_TEST_SUITE_P(Shipped, OutdoorStations, ::testing::ValuesIn(Runs()), Name);
