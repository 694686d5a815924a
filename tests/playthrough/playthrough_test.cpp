// The game played from its start through the keyboard alone, in a real
// window over the shipped game folder: each step checks what the player
// sees, keeps a picture of it in the build folder and takes no error record.
// The player follows the guide through the town, buys a chicken at the
// butcher's, pulls an onion at the farm, comes into the kitchen and opens
// the recipe shelf; it stops where the first recipe is chosen.
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/TagRegistry.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Scripts/PlayerController.h"
#include "Engine/Scripts/PlayerFrontBehaviour.h"
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Input/MenuManager.h"
#include "Engine/Platform/Win32Types.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Game/FoodSystemDatabase.h"
#include "Game/GameController.h"
#include "Game/ShopSystem/ShopSystem.h"
#include "Game/LevelSteps.h"
#include "Game/DialogueSystem/DialogueSystem.h"
#include "tests/playthrough/Player.h"

namespace
{
// The shipped key bindings (Config/KeyBindings.xml): the pad's A button and
// the left stick's up and down.
constexpr int kConfirm = '3';
constexpr int kBack = '4';
constexpr int kPutDown = '1';
constexpr int kUp = 'W';
constexpr int kDown = 'S';

// Through the dialogue to its end: a line still appearing is shown whole by
// a first A, and the next A goes on.
bool ReadDialogue(Player& player)
{
    DialogueSystem& dialogue = DialogueSystem::Instance();
    for (int press = 0; press < 80 && dialogue.isOpen; ++press)
        player.Tap(kConfirm);
    player.Frames(4);
    return !dialogue.isOpen;
}

std::pair<float, float> GuideAt()
{
    Entity* guide = GameController::Instance().guideEntity.Get<Entity>();
    const Transform* t = guide ? guide->GetComponent<Transform>() : nullptr;
    return t ? std::pair{t->trans_.x, t->trans_.z} : std::pair{0.0f, 0.0f};
}

using Path = std::vector<Player::Point>;

// Walks the path until the talk prompt shows, presses A and reads the
// dialogue through; whether it opened and closed again.
::testing::AssertionResult Talk(Player& player, const Path& path)
{
    DialogueSystem& dialogue = DialogueSystem::Instance();
    const auto prompted = [&] { return dialogue.prompt && dialogue.prompt->m_active; };
    if (!player.WalkPath(path, prompted, 30.0))
        return ::testing::AssertionFailure() << "no talk prompt on the way to (" << path.back().first << ", "
                                             << path.back().second << "); " << player.State();
    player.Tap(kConfirm);
    if (!player.RunUntil([&] { return dialogue.isOpen; }, 2.0))
        return ::testing::AssertionFailure() << "A opened no dialogue; " << player.State();
    player.Screenshot("talk_" + std::to_string(dialogue.currentCategory) + "_" +
                      std::to_string(dialogue.currentSequence));
    if (!ReadDialogue(player))
        return ::testing::AssertionFailure() << "the dialogue stays open at line " << dialogue.currentLine;
    return ::testing::AssertionSuccess();
}

// The path and then the guide, wherever she stands now.
Path ToGuide(Path path)
{
    path.push_back(GuideAt());
    return path;
}

// The town's roads, from the harbour to the square, the market's south
// side and the meat shop's front.
const Player::Point HarbourRoad{1050, 4700}, NorthRoad{900, 3800}, NorthBend{600, 2800}, Crossing{300, 1900},
    SquareNorth{150, 1250}, SquareWest{-600, 300}, WestRoad{-1500, -390}, ShopCorner{-1200, -1080},
    MarketSouth{-400, -1080}, SouthEast{700, -900}, ShopFront{1620, -370};

// How many of a food base the player holds, of any kind and rating.
int Stock(const char* base)
{
    const auto& bases = FoodSystemDatabase::FoodBases();
    int count = 0;
    for (const auto& [key, n] : GameController::Instance().Inventory)
        if (key.FID.FoodBase >= 0 && key.FID.FoodBase < static_cast<int>(bases.size()) &&
            bases[static_cast<std::size_t>(key.FID.FoodBase)] == base)
            count += n;
    return count;
}

template <class T>
T* PlayerScript(const char* child = nullptr)
{
    Entity* entity = GameController::Instance().player;
    if (entity && child)
    {
        Entity* found = nullptr;
        if (auto* h = entity->GetComponent<HierarchyComponent>())
            for (const Handle& c : h->children)
                if (Entity* e = c.Get<Entity>(); e && e->name == child)
                    found = e;
        entity = found;
    }
    ScriptComponent* scripts = entity ? entity->GetComponent<ScriptComponent>() : nullptr;
    return scripts ? scripts->GetScript<T>() : nullptr;
}

// The prompt the front of the player shows at a patch, station or door.
bool FrontPrompt()
{
    const auto* front = PlayerScript<PlayerFrontBehaviour>("PlayerFront");
    Entity* sprite = front ? front->promptSprite.Get<Entity>() : nullptr;
    const UIRenderer* r = sprite ? sprite->GetComponent<UIRenderer>() : nullptr;
    return r && r->m_active;
}

// That prompt, showing the picture of one place.
std::function<bool()> FrontPromptOf(const std::string& picture)
{
    return [picture] {
        const auto* front = PlayerScript<PlayerFrontBehaviour>("PlayerFront");
        Entity* sprite = front ? front->promptSprite.Get<Entity>() : nullptr;
        const UIRenderer* r = sprite ? sprite->GetComponent<UIRenderer>() : nullptr;
        return r && r->m_active && r->m_textureName == picture;
    };
}

std::string SelectedButton()
{
    MenuManager::Menu* top = MenuManager::Instance().Top();
    if (!top)
        return "";
    Entity* parent = top->currentParent.Get<Entity>();
    HierarchyComponent* h = parent ? parent->GetComponent<HierarchyComponent>() : nullptr;
    const int i = MenuManager::Instance().Selection();
    if (!h || i < 0 || i >= static_cast<int>(h->children.size()))
        return "";
    Entity* button = std::next(h->children.begin(), i)->Get<Entity>();
    return button ? button->name : "";
}
} // namespace

