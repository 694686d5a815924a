/*
 * Runs the start, per-frame and stop functions of the game's levels against small towns built in
 * memory. MakeTown creates the entities those functions look up by name or tag, Start places the
 * player, guide and markers from the day and tutorial step, and Run feeds frames to the update
 * hooks. On that base the tests follow the intro slideshow, the ending from victory to credits to
 * prompt, and the sounds of the town. Progress lives in the shared game controller, so a test sets
 * it before Start, which reads it.
 */
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "Engine/Audio/AudioManager.h"
#include "Engine/Graphics/Components/BillboardComponent.h"
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Scripts/Menus/FadeInOutBehaviour.h"
#include "Game/LevelFunctions.h"
#include "Game/Progression.h"
#include "tests/game/NpcTownFixture.h"
#include "tests/support/TestWav.h"

class LevelFunctionsTest : public NpcTownTest
{
protected:
    // The screens every town level carries: the fade overlay in "ShopUI" and
    // "Scn2", the slideshow image in "DialogueUI".
    void MakeTown(const std::string& name)
    {
        MakeLevel(name, {"Scn1", "Scn2", "ShopUI", "DialogueUI"});
        for (const char* sceneName : {"ShopUI", "Scn2"})
        {
            Entity* overlay = Put(sceneName, "FadeInOut");
            // The overlay starts switched off, so finding it on later shows that the level's start
            // did it.
            overlay->AddComponent<UIRenderer>()->m_active = false;
            AddScript<FadeInOutBehaviour>(overlay);
            Tag(overlay, "FadeInOut");
        }
        cutscene = Put("DialogueUI", "Cutscene")->AddComponent<UIRenderer>();
        cutscene->m_active = false;
        cutscene->m_alpha = 0.0f;
        cutscene->m_textureName = "Cutscenes_01.dds";
        Tag(cutscene->owner, "Cutscene");
        player = Put("Scn1", "Player")->GetComponent<Transform>();
        player->trans_ = Vec3(5, 101.5f, 5);
        guide = Put("Scn1", "Guide")->GetComponent<Transform>();
        guide->trans_ = Vec3(1, 2, 3);
        // The odd angles show what Start does to the guide: the tests expect pitch 10 and roll 30
        // to become 0, while yaw 20 stays if she is not placed.
        guide->rot_ = Vec3(10, 20, 30);
        // The markers start lit, so a test that expects one dark proves that the start function
        // switched it off.
        for (const char* marker : {"GuideBillboard", "MeatShopMarker", "FarmMarker", "DoorMarker", "PlayerShopMarker"})
            Put("Scn1", marker)->AddComponent<BillboardComponent>()->m_active = true;
        for (const char* t : {"Cutscenes_01.dds", "Cutscenes_02.dds", "Cutscenes_03.dds", "Cutscenes_04.dds"})
            KnowTexture(t, 7);
    }

    // Two scenes carry an overlay with the same name, so the scene has to be given.
    FadeInOutBehaviour* Fade(const char* sceneName)
    {
        return Script<FadeInOutBehaviour>(level->GetScene(sceneName)->FindEntityByName("FadeInOut").Get<Entity>());
    }

    BillboardComponent* Marker(const char* name)
    {
        return level->GetScene("Scn1")->FindEntityByName(name).Get<Entity>()->GetComponent<BillboardComponent>();
    }

    // The button stays Pressed until this is called with false, so callers run a single frame in
    // between to make it one press.
    void PressA(bool down)
    {
        InputManager::Instance().gamepad.buttons[PadButton::A] = down ? ButtonState::Pressed : ButtonState::Up;
    }

    // Runs the level's per-frame hook for `seconds` of frames of dt.
    void Run(double seconds, double dt)
    {
        // The small tolerance absorbs the rounding of repeated additions. 0.2 seconds at 1/60 must
        // be twelve frames, and without it a sum just under 0.2 would add a thirteenth.
        for (double t = 0.0; t < seconds - 1e-9; t += dt)
        {
            // The step is set before the hooks run, because they read the time of the current
            // frame.
            Tick(dt);
            level->CallUpdateHooks();
        }
    }

    // These point into the town MakeTown built last and are replaced by its next call.
    UIRenderer* cutscene = nullptr;
    Transform* player = nullptr;
    Transform* guide = nullptr;
};

