// The town's screens, each at every window size: the intro's pictures, in
// front of the guide's first words, which wait behind them (a press turns a
// picture, not a line); the pause menu's question in front of a picture
// when the window is closed during the intro; the dialogue and the HUD
// once the intro is over; the meat shop's screens and the restaurant's menu
// board on a later day; the farm's prompts and bars (a patch, its pull, the
// pond, its fishing), each inside the window and naming the key the game
// binds.
#include <gtest/gtest.h>

#include <algorithm>

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Physics/RigidBodyComponent.h"
#include "Engine/Scripts/Menus/PauseBehaviour.h"
#include "Engine/Scripts/Player/PlayerController.h"
#include "Engine/Scripts/Shop/PlayerShopBehaviour.h"
#include "Engine/Scripts/Shop/ShopBehaviour2.h"
#include "Engine/Core/Events.h"
#include "Game/DialogueSystem/DialogueSystem.h"
#include "Game/GameController.h"
#include "tests/screens/ScreenRun.h"
#include "tests/support/Picture.h"
#include "tests/support/PromptKeys.h"

namespace
{
const std::vector<std::string> kHud{"Clock", "HeartBar", "MoneyUI", "Message"};
const std::vector<std::string> kDialogue{"DialogueBox", "DialogueText", "PersonText", "Portrait", "BlackBG"};

template <class T>
T* ScriptOnEntity(Entity* e)
{
    ScriptComponent* scripts = e ? e->GetComponent<ScriptComponent>() : nullptr;
    return scripts ? scripts->GetScript<T>() : nullptr;
}

void Check(ScreenRun& run, const std::string& picture, const ScreenState& state)
{
    run.Frames(2);
    EXPECT_FALSE(run.Picture("town_" + picture).empty());
    EXPECT_EQ(LayoutFaults(run, run.DrawnNow(), state), "") << picture;
}

bool Showing(const ScreenRun& run, const std::string& name)
{
    const Entity* e = run.Named(name);
    const UIRenderer* r = e ? e->GetComponent<UIRenderer>() : nullptr;
    return r && r->m_active;
}

class TownScreens : public ::testing::TestWithParam<ScreenSize>
{};
} // namespace

TEST_P(TownScreens, TheIntroShowsAloneAndTheDialogueWaitsBehindIt)
{
    ScreenRun run("Exterior", GetParam().width, GetParam().height);
    ASSERT_TRUE(run.Started());
    GameController& game = GameController::Instance();
    DialogueSystem& dialogue = DialogueSystem::Instance();
    run.Seconds(2.0);
    ASSERT_TRUE(game.cutsceneShowing);
    ASSERT_TRUE(dialogue.isOpen) << "the guide's first words open under the intro";
    const std::vector<std::string> behindIntro = kDialogue;
    Check(run, "intro_picture", {{"Cutscene"}, behindIntro});

    // Closing the window asks in front of the picture.
    PauseBehaviour::OnCloseRequest();
    run.Frames(2);
    std::vector<std::string> behindPause = behindIntro;
    behindPause.push_back("Cutscene");
    Check(run, "intro_close_question", {{"PauseMenu"}, behindPause});
    run.Tap(27);

    // Each press turns a picture (fading out and in); the dialogue stays on
    // its first line.
    for (int picture = 2; picture <= 3; ++picture)
    {
        run.Tap('3');
        run.Seconds(1.2);
        EXPECT_EQ(dialogue.currentLine, 0) << "picture " << picture;
    }
    Check(run, "intro_last_picture", {{"Cutscene"}, behindIntro});
    run.Tap('3');
    run.Seconds(1.5);
    ASSERT_FALSE(game.cutsceneShowing);
    EXPECT_EQ(dialogue.currentLine, 0) << "the first line is still to be read";
    Check(run, "dialogue", {kDialogue, kHud});
    run.Tap('3'); // the whole line at once, or the next one
    run.Frames(2);
    run.Tap('3');
    run.Seconds(0.5);
    EXPECT_GE(dialogue.currentLine, 1);
    run.Tap(27);
    std::vector<std::string> behindDialogue = kDialogue;
    behindDialogue.insert(behindDialogue.end(), kHud.begin(), kHud.end());
    Check(run, "pause_over_dialogue", {{"PauseMenu"}, behindDialogue});
}

