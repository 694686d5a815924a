/*
 * Checks the menu scripts for buttons, canvases, the splash screen and the scrolling background.
 * Most tests build a small tree of sprites, start the level, call a script's Open(), Close() or
 * Play(), and then step time and read scales, positions, depths and visibility. Scales, positions
 * and flags that a script takes as its starting point are set before StartLevel(). Canvases behave
 * differently by level, so a test that needs another one calls UseLevel() first, which drops the
 * entities made until then.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "Engine/Graphics/Frame/SpriteRenderer.h"
#include "Engine/Scripts/Menus/BtnPulse.h"
#include "Engine/Scripts/Menus/ButtonCheck.h"
#include "Engine/Scripts/Menus/MenuCanvasBehaviour.h"
#include "Engine/Scripts/Menus/MenuControls.h"
#include "Engine/Scripts/Menus/MovingBackground.h"
#include "Engine/Scripts/Menus/SplashScreenBehaviour.h"
#include "tests/scripts_menus/MenusFixture.h"

class ButtonsTest : public MenusFixture
{};

TEST_F(ButtonsTest, APulseGrowsThenSwingsAroundTheBaseScale)
{
    Entity* b = Sprite("Button");
    b->GetComponent<Transform>()->sca_ = Vec3{100.0f, 50.0f, 1.0f};
    BtnPulse* pulse = AddScript<BtnPulse>(b);
    StartLevel();
    // A reference, so every check below reads the scale as the latest update left it.
    const Vec3& scale = b->GetComponent<Transform>()->sca_;
    pulse->Play(true);
    // 0.35 s in: 1.035; at the top (0.7 s): 1.07; a swing later (1.4 s): 0.93.
    const struct
    {
        int frames;
        float factor;
    } steps[] = {{35, 1.035f}, {35, 1.07f}, {140, 0.93f}};
    // Each update writes the factor of the time left before it, then counts dt.
    pulse->Update(0.0);
    for (const auto& step : steps)
    {
        for (int i = 0; i < step.frames; ++i)
            pulse->Update(0.01);
        // While growing, one update of 0.01 s changes the factor by 0.001, so the tolerance of
        // 0.003 covers the update by which the written factor lags behind.
        EXPECT_NEAR(scale.x / 100.0f, step.factor, 0.003f) << step.factor;
        EXPECT_NEAR(scale.y / 50.0f, step.factor, 0.003f);
    }
    pulse->Play(true); // playing already: unchanged
    EXPECT_TRUE(pulse->pulsing);
    pulse->Play(false);
    // The scale was near 93 when Play(true) was called the second time. Getting 100 back shows
    // that this call did not take the swung scale as a new base.
    EXPECT_FLOAT_EQ(scale.x, 100.0f) << "stopping puts the base scale back";
}

TEST_F(ButtonsTest, APlayOncePulseEndsAtTheBottomOfItsSwingOnTheLocalScale)
{
    Entity* parent = Make("Canvas");
    Entity* b = Make("Button", {}, parent);
    Transform* t = b->GetComponent<Transform>();
    // With local_ set, the pulse has to work on lsca_, the scale relative to the parent.
    t->local_ = true;
    t->lsca_ = Vec3{2.0f, 2.0f, 1.0f};
    BtnPulse* pulse = AddScript<BtnPulse>(b);
    pulse->PlayOnce = true;
    StartLevel();
    pulse->Play(true);
    // 5 s in all, well past the 0.7 s of growing and the 1.4 s of swinging down, so the pulse has
    // to have ended by itself.
    for (int i = 0; i < 100; ++i)
        pulse->Update(0.05);
    EXPECT_FALSE(pulse->pulsing);
    EXPECT_NEAR(t->lsca_.x, 2.0f * 0.93f, 0.02f);
    const float rest = t->lsca_.x;
    // Unlike stopping a running pulse, this call finds nothing to stop. Putting the base scale
    // back here would make the button jump from about 1.86 to 2.
    pulse->Play(false); // stopped by itself: the scale stays
    EXPECT_FLOAT_EQ(t->lsca_.x, rest);
}

TEST_F(ButtonsTest, AButtonsTextsFollowItsSpriteOnlyWithHasFont)
{
    Entity* b = Sprite("Button");
    b->GetComponent<UIRenderer>()->m_active = true;
    FontComponent* text = Make("Label", {}, b)->AddComponent<FontComponent>();
    ButtonCheck* check = AddScript<ButtonCheck>(b);
    StartLevel();
    // Hides the sprite only. The label must stay visible in the first frame and follow in the
    // second, once hasFont is set.
    b->GetComponent<UIRenderer>()->m_active = false;
    Frame(0.016);
    EXPECT_TRUE(text->m_active);
    check->hasFont = true;
    Frame(0.016);
    EXPECT_FALSE(text->m_active);
}

TEST_F(ButtonsTest, VolumeSteps)
{
    float up = 0.0f;
    std::vector<float> raised;
    // Each step is 0.11, so eight raises give 0.88. The ninth would give 0.99 and goes to 1.0,
    // where the tenth stays.
    for (int i = 0; i < 10; ++i)
        raised.push_back(up = MenuControls::RaisedVolume(up));
    EXPECT_NEAR(raised[7], 0.88f, 1e-5);
    EXPECT_FLOAT_EQ(raised[8], 1.0f);
    EXPECT_FLOAT_EQ(raised[9], 1.0f);
    EXPECT_NEAR(MenuControls::LoweredVolume(1.0f), 0.89f, 1e-5);
    EXPECT_NEAR(MenuControls::LoweredVolume(0.23f), 0.12f, 1e-5);
    // 0.12 - 0.11 would leave 0.01, a rest that is still heard, so the last step goes all the way
    // to 0.
    EXPECT_FLOAT_EQ(MenuControls::LoweredVolume(0.12f), 0.0f);
    EXPECT_FLOAT_EQ(MenuControls::LoweredVolume(0.0f), 0.0f);
}

class CanvasTest : public MenusFixture
{
protected:
    // The buttons become the canvas's children in the order they are made, which is the order of
    // the digits ShownChildren() returns.
    Entity* CanvasWithButtons(const std::string& name, int buttons)
    {
        Entity* canvas = Sprite(name);
        for (int i = 0; i < buttons; ++i)
            Sprite("B" + std::to_string(i), {"Button"}, canvas);
        return canvas;
    }
    // Gives one digit per child, 1 for drawn and 0 for hidden, so a whole window can be compared
    // at once. Every child needs a UIRenderer, since it is used without a check.
    static std::string ShownChildren(Entity* canvas)
    {
        std::string shown;
        for (const Handle& h : canvas->GetComponent<HierarchyComponent>()->children)
            shown += h.Get<Entity>()->GetComponent<UIRenderer>()->m_active ? '1' : '0';
        return shown;
    }
};

TEST_F(CanvasTest, TheKitchenSlideMovesOpensWithASnapAndHidesAfterClosing)
{
    Entity* canvas = CanvasWithButtons("SideMenu", 2);
    MenuCanvasBehaviour* c = AddScript<MenuCanvasBehaviour>(canvas);
    // The canvas opens towards larger x, from its hidden place at 100 to its stop at 500.
    c->menuDir = 1;
    c->stopPosition = 500.0f;
    c->hidePosition = 100.0f;
    Transform* t = canvas->GetComponent<Transform>();
    t->trans_.x = 100.0f;
    StartLevel();
    c->Open(false);
    Frame(0.016);
    // The first frame of 0.016 s moves the canvas by 16 units, so the 400 units to the stop take
    // about 25 frames, well within the loop's limit.
    EXPECT_FLOAT_EQ(t->trans_.x, 116.0f);
    int frames = 0;
    while (c->slideState == 1 && frames++ < 100)
        Frame(0.016);
    EXPECT_FLOAT_EQ(t->trans_.x, 500.0f);
    // The slide runs through states: 1 while moving, 2 on arrival, and 0 one frame later when it
    // is at rest.
    EXPECT_EQ(c->slideState, 2);
    Frame(0.016);
    EXPECT_EQ(c->slideState, 0);
    EXPECT_TRUE(canvas->GetComponent<UIRenderer>()->m_active);

    c->Close();
    Frame(0.016);
    EXPECT_TRUE(canvas->GetComponent<UIRenderer>()->m_active) << "drawn while it slides away";
    while (c->slideState != 0 && frames++ < 200)
        Frame(0.016);
    // Closing only promises to reach the hidden place; the last step may carry the canvas a little
    // past it.
    EXPECT_LE(t->trans_.x, 100.0f);
    EXPECT_FALSE(canvas->GetComponent<UIRenderer>()->m_active);
    EXPECT_EQ(ShownChildren(canvas), "00");
}

TEST_F(CanvasTest, OutsideTheKitchenAClosedCanvasStaysDrawnUnlessHidden)
{
    // Must come before the entities are made, because it replaces the level and scene they would
    // live in.
    UseLevel("MainMenu");
    Entity* canvas = CanvasWithButtons("Panel", 2);
    MenuCanvasBehaviour* c = AddScript<MenuCanvasBehaviour>(canvas);
    StartLevel();
    c->Open(false);
    // The menu manager knows the open canvas by its entity's name.
    EXPECT_TRUE(MenuManager::Instance().IsMenuOpen("Panel"));
    c->Close();
    for (int i = 0; i < 5; ++i)
        Frame(0.016);
    EXPECT_TRUE(canvas->GetComponent<UIRenderer>()->m_active);
    c->HideTree();
    EXPECT_FALSE(canvas->GetComponent<UIRenderer>()->m_active);
    EXPECT_EQ(ShownChildren(canvas), "00");
}

TEST_F(CanvasTest, AScrollingCanvasShowsItsWindow)
{
    Entity* canvas = CanvasWithButtons("Shelf", 8);
    Entity* bar = Sprite("ScrollBar", {"ShelfScrollBar"});
    Entity* fill = Sprite("ScrollBarFill", {}, bar);
    // The height before the level starts is the one the fill must return to on closing, so it is
    // set ahead of StartLevel().
    fill->GetComponent<Transform>()->ltrans_ = Vec3{0.0f, 0.4f, 0.0f};
    MenuCanvasBehaviour* c = AddScript<MenuCanvasBehaviour>(canvas);
    c->scrollable = true;
    c->scrollBarTag = "ShelfScrollBar";
    StartLevel();
    c->Open(false);
    // Five buttons fit in the window. With scrollStart at 2 the third to the seventh are drawn,
    // and a start of 40 in a list of 8 falls back to 0.
    EXPECT_EQ(ShownChildren(canvas), "11111000");
    EXPECT_TRUE(bar->GetComponent<UIRenderer>()->m_active);
    c->scrollStart = 2;
    c->Open(true);
    EXPECT_EQ(ShownChildren(canvas), "00111110");
    c->scrollStart = 40; // past the list: the top of it
    c->Open(true);
    EXPECT_EQ(ShownChildren(canvas), "11111000");
    fill->GetComponent<Transform>()->ltrans_.y = -0.2f;
    c->Close();
    EXPECT_FALSE(bar->GetComponent<UIRenderer>()->m_active);
    EXPECT_FLOAT_EQ(fill->GetComponent<Transform>()->ltrans_.y, 0.4f) << "the fill rests where it started";
}

TEST_F(CanvasTest, TheRecipeCardsSwapAndLayTheListBehind)
{
    Game().uiState = "RecipeShelf";
    Entity* background = Sprite("Background");
    Entity* list = Sprite("RecipeShelfMenu", {"RecipeShelfMenu"}, background);
    Entity* info = Sprite("RecipeInfo", {"RecipeInfo"}, background);
    Entity* timing = Make("RecipeTimingFont", {}, background);
    timing->AddComponent<FontComponent>();
    Entity* rating = Sprite("RecipeRatingFont", {}, background);
    Entity* recipe = Sprite("Recipe", {"Button"}, list);
    for (int i = 0; i < 4; ++i)
        Sprite("Part" + std::to_string(i), {}, recipe);
    Sprite("Ingredient", {"Button"}, info);
    Entity* short_ = Sprite("ShortRecipe", {"Button"}, list); // fewer children than a recipe button has
    Sprite("Only", {}, short_);
    // The cards slide and turn relative to the background, so the checks below read ltrans_ and
    // lrot_.
    for (Entity* e : {list, info})
        e->GetComponent<Transform>()->local_ = true;
    MenuCanvasBehaviour* listCard = AddScript<MenuCanvasBehaviour>(list);
    MenuCanvasBehaviour* infoCard = AddScript<MenuCanvasBehaviour>(info);
    StartLevel();
    listCard->Open(false);
    infoCard->Open(false);
    // The states are set by hand so that the info card rests and only the list is in motion.
    infoCard->slideState = 0;
    listCard->slideState = 1;

    Transform* t = list->GetComponent<Transform>();
    for (int i = 0; i < 5; ++i)
        Frame(0.1);
    // After half a second the list is at the far end of its swing, one unit aside and turned by 40
    // degrees, but still in state 1. The change of depth waits for the next frame, when the cards
    // no longer cover each other.
    EXPECT_NEAR(t->ltrans_.x, 1.0f, 1e-4);
    EXPECT_NEAR(t->lrot_.z, -40.0f, 1e-3);
    EXPECT_EQ(listCard->slideState, 1);
    Frame(0.1); // lays the list behind the card
    EXPECT_FLOAT_EQ(t->ltrans_.x, 0.0f);
    EXPECT_FALSE(listCard->isOpen);
    // A lower depth is nearer to the viewer. The list goes to -0.1 behind the card at -0.2, and
    // everything on a card keeps its distance: buttons lie 0.05 in front of it, the card's two
    // texts 0.06. Without this the list's buttons would show through the card.
    EXPECT_FLOAT_EQ(list->GetComponent<UIRenderer>()->m_depth, -0.1f);
    EXPECT_FLOAT_EQ(recipe->GetComponent<UIRenderer>()->m_depth, -0.15f);
    EXPECT_FLOAT_EQ(info->GetComponent<UIRenderer>()->m_depth, -0.2f);
    EXPECT_FLOAT_EQ(rating->GetComponent<UIRenderer>()->m_depth, -0.26f);
    EXPECT_FLOAT_EQ(timing->GetComponent<FontComponent>()->m_depth, -0.26f);
    Frame(0.1);
    EXPECT_EQ(listCard->slideState, 0);
    EXPECT_FALSE(list->GetComponent<UIRenderer>()->m_active);

    // Back: the card flies and the list comes to the front.
    infoCard->Close();
    listCard->Open(true);
    for (int i = 0; i < 6; ++i)
        Frame(0.1);
    EXPECT_FLOAT_EQ(list->GetComponent<UIRenderer>()->m_depth, -0.2f);
    EXPECT_FLOAT_EQ(recipe->GetComponent<UIRenderer>()->m_depth, -0.25f);
    // A button's own parts lie 0.1 in front of the card, -0.2 - 0.1 = -0.3, and so in front of the
    // button at -0.25.
    EXPECT_FLOAT_EQ(ChildAt(recipe, 0)->GetComponent<UIRenderer>()->m_depth, -0.3f);
    EXPECT_FLOAT_EQ(info->GetComponent<UIRenderer>()->m_depth, -0.1f);
    // The info card is now behind the list but still drawn; it is hidden one frame later, just as
    // the list was on the way there.
    EXPECT_EQ(infoCard->slideState, 2);
    Frame(0.1);
    EXPECT_FALSE(info->GetComponent<UIRenderer>()->m_active);
    EXPECT_TRUE(list->GetComponent<UIRenderer>()->m_active);
}

TEST_F(ButtonsTest, TheSplashShowsItsPicturesAndGoesToTheMainMenu)
{
    UseLevel("Splash");
    // The tagged overlay carries the fade to black between the pictures, so it has to exist before
    // the level starts.
    Entity* overlay = Sprite("FadeInOut", {"FadeInOut"});
    AddScript<FadeInOutBehaviour>(overlay);
    Entity* splash = Sprite("Splash", {}, nullptr, "Splash_Logo.dds");
    splash->GetComponent<UIRenderer>()->m_alpha = 1.0f;
    AddScript<SplashScreenBehaviour>(splash);
    KnowTexture("Splash_ControllerSupport.dds");
    StartLevel();
    double t = 0.0;
    while (!Application::Instance().m_changeLevel && t < 20.0)
    {
        Frame(0.05);
        t += 0.05;
        // By 4 s the first picture's 3 s and the half second to black are over. The time is a sum
        // of rounded steps, so it is compared with a margin smaller than one frame.
        if (std::abs(t - 4.0) < 0.01)
            EXPECT_EQ(splash->GetComponent<UIRenderer>()->m_textureName, "Splash_ControllerSupport.dds");
    }
    ASSERT_TRUE(Application::Instance().m_changeLevel);
    EXPECT_EQ(Application::Instance().m_pendingLevel->name, "MainMenu");
    // 3 s, a little over 0.5 s to black, 3 s, then 1 s of fading the picture.
    EXPECT_GT(t, 7.4);
    EXPECT_LT(t, 7.9);
}

TEST(MovingBackgroundScroll, TheOffsetWrapsIntoTheUnitRangeEitherWay)
{
    // 0.95 + 0.1 = 1.05 wraps to 0.05, and 0.05 - 0.1 = -0.05 wraps to 0.95.
    EXPECT_NEAR(MovingBackground::Scroll(0.95f, 0.1f, 1.0f), 0.05f, 1e-6);
    EXPECT_NEAR(MovingBackground::Scroll(0.05f, -0.1f, 1.0f), 0.95f, 1e-6);
    EXPECT_FLOAT_EQ(MovingBackground::Scroll(0.5f, 0.0f, 1.0f), 0.5f);
    float x = 0.0f;
    // A thousand steps of -0.0064 go through the range about six times. The upper end must stay
    // excluded: a tiny negative offset plus 1 can round to exactly 1.0 in a float, which the last
    // check would catch.
    for (int i = 0; i < 1000; ++i)
    {
        x = MovingBackground::Scroll(x, -0.1f, 0.064f);
        ASSERT_GE(x, 0.0f);
        ASSERT_LT(x, 1.0f);
    }
}