TEST_F(LevelFunctionsTest, TableHoldsTheFiveLevelsAndNoOthers)
{
    const auto& table = LevelFunctionTable();
    std::vector<std::string> names;
    for (const auto& [name, functions] : table)
        names.push_back(name);
    // The names are compared in the table's own order, so a level added, dropped or renamed fails
    // here.
    EXPECT_EQ(names, (std::vector<std::string>{"Exterior", "ExteriorZone1", "ExteriorZone4", "Interior", "MainMenu"}));
    for (const auto& [name, functions] : table)
        EXPECT_TRUE(functions.start && functions.stop) << name;
    // A level whose name is not in the table is still constructed, just without an init hook.
    EXPECT_EQ(Level("Nowhere").hooks[Level::InitHook], nullptr);
}

TEST_F(LevelFunctionsTest, InteriorPlacesThePlayerAtTheDoorUnlessTheDayKeepsIt)
{
    // Coming from a town level puts the player at the door. The keep flag or the main menu as
    // origin leaves the position MakeTown gave, {5, 101.5, 5}.
    struct Case
    {
        const char* from;
        bool keep;
        Vec3 expected;
    } cases[] = {
        {"ExteriorZone1", false, {-361.0f, 101.5f, 398.0f}},
        {"Exterior", false, {-361.0f, 101.5f, 398.0f}},
        {"ExteriorZone1", true, {5, 101.5f, 5}},
        {"MainMenu", false, {5, 101.5f, 5}},
    };
    for (const Case& c : cases)
    {
        MakeTown("Interior");
        Entity* stove = Put("Scn1", "Stove");
        Tag(stove, "Stove");
        Game().previousLevelName = c.from;
        Game().keepPlayerPosition = c.keep;
        // A leftover cooking time is planted here to see Start reset it.
        Game().cookingTime = 4.0f;
        level->Start();
        EXPECT_EQ(player->trans_, c.expected) << c.from << " " << c.keep;
        if (c.expected.x == -361.0f)
        {
            // Facing into the kitchen, away from the door at z 505: the
            // player's front is its +z turned by the yaw.
            EXPECT_EQ(player->rot_.y, 155.0f);
            // The cosine of 155 degrees is about -0.91, so the front points towards lower z, away
            // from the door.
            EXPECT_LT(std::cos(player->rot_.y * 3.14159265f / 180.0f), -0.8f);
        }
        // The keep flag serves one start only and is cleared even when it was not set.
        EXPECT_FALSE(Game().keepPlayerPosition);
        EXPECT_EQ(Game().uiState, "PlayerCamera");
        EXPECT_EQ(Game().cookingTime, 0.0f);
        EXPECT_EQ(Game().stove, stove);
        level->Stop();
        // Stop must drop the pointer, since the next round replaces the level that owns the stove.
        EXPECT_EQ(Game().stove, nullptr);
    }
}

TEST_F(LevelFunctionsTest, MarkersShowOnlyOnDayOneAtTheirStep)
{
    // Steps 3, 6 and 7 light the meat shop, farm and door markers in turn. The last row repeats
    // step 3 on day 2, when all three stay dark.
    struct Case
    {
        int day;
        unsigned step;
        bool meat, farm, door;
    } cases[] = {
        {1, 3, true, false, false},
        {1, 6, false, true, false},
        {1, 7, false, false, true},
        {2, 3, false, false, false},
    };
    for (const Case& c : cases)
    {
        MakeTown("ExteriorZone4");
        Game().DaysPassed = c.day;
        Game().Progression = c.step;
        level->Start();
        EXPECT_EQ(Marker("MeatShopMarker")->m_active, c.meat) << c.day << "/" << c.step;
        EXPECT_EQ(Marker("FarmMarker")->m_active, c.farm) << c.day << "/" << c.step;
        EXPECT_EQ(Marker("DoorMarker")->m_active, c.door) << c.day << "/" << c.step;
        // The controller keeps the marker whether it is lit or not, so that a later step can
        // switch it.
        EXPECT_EQ(Game().meatShopMarker, Marker("MeatShopMarker"));
        level->Stop();
    }
}