TEST_P(TownScreens, TheMeatShopShowsAloneAndWhole)
{
    // The kitchen first (cheap to start), then the town on a later day: no intro.
    ScreenRun run("Interior", GetParam().width, GetParam().height);
    ASSERT_TRUE(run.Started());
    GameController& game = GameController::Instance();
    run.Frames(2);
    game.DaysPassed = 3;
    game.Progression = 20;
    game.Money = 10;
    game.GrantDebugStock();
    game.ChangeLevel("Exterior");
    run.Seconds(2.5);
    ASSERT_FALSE(game.cutsceneShowing);
    Check(run, "walking", {{}, kHud});

    // The meat shop: its list, the quantity, the question (A in each; 3 is A).
    ShopBehaviour2* shop = ScriptOnEntity<ShopBehaviour2>(run.Named("MeatShopCounter"));
    ASSERT_NE(shop, nullptr);
    shop->playerInZone = true;
    run.Tap('3');
    run.Seconds(1.5);
    const std::vector<std::string> shopScreen{"ShopBackground", "ShopMenu", "ShopScrollTrack", "IngredientCountPanel",
                                              "PurchasingPanel"};
    Check(run, "shop_list", {shopScreen, {}});
    run.Tap('3');
    run.Seconds(1.0);
    Check(run, "shop_quantity", {shopScreen, {}});
    run.Tap('D'); // more than the money pays for: "No money"
    run.Tap('D');
    Check(run, "shop_no_money", {shopScreen, {}});
    run.Tap('A');
    run.Tap('3');
    run.Frames(2);
    Check(run, "shop_question", {{"ShopConfirm", "ShopConfirmDim"}, shopScreen});
    run.Tap('4');
    run.Tap('4');
    run.Seconds(1.0);
    run.Tap('4');
    run.Seconds(1.5);
    Check(run, "after_shop", {{"ShopFeedback"}, kHud});

    // The restaurant's menu board (in its counter's zone, 3 opens it) under
    // the HUD, a slot's picker with a dish cooked before, and the slot that
    // takes it: the dish's name as a player reads it, price, stars and its
    // tastes' markers on their tracks. The prompts' row hides while the
    // board is open (the meat shop's prompt still shows: the test left its
    // zone by hand) and shows again when it closes.
    shop->playerInZone = false;
    UserRecipe cooked;
    cooked.FinalStats.values = {1.0f, 0.5f, 0.0f};
    cooked.Price = 51;
    cooked.Stars = 4;
    game.UserRecipes[RecipePosition("SFryOnionChicken")] = cooked;
    PlayerShopBehaviour* board = ScriptOnEntity<PlayerShopBehaviour>(run.Named("MenuBoard"));
    ASSERT_NE(board, nullptr);
    board->OnInteract(InteractEvent{0, true});
    ASSERT_TRUE(Showing(run, "ShopFeedback"));
    run.Tap('3');
    run.Seconds(1.5);
    Check(run, "menu_board", {{"MenuBoard"}, kHud});
    const auto drawnAs = [&](const std::string& name) {
        const std::vector<Drawn> drawn = run.DrawnNow();
        const auto d = std::find_if(drawn.begin(), drawn.end(), [&](const Drawn& d) { return d.name == name; });
        return d != drawn.end() ? d->what : std::string("(not drawn)");
    };
    // The empty slot shows a bare plate, the locked ones the lock on a card of their own.
    EXPECT_EQ(drawnAs("MenuSlot1Icon"), "MS_Empty.dds");
    EXPECT_EQ(drawnAs("MenuSlot1"), "MenuBoard_Slot.dds");
    EXPECT_EQ(drawnAs("MenuSlot2Icon"), "MS_LockBox.dds");
    EXPECT_EQ(drawnAs("MenuSlot2"), "MenuBoard_SlotLocked.dds");
    run.Tap('3');
    run.Seconds(0.5);
    Check(run, "menu_board_picker", {{"MenuBoard"}, kHud});
    EXPECT_EQ(drawnAs("Pick1Name"), "Stir-fried`Onion Chicken");
    EXPECT_EQ(drawnAs("Pick2Icon"), "MS_Empty.dds");
    run.Tap('3');
    run.Seconds(0.5);
    Check(run, "menu_board_dish", {{"MenuBoard"}, kHud});
    const std::vector<Drawn> drawn = run.DrawnNow();
    const auto find = [&](const std::string& name) {
        return std::find_if(drawn.begin(), drawn.end(), [&](const Drawn& d) { return d.name == name; });
    };
    EXPECT_EQ(drawnAs("MenuSlot1Name"), "Stir-fried`Onion Chicken");
    // The markers stand at the ends and the middle of one track's length, a
    // third of the slot's width (as drawn: the selected slot pulses).
    const auto slot = find("MenuSlot1"), sweet = find("MenuSlot1Sweet"), salty = find("MenuSlot1Salty"),
               spicy = find("MenuSlot1Spicy");
    ASSERT_TRUE(slot != drawn.end() && sweet != drawn.end() && salty != drawn.end() && spicy != drawn.end());
    const float track = 0.33f * slot->box.Width();
    const auto middle = [](const Drawn& d) { return (d.box.left + d.box.right) / 2.0f; };
    EXPECT_NEAR(middle(*sweet) - middle(*spicy), track, 2.0f);
    EXPECT_NEAR(middle(*salty) - middle(*spicy), track / 2.0f, 2.0f);
    run.Tap('4');
    run.Seconds(2.0);
    EXPECT_TRUE(Showing(run, "ShopFeedback")) << "the prompt after the board";
    EXPECT_NEAR(middle(*salty) - middle(*spicy), track / 2.0f, 2.0f);
}