TEST(Playthrough, FromTheSplashThroughTheTutorial)
{
    Player player;
    player.Folder().Configure("Splash", 800, 450);
    ASSERT_TRUE(player.Start());
    ASSERT_EQ(player.NewErrorRecords(), "") << "start-up";
    player.BeginRun();
    ASSERT_EQ(player.LevelName(), "Splash");
    player.Screenshot("splash");
    const GameController& game = GameController::Instance();

    // The splash shows its pictures and goes on to the main menu by itself.
    ASSERT_TRUE(player.RunUntil([&] { return player.LevelName() == "MainMenu"; }, 20.0)) << player.State();
    ASSERT_EQ(player.NewErrorRecords(), "") << "splash";
    // The first frame of the menu opens its canvas with the new game chosen.
    player.Seconds(0.5);
    ASSERT_TRUE(MenuManager::Instance().IsMenuOpen("MainMenuCanvas")) << player.State();
    EXPECT_EQ(SelectedButton(), "NewGame");
    player.Screenshot("main_menu");

    // Down the buttons and back: the stick keys move the choice.
    player.Tap(kDown);
    EXPECT_EQ(SelectedButton(), "LoadGame");
    player.Tap(kUp);
    ASSERT_EQ(SelectedButton(), "NewGame");
    ASSERT_EQ(player.NewErrorRecords(), "") << "main menu";

    // A new game without a save fades out and starts in the town with the
    // starting money, hearts and stage and the tutorial at its start.
    player.Tap(kConfirm);
    ASSERT_TRUE(player.RunUntil([&] { return player.PendingLevelName() == "Exterior"; }, 10.0)) << player.State();
    EXPECT_EQ(game.Money, 15);
    EXPECT_EQ(game.hearts, 3.0f);
    EXPECT_EQ(game.townLevel, 1);
    EXPECT_EQ(game.Progression, 0u);
    EXPECT_TRUE(game.Inventory.empty());
    player.Screenshot("new_game");
    ASSERT_EQ(player.NewErrorRecords(), "") << "new game";

    // The town opens on the intro's pictures; A takes each away once it is
    // fully shown, and the last one hands the player the controls.
    ASSERT_TRUE(player.RunUntil([&] { return player.LevelName() == "Exterior"; }, 5.0)) << player.State();
    ASSERT_EQ(player.NewErrorRecords(), "") << "the town's start";
    player.Seconds(1.0);
    ASSERT_TRUE(game.cutsceneShowing) << player.State();
    EXPECT_FALSE(game.playEnabled);
    player.Screenshot("intro");
    for (const char* slide : {"Cutscenes_01.dds", "Cutscenes_02.dds", "Cutscenes_03.dds"})
    {
        UIRenderer* image = LevelSteps::CutsceneImage();
        ASSERT_NE(image, nullptr);
        ASSERT_TRUE(player.RunUntil([&] { return image->m_alpha == 1.0f; }, 10.0)) << slide;
        EXPECT_EQ(image->m_textureName, slide);
        player.Tap(kConfirm);
    }
    ASSERT_TRUE(player.RunUntil([&] { return !game.cutsceneShowing; }, 10.0)) << player.State();
    EXPECT_TRUE(game.playEnabled);
    ASSERT_EQ(player.NewErrorRecords(), "") << "intro";
    player.Seconds(2.0);
    player.Screenshot("town");

    // The guide speaks at once; A goes through the lines and the dialogue's
    // end starts the tutorial's first step.
    DialogueSystem& dialogue = DialogueSystem::Instance();
    ASSERT_TRUE(player.RunUntil([&] { return dialogue.isOpen; }, 5.0)) << player.State();
    player.Screenshot("guide_speaks");
    ASSERT_TRUE(ReadDialogue(player));
    ASSERT_FALSE(dialogue.isOpen) << "line " << dialogue.currentLine << "; " << player.State();
    player.Seconds(1.0);
    EXPECT_EQ(game.Progression, 1u) << player.State();
    EXPECT_TRUE(game.playEnabled);
    ASSERT_EQ(player.NewErrorRecords(), "") << "the guide's first words";
    player.Screenshot("tutorial_first_step");

    // Step 1: the guide waits by the restaurant; her talk is the harbour.
    player.Seconds(1.5);
    ASSERT_TRUE(Talk(player, ToGuide({HarbourRoad, NorthRoad, NorthBend, Crossing, SquareNorth, SquareWest, WestRoad})));
    EXPECT_EQ(game.Progression, 2u) << player.State();
    ASSERT_EQ(player.NewErrorRecords(), "") << "the harbour";

    // Step 2: on to the market.
    player.Seconds(1.5);
    ASSERT_TRUE(Talk(player, ToGuide({ShopCorner, MarketSouth, SouthEast, ShopFront})));
    EXPECT_EQ(game.Progression, 3u) << player.State();
    ASSERT_EQ(player.NewErrorRecords(), "") << "the market";
    player.Screenshot("market");

    // Step 3: the butcher waves by his stall. A there opens his shop, and his
    // welcome plays over the shop screen.
    ShopSystem& shop = ShopSystem::Instance();
    ASSERT_TRUE(player.WalkPath({{1760, -750}}, [&] { return shop.shopFeedback && shop.shopFeedback->m_active; },
                                20.0))
        << player.State();
    player.Tap(kConfirm);
    ASSERT_TRUE(player.RunUntil([&] { return dialogue.isOpen; }, 5.0)) << player.State();
    EXPECT_TRUE(shop.isOpen);
    player.Seconds(1.0);
    player.Screenshot("meat_shop_welcome");
    ASSERT_TRUE(ReadDialogue(player));
    EXPECT_EQ(game.Progression, 4u) << player.State();
    ASSERT_EQ(player.NewErrorRecords(), "") << "the butcher's welcome";

    // The first item is the one-star chicken: A picks it, A takes one, A buys.
    player.Seconds(1.0);
    for (int press = 0; press < 3; ++press)
    {
        player.Tap(kConfirm);
        player.Seconds(1.0);
        if (press == 1)
            player.Screenshot("meat_shop_confirm");
    }
    EXPECT_EQ(game.Money, 11) << player.State();
    EXPECT_EQ(Stock("Chicken"), 1) << player.State();
    player.Screenshot("chicken_bought");
    player.Tap(kBack);
    ASSERT_TRUE(player.RunUntil([&] { return !shop.isOpen; }, 5.0)) << player.State();
    player.Seconds(1.0);
    EXPECT_TRUE(game.playEnabled);
    ASSERT_EQ(player.NewErrorRecords(), "") << "the meat shop";

    // Step 4: back to the guide with the chicken; step 5: she goes ahead to
    // the farm's gate.
    player.Seconds(1.0);
    ASSERT_TRUE(Talk(player, ToGuide({})));
    EXPECT_EQ(game.Progression, 5u) << player.State();
    ASSERT_EQ(player.NewErrorRecords(), "") << "the chicken shown";
    player.Seconds(2.5);
    ASSERT_TRUE(Talk(player, ToGuide({ShopFront, SouthEast, MarketSouth, ShopCorner, {-1350, -700}})));
    EXPECT_EQ(game.Progression, 6u) << player.State();
    ASSERT_EQ(player.NewErrorRecords(), "") << "the way to the farm";

    // Step 6: through the west gate to the farm.
    ASSERT_TRUE(player.WalkPath({{-1700, -331}, {-2100, -331}},
                                [&] { return player.Entering("ExteriorZone1"); }, 20.0))
        << player.State();
    ASSERT_TRUE(player.RunUntil([&] { return player.LevelName() == "ExteriorZone1"; }, 10.0)) << player.State();
    player.Seconds(2.0);
    EXPECT_EQ(game.uiState, "ExteriorPlayerCamera");
    player.Screenshot("farm");
    ASSERT_EQ(player.NewErrorRecords(), "") << "the farm";

    // At the onion patch A starts the pull: the bar fills and empties again,
    // and X while it glows (over 600 wide) pulls the onion.
    ASSERT_TRUE(player.WalkPath({{-800, -300}, {-500, -600}}, FrontPrompt, 20.0)) << player.State();
    player.Screenshot("onion_patch");
    player.Tap(kConfirm);
    const auto* controller = PlayerScript<PlayerController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->minigameState, 1);
    Entity* bar = TagRegistry::Instance()
                      .FindFirst(TagRegistry::Instance().GetTagIndex("OnionChargeBar"))
                      .Get<Entity>();
    ASSERT_NE(bar, nullptr);
    const Transform* barSize = bar->GetComponent<Transform>();
    ASSERT_TRUE(player.RunUntil([&] { return barSize->sca_.x > 620.0f; }, 10.0)) << player.State();
    player.Screenshot("onion_pull");
    player.KeyDown(kPutDown);
    player.Frames(2);
    player.KeyUp(kPutDown);
    player.Seconds(3.0);
    EXPECT_EQ(Stock("Onion"), 1) << player.State();
    EXPECT_EQ(controller->minigameState, 0);
    player.Screenshot("onion_pulled");
    ASSERT_EQ(player.NewErrorRecords(), "") << "the onion";

    // The guide waits by the patches; with the onion her next words send the
    // player to the kitchen.
    ASSERT_TRUE(Talk(player, ToGuide({{-800, -400}, {-800, 100}, {600, 100}})));
    EXPECT_EQ(game.Progression, 7u) << player.State();
    ASSERT_EQ(player.NewErrorRecords(), "") << "the onion shown";

    // Step 7: the farmhouse's back door leads into the kitchen.
    ASSERT_TRUE(player.WalkPath({{1300, 0}, {1560, 0}}, [&] { return player.Entering("Interior"); }, 20.0))
        << player.State();
    ASSERT_TRUE(player.RunUntil([&] { return player.LevelName() == "Interior"; }, 10.0)) << player.State();
    EXPECT_EQ(game.uiState, "PlayerCamera");
    ASSERT_EQ(player.NewErrorRecords(), "") << "the kitchen";

    // Inside the door the guide's words on the kitchen start by themselves.
    ASSERT_TRUE(player.RunUntil([&] { return dialogue.isOpen; }, 5.0)) << player.State();
    player.Seconds(1.0);
    player.Screenshot("kitchen");
    ASSERT_TRUE(ReadDialogue(player));
    EXPECT_EQ(game.Progression, 8u) << player.State();
    ASSERT_EQ(player.NewErrorRecords(), "") << "the kitchen's welcome";

    // Step 8: the recipe shelf, past the ingredients table.
    ASSERT_TRUE(player.WalkPath({{-200, 200}, {150, 150}, {150, -400}, {150, -580}},
                                FrontPromptOf("AreaName_RecipeShelf.dds"), 20.0))
        << player.State();
    player.Tap(kConfirm);
    ASSERT_TRUE(player.RunUntil([&] { return game.uiState == "RecipeShelf"; }, 5.0)) << player.State();
    player.Seconds(1.0);
    player.Screenshot("recipe_shelf");
    ASSERT_EQ(player.NewErrorRecords(), "") << "the recipe shelf";

    EXPECT_EQ(Player::ErrorFileText(), "");
    player.EndRun();
}