// A level change in the application's order: the farm is built while the
// town runs, the town stops and is destroyed, then the farm starts. Nothing
// the game controller kept of the town may survive into the farm, where the
// tutorial's sixth step would light the town's freed farm marker.
TEST_F(LevelFunctionsTest, NoPointerOfAStoppedLevelSurvivesIntoTheNext)
{
    MakeTown("Exterior");
    Game().DaysPassed = 1;
    Game().Progression = 5;
    level->Start();
    Level* town = level;
    Entity* keeper = Put("Scn1", "ShopKeeper");
    // These two are set by hand to play the part of references picked up while the town was
    // running.
    Game().meatShopNpcEntity = keeper->GetHandle();
    Game().heldPlate = keeper;
    ASSERT_NE(Game().farmMarker, nullptr);
    // The addresses are noted while the town is alive. After its destruction they are only
    // compared, never followed.
    std::vector<const void*> townParts;
    for (const char* name : {"GuideBillboard", "MeatShopMarker", "FarmMarker", "DoorMarker", "PlayerShopMarker"})
        townParts.push_back(Marker(name));

    // The town stays reachable through its own pointer while the fixture moves on to the farm.
    // Because the farm is built before the town is destroyed, none of its markers can reuse an
    // address from the list.
    level = nullptr;
    MakeTown("ExteriorZone1"); // built, not started
    Level* farm = level;
    // The town has to be the current level while it stops and is destroyed, and the farm has to be
    // current before it starts.
    Application::Instance().m_currentLevel = town;
    town->Stop();
    town->Destroy();
    Application::Instance().m_currentLevel = farm;
    farm->Start();

    GameController& game = Game();
    for (const void* kept : {static_cast<const void*>(game.guideMarker), static_cast<const void*>(game.doorMarker),
                             static_cast<const void*>(game.farmMarker), static_cast<const void*>(game.meatShopMarker),
                             static_cast<const void*>(game.playerShopMarker)})
        EXPECT_EQ(std::count(townParts.begin(), townParts.end(), kept), 0) << kept;
    EXPECT_EQ(game.heldPlate, nullptr);
    EXPECT_FALSE(game.meatShopNpcEntity.Get<Entity>());
    EXPECT_EQ(game.guideMarker, Marker("GuideBillboard")) << "the farm's own marker";
    // Step 6 is the one that lights the farm marker, so a pointer left over from the town would be
    // used right here.
    game.Progression = 6;
    Progression::RunStep(); // lights only a marker of the farm, if any
}

TEST_F(LevelFunctionsTest, ExteriorPlacesTheGuideAndThePlayerByProgress)
{
    // A guide at {1, 2, 3} with yaw 20 was left where MakeTown put her. A height of -9000 means
    // she was put away, far below the town.
    struct Case
    {
        int day;
        unsigned step;
        bool news;
        Vec3 guide;
        float yaw;
        bool requested; // her script is asked to show her
    } cases[] = {
        {1, 0, false, {850, 2, 4640}, 135, true},
        {1, 1, false, {1550, 2, 5250}, 312, true},
        {1, 3, false, {1430, 2, -650}, 250, true},
        {1, 6, false, {-1750, 2, -200}, 90, true},
        {1, 13, false, {-1360, 2, -1220}, 270, true},
        {1, 9, false, {1, 2, 3}, 20, false},
        {2, 16, true, {-1360, 2, -1220}, 270, true},
        {2, 16, false, {-1680, -9000, 530}, 20, false},
        {3, 3, true, {-1680, -9000, 530}, 20, false},
    };
    for (const Case& c : cases)
    {
        MakeTown("Exterior");
        Game().DaysPassed = c.day;
        Game().Progression = c.step;
        Game().stageNewsPending = c.news;
        level->Start();
        const std::string label = std::to_string(c.day) + "/" + std::to_string(c.step);
        EXPECT_EQ(guide->trans_, c.guide) << label;
        EXPECT_EQ(guide->rot_, Vec3(0, c.yaw, 0)) << label;
        EXPECT_EQ(Game().guideRequested, c.requested) << label;
        if (c.step == 0) // the intro starts the player at the harbour
            EXPECT_EQ(player->trans_, Vec3(1050.0f, 101.5f, 4800.0f)) << label;
        else
        {
            EXPECT_EQ(player->trans_, Vec3(-1850.0f, 101.5f, -1650.0f)) << label;
            EXPECT_EQ(player->rot_.y, 180.0f);
        }
        EXPECT_EQ(Game().playerRef.Get<Entity>(), player->owner);
        // Pending news lights her marker from day 2 on, even in the row for day 3, step 3, where
        // she herself is put away.
        if (c.news && c.day > 1)
        {
            EXPECT_TRUE(Game().guideMarker->m_active);
        }
        level->Stop();
    }

    // The shipped town names the guide's marker "GuideMarker": it is found
    // after the guide and still lit for her news.
    MakeTown("Exterior");
    // The old name is taken away so that the lookup can succeed only through GuideMarker. The new
    // marker starts dark, so its light must come from Start.
    level->GetScene("Scn1")->FindEntityByName("GuideBillboard").Get<Entity>()->name = "OtherBillboard";
    BillboardComponent* marker = Put("Scn1", "GuideMarker")->AddComponent<BillboardComponent>();
    marker->m_active = false;
    Game().DaysPassed = 2;
    Game().Progression = 15;
    Game().stageNewsPending = true;
    level->Start();
    EXPECT_EQ(Game().guideMarker, marker);
    EXPECT_TRUE(marker->m_active);
    level->Stop();

    // A new game begins at the harbour.
    MakeTown("Exterior");
    Game().DaysPassed = 1;
    Game().Progression = 0;
    level->Start();
    EXPECT_EQ(player->trans_, Vec3(1050, 101.5f, 4800));
    EXPECT_TRUE(Game().cutsceneShowing);
    // At speed 0 the overlay is switched on but does not fade by itself. The end of the slideshow
    // sets the speed back to 1.
    EXPECT_EQ(Fade("ShopUI")->fadeSpeed, 0.0f);
    EXPECT_TRUE(
        level->GetScene("ShopUI")->FindEntityByName("FadeInOut").Get<Entity>()->GetComponent<UIRenderer>()->m_active);
}