namespace
{
// The player stands at (x, z), at rest, facing along +z.
void Stand(ScreenRun& run, float x, float z)
{
    Entity* player = run.Named("Player");
    ASSERT_NE(player, nullptr);
    Transform* t = player->GetComponent<Transform>();
    t->trans_.x = x;
    t->trans_.z = z;
    t->rot_.y = 0.0f;
    if (RigidBodyComponent* body = player->GetComponent<RigidBodyComponent>())
        body->velocity = Vec3();
}

// The window's picture inside a drawn item's box (window pixels, origin in
// the middle, y up).
Picture Inside(const Picture& window, const Box& box)
{
    Picture part;
    const int left = std::max(0, int(window.width / 2 + box.left));
    const int right = std::min(window.width, int(window.width / 2 + box.right));
    const int top = std::max(0, int(window.height / 2 - box.top));
    const int bottom = std::min(window.height, int(window.height / 2 - box.bottom));
    if (right <= left || bottom <= top)
        return part;
    part.width = right - left;
    part.height = bottom - top;
    for (int y = top; y < bottom; ++y)
        part.rgb.insert(part.rgb.end(), window.rgb.begin() + (y * window.width + left) * 3,
                        window.rgb.begin() + (y * window.width + right) * 3);
    return part;
}

// Every prompt drawn now names the key the game binds to its button and
// shows its words (a prompt painted one flat colour shows none), and one at
// least is drawn.
std::string KeyFaults(const std::vector<Drawn>& drawn)
{
    const Picture window = Picture::OfWindow();
    std::string faults;
    int prompts = 0;
    for (const Drawn& d : drawn)
        if (!d.text && PromptKeys::IsPrompt(d.what))
        {
            ++prompts;
            if (const std::string fault = PromptKeys::NamedKeyFault(d.what); !fault.empty())
                faults += fault + "\n";
            if (Inside(window, d.box).FlatShare() > Picture::kFlatShareLimit)
                faults += d.what + " of " + d.name + " is one flat colour: its words do not show\n";
        }
    return prompts > 0 ? faults : "no prompt drawn";
}

void CheckPrompts(ScreenRun& run, const std::string& picture, const ScreenState& state)
{
    Check(run, picture, state);
    EXPECT_EQ(KeyFaults(run.DrawnNow()), "") << picture;
}
} // namespace