TEST_F(LevelFunctionsTest, IntroSlideshowAdvancesOnAAtFullOpacityAndGivesPlayBack)
{
    MakeTown("ExteriorZone4");
    Game().DaysPassed = 1;
    Game().Progression = 0;
    level->Start();
    ASSERT_TRUE(Game().cutsceneShowing);
    EXPECT_EQ(Game().fadeSpeed, 2.0f);

    const double dt = 0.05;
    // Ten frames of 0.05 at 2 per second add up to exactly the full opacity of 1.
    Run(0.5, dt); // fades in at 2 per second
    EXPECT_EQ(cutscene->m_alpha, 1.0f);
    EXPECT_FALSE(Game().playEnabled);
    // Without a press the first picture must stay, however long it is shown.
    Run(2.0, dt); // waits for A
    EXPECT_EQ(cutscene->m_textureName, "Cutscenes_01.dds");

    for (const char* next : {"Cutscenes_02.dds", "Cutscenes_03.dds"})
    {
        // One frame of A starts the fade-out, which takes half a second. After 0.6 seconds the
        // next picture is in place, and another 0.6 bring it to full opacity.
        PressA(true);
        Run(dt, dt);
        PressA(false);
        Run(0.6, dt);
        EXPECT_EQ(cutscene->m_textureName, next);
        Run(0.6, dt);
        EXPECT_EQ(cutscene->m_alpha, 1.0f);
    }
    // A on the third picture ends the intro instead of showing the fourth, which belongs to the
    // ending.
    PressA(true);
    Run(dt, dt);
    PressA(false);
    Run(0.6, dt);
    EXPECT_FALSE(Game().cutsceneShowing);
    EXPECT_TRUE(Game().playEnabled);
    EXPECT_FALSE(cutscene->m_active);
    // The slideshow's faster fade must not outlive it: the controller goes back to 0.5 and the
    // overlay to 1.
    EXPECT_EQ(Game().fadeSpeed, 0.5f);
    EXPECT_EQ(Fade("ShopUI")->fadeSpeed, 1.0f);
}

// Sets up a town at the end of the story with all the ending's screens. The ending runs through
// victoryScreen 2 for the victory, 1 for the credits, 3 for the prompt and 0 when it is over.
// Within a screen, victoryPhase 1 is the hold after the fade-in and 2 the fade-out.
class EndingTest : public LevelFunctionsTest
{
protected:
    void SetUp() override
    {
        LevelFunctionsTest::SetUp();
        MakeTown("Exterior");
        credits = Put("ShopUI", "Credits")->GetComponent<Transform>();
        credits->sca_.y = 1000.0f;
        creditsRenderer = credits->owner->AddComponent<UIRenderer>();
        creditsImage = Put("ShopUI", "CreditsImage")->AddComponent<UIRenderer>();
        victory = Put("ShopUI", "VictoryImage")->AddComponent<UIRenderer>();
        Entity* glowEntity = Put("ShopUI", "VictoryGlow");
        glow = glowEntity->AddComponent<UIRenderer>();
        glowTransform = glowEntity->GetComponent<Transform>();
        prompt = Put("ShopUI", "ContinueImage")->AddComponent<FontComponent>();
        // The screens start switched off, so a test that finds one active knows the ending turned
        // it on.
        for (UIRenderer* r : {creditsRenderer, creditsImage, victory, glow})
            r->m_active = false;
        prompt->m_active = false;

        // The tutorial's last step is done and asks for the final cutscene.
        Game().DaysPassed = 4;
        Game().Progression = 19;
        level->Start();
        // The request is made after Start, so nothing the start function resets can cancel it.
        Game().finalCutscenePending = true;
        Game().cutsceneShowing = true;
        cutscene->m_alpha = 1.0f;
    }

    // Frames until the condition holds; the time they took.
    template <class F>
    double RunUntil(F done, double dt, double limit = 120.0)
    {
        double t = 0.0;
        while (!done() && t < limit)
        {
            Tick(dt);
            level->CallUpdateHooks();
            t += dt;
        }
        return t;
    }

    // Shows the final image, presses A and lets it fade out into the ending.
    void ReachVictory(double dt)
    {
        // The first frame picks up the pending request and swaps in the final picture.
        Run(dt, dt);
        ASSERT_EQ(cutscene->m_textureName, "Cutscenes_04.dds");
        ASSERT_FALSE(Game().playEnabled);
        PressA(true);
        Run(dt, dt);
        PressA(false);
        RunUntil([&] { return Game().victoryScreen == 2; }, dt);
        // The state is checked again because RunUntil also returns when its limit runs out. A
        // failed assertion leaves only this helper, not the calling test.
        ASSERT_EQ(Game().victoryScreen, 2);
    }

    Transform* credits = nullptr;
    UIRenderer* creditsRenderer = nullptr;
    UIRenderer* creditsImage = nullptr;
    UIRenderer* victory = nullptr;
    UIRenderer* glow = nullptr;
    Transform* glowTransform = nullptr;
    FontComponent* prompt = nullptr;
};