TEST_P(TownScreens, TheFarmsPromptsAndBarsShowWholeAndNameTheirKeys)
{
    ScreenRun run("Interior", GetParam().width, GetParam().height);
    ASSERT_TRUE(run.Started());
    GameController& game = GameController::Instance();
    run.Frames(2);
    // A later day: every patch grows, fishing is open.
    game.DaysPassed = 3;
    game.Progression = 20;
    game.townLevel = game.pendingTownLevel = 3;
    game.UnlockedObjectList[1] = true;
    game.hour = 10;
    game.ChangeLevel("ExteriorZone1");
    run.Seconds(2.5);
    ASSERT_FALSE(game.cutsceneShowing);
    PlayerController* controller = ScriptOnEntity<PlayerController>(run.Named("Player"));
    ASSERT_NE(controller, nullptr);

    // Before the carrot patch, from the path between the rows.
    Stand(run, -500.0f, -420.0f);
    run.Seconds(0.5);
    ASSERT_TRUE(Showing(run, "AToEnterPrompt")) << "no prompt at the carrot patch";
    CheckPrompts(run, "farm_patch", {{"AToEnterPrompt"}, kHud});
    run.Tap('3');
    run.Seconds(0.3);
    ASSERT_EQ(controller->minigameState, 2) << "the patch's pull did not start";
    ASSERT_TRUE(Showing(run, "XToPullPrompt"));
    CheckPrompts(run, "farm_pull",
                 {{"XToPullPrompt", "BToExitPrompt", "OnionChargeBarBorderSprite", "OnionChargeBarSprite"}, kHud});
    run.Tap('1');
    run.Seconds(3.0);

    // Before the pond.
    Stand(run, -900.0f, 420.0f);
    run.Seconds(0.5);
    ASSERT_TRUE(Showing(run, "AToEnterPrompt")) << "no prompt at the pond";
    CheckPrompts(run, "farm_pond", {{"AToEnterPrompt"}, kHud});
    run.Tap('3');
    run.Seconds(0.3);
    ASSERT_EQ(controller->minigameState, 5) << "fishing did not start";
    CheckPrompts(run, "farm_fishing", {{"XToCatchPrompt", "BToExitPrompt"}, kHud});
    // A bite turns the catch prompt red; its key hooks the fish and the reel's bar shows.
    const UIRenderer* catchPrompt = run.Named("XToCatchPrompt")->GetComponent<UIRenderer>();
    for (int frame = 0; frame < 10 * ScreenRun::kFramesPerSecond && catchPrompt->m_tintFactor <= 0.5f; ++frame)
        run.Frame();
    ASSERT_GT(catchPrompt->m_tintFactor, 0.5f) << "no bite";
    CheckPrompts(run, "farm_fishing_bite", {{"XToCatchPrompt", "BToExitPrompt"}, kHud});
    run.Tap('1');
    run.Seconds(1.0);
    ASSERT_EQ(controller->minigameState, 6) << "the bite was not hooked";
    CheckPrompts(run, "farm_fishing_reel", {{"BToExitPrompt", "Fishing2BGSprite", "Fishing2BarSprite"}, kHud});
}

INSTANTIATE_TEST_SUITE_P(Sizes, TownScreens, ::testing::ValuesIn(ScreenSizes()),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) { return SizeName(info.param); });