TEST_F(EndingTest, VictoryCreditsAndPromptRunToTheirTimesAndPlayResumes)
{
    const double dt = 0.01;
    ReachVictory(dt);
    EXPECT_TRUE(victory->m_active);
    EXPECT_TRUE(glow->m_active);
    // The final picture, drawn in front of the ending, stays faded out
    // behind the victory and the credits.
    float finalPicture = 0.0f;
    // Wraps a condition so that the picture's highest opacity is recorded before each frame. The
    // condition is captured by copy because the returned lambda outlives the parameter.
    const auto finalPictureOut = [&](auto done) {
        return [&, done] {
            finalPicture = std::max(finalPicture, cutscene->m_alpha);
            return done();
        };
    };

    // Half a second in at fadeSpeed 2, the hold of 3 s, half a second out;
    // the glow turns 40 degrees per second all along.
    EXPECT_NEAR(RunUntil(finalPictureOut([&] { return Game().victoryPhase == 1; }), dt), 0.5, 0.02);
    // Half a second at 40 degrees per second gives 20. After the whole 4 seconds the same rate
    // gives 160.
    EXPECT_NEAR(glowTransform->rot_.z, 20.0f, 1.0f);
    // The tolerance of 0.02 allows two frames of 0.01 either way.
    EXPECT_NEAR(RunUntil(finalPictureOut([&] { return Game().victoryPhase == 2; }), dt), 3.0, 0.02);
    EXPECT_NEAR(RunUntil(finalPictureOut([&] { return Game().victoryScreen == 1; }), dt), 0.5, 0.02);
    EXPECT_NEAR(glowTransform->rot_.z, 160.0f, 2.0f);
    EXPECT_FALSE(victory->m_active);
    EXPECT_TRUE(creditsImage->m_active);
    EXPECT_TRUE(creditsRenderer->m_active);
    EXPECT_EQ(credits->trans_.y, -950.0f);

    RunUntil(finalPictureOut([&] { return Game().victoryPhase == 1; }), dt);
    // The credits travel from -950 to 950, which is 1900 units in 30 seconds or about 63 per
    // second.
    EXPECT_NEAR(RunUntil(finalPictureOut([&] { return Game().victoryPhase == 2; }), dt), 30.0, 0.05);
    EXPECT_GE(credits->trans_.y, 950.0f);
    EXPECT_EQ(finalPicture, 0.0f) << "the final picture over the victory or the credits";
    // The opacity is no longer recorded from here on, because the final picture comes back behind
    // the prompt.
    RunUntil([&] { return Game().victoryScreen == 3; }, dt);
    EXPECT_FALSE(creditsImage->m_active);
    EXPECT_TRUE(prompt->m_active);

    RunUntil([&] { return Game().victoryPhase == 1; }, dt);
    // Five seconds without A must change nothing: the prompt has no time limit.
    Run(5.0, dt); // the prompt waits for A
    EXPECT_EQ(Game().victoryScreen, 3);
    EXPECT_FALSE(Game().playEnabled);
    // Over the final picture again, not over a black screen.
    EXPECT_TRUE(cutscene->m_active);
    EXPECT_EQ(cutscene->m_alpha, 1.0f);
    // A single press fades the prompt out, and then the final picture goes and play is handed
    // back.
    PressA(true);
    Run(dt, dt);
    PressA(false);
    RunUntil([&] { return Game().victoryScreen == 0; }, dt);
    EXPECT_FALSE(prompt->m_active);
    EXPECT_FALSE(Game().cutsceneShowing);
    EXPECT_TRUE(Game().playEnabled);
    EXPECT_FALSE(cutscene->m_active);
    EXPECT_EQ(Fade("ShopUI")->fadeSpeed, 1.0f);

    // Each stage must have left its message. Neither the order nor the number of messages is
    // checked.
    const std::vector<std::string> log = NewLog();
    for (const char* message :
         {"Finished cutscene 4", "Finished victory fade in", "Finished stationary fade in", "Finished victory fade out",
          "Finished scrolling credits fade in", "Finished scrolling credits", "Finished continue fade in",
          "Finished continue fade out"})
        EXPECT_NE(std::find(log.begin(), log.end(), message), log.end()) << message;
}

// The credits take their 30 seconds at any frame rate, even when the frame
// that starts them is a long one.
TEST_F(EndingTest, CreditsScrollByEachFramesOwnTimeStep)
{
    // Three different steps are used: 1/30 up to the scroll, one of 0.064, then 1/120. If the
    // first step set the pace for good, each later frame would move 7.7 times too far and the
    // credits would end after about 4 seconds.
    const double dt = 1.0 / 30.0;
    ReachVictory(dt);
    RunUntil([&] { return Game().victoryScreen == 1; }, dt);
    RunUntil([&] { return Game().victoryPhase == 1; }, dt);
    Tick(0.064); // a hitch on the first scrolling frame
    level->CallUpdateHooks();
    const double rest = RunUntil([&] { return Game().victoryPhase == 2; }, 1.0 / 120.0);
    EXPECT_NEAR(rest + 0.064, 30.0, 0.05);
}

TEST_F(EndingTest, MissingEndingScreensAreSkippedAndPlayStillResumes)
{
    // A town without the victory image, the credits or the prompt.
    for (const char* name : {"Credits", "CreditsImage", "VictoryImage", "ContinueImage"})
        level->GetScene("ShopUI")->DestroyEntity(level->GetScene("ShopUI")->FindEntityByName(name));
    // The destroyed entities have to be gone before the init function looks the names up again.
    level->ProcessLifecycle();
    // Start has already stored pointers to the screens, so the init function is run once more to
    // replace them. The two flags are then set again in case it cleared them.
    ExteriorInit(*level);
    Game().finalCutscenePending = true;
    Game().cutsceneShowing = true;
    EXPECT_EQ(Game().victoryImageRenderer, nullptr);

    const double dt = 0.05;
    ReachVictory(dt);
    // The limit of 10 seconds is shorter than the credits' 30, so the test passes only if the
    // absent screens are really skipped.
    RunUntil([&] { return !Game().cutsceneShowing; }, dt, 10.0);
    EXPECT_EQ(Game().victoryScreen, 0);
    EXPECT_TRUE(Game().playEnabled);
}

// Adds a running audio manager with generated sound files to the town. The tests count the
// channels in a sound group, and a channel stays counted until the next audio update, which a test
// calls only where it wants finished ones removed.
class ShipHornTest : public LevelFunctionsTest
{
protected:
    void SetUp() override
    {
        LevelFunctionsTest::SetUp();
        // The dummy driver lets the test run without a sound device. The last argument 0 keeps a
        // driver already chosen in the environment, and the call must come before Init.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        sounds = std::make_unique<TempFolder>("horn");
        for (const char* name :
             {"Audio_ShipHorn.wav", "Audio_ExteriorBGM.wav", "Audio_DayAmbience.wav", "Audio_NightAmbience.wav"})
            WriteTestWav((*sounds / name).string(), 10000);
        AudioManager::Instance().soundFolder = sounds->Path().string() + "/";
        AudioManager::Instance().Init();
        ASSERT_TRUE(AudioManager::IsReady());
    }
    void TearDown() override
    {
        // The level stops while audio still runs, because Stop ends its music. The music handle is
        // dropped before Shutdown, and the folder is removed once the manager no longer uses it.
        if (level)
        {
            level->Stop();
            level->Destroy();
            level = nullptr;
        }
        Game().levelMusic = SoundHandle();
        AudioManager::Instance().Shutdown();
        AudioManager::Instance().soundFolder = "Assets/Audio/";
        sounds.reset();
        LevelFunctionsTest::TearDown();
    }
    // Channels started on the group and not yet freed by an audio update.
    static std::size_t Started(std::uint8_t group) { return AudioManager::Instance().GetGroup(group)->channels.size(); }
    // Owns the folder the sound files are read from, so it has to last until audio is shut down.
    std::unique_ptr<TempFolder> sounds;
};

TEST_F(ShipHornTest, HornSoundsOnceAt0635WithoutACutscene)
{
    MakeTown("Exterior");
    Game().DaysPassed = 2;
    Game().Progression = 19;
    level->Start();
    ASSERT_FALSE(Game().cutsceneShowing);

    Game().hour = 6;
    Game().minute = 34;
    Run(0.2, 1.0 / 60.0);
    EXPECT_EQ(Started(AudioGroup::Effects), 0u);
    // The minute stays at 35 for all twelve frames, but the horn may start in just one of them.
    Game().minute = 35; // one game minute: twelve frames
    Run(0.2, 1.0 / 60.0);
    EXPECT_EQ(Started(AudioGroup::Effects), 1u);
    // No audio update has run, so the count of 1 is still the first horn. A second one would make
    // it 2.
    Game().minute = 36;
    Run(0.2, 1.0 / 60.0);
    EXPECT_EQ(Started(AudioGroup::Effects), 1u);

    // With a cutscene on screen the horn stays silent.
    Game().minute = 35;
    Game().cutsceneShowing = true;
    cutscene->m_textureName = "Objective_Cook1OnionChicken.dds";
    Run(0.2, 1.0 / 60.0);
    EXPECT_EQ(Started(AudioGroup::Effects), 1u);
}

TEST_F(ShipHornTest, AmbienceFollowsTheHourAndEndsAtNoon)
{
    // Morning and evening have ambience, while noon and 03:00 have none. The music plays at all
    // four hours.
    struct Case
    {
        int hour;
        std::size_t ambience;
    } cases[] = {{7, 1}, {12, 0}, {19, 1}, {3, 0}};
    for (const Case& c : cases)
    {
        // The hour is set before Start, which chooses the ambience from it.
        Game().hour = c.hour;
        Game().minute = 30;
        MakeTown("ExteriorZone4");
        level->Start();
        EXPECT_EQ(Started(AudioGroup::Ambience), c.ambience) << c.hour;
        EXPECT_TRUE(Game().levelMusic.IsPlaying());
        level->Stop();
        EXPECT_FALSE(Game().levelMusic.IsPlaying());
        // The update frees the stopped channels, so the next case counts from zero.
        AudioManager::Instance().Update();
    }
    // Morning ambience stops once the clock reaches noon.
    Game().hour = 7;
    MakeTown("ExteriorZone4");
    level->Start();
    // The clock moves on while the level runs, so here the update hook and not Start has to end
    // the ambience.
    Game().hour = 12;
    Run(0.1, 0.05);
    AudioManager::Instance().Update();
    EXPECT_EQ(Started(AudioGroup::Ambience), 0u);
}
