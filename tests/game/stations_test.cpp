/*
 * Checks how GameController switches between cameras, changes the tool in the hand and closes the
 * menus, judged by what happens to the entities on screen. The fixture builds a player, tagged
 * prompts and a heart bar; a test then calls SwitchCamera, SetHandTool or CloseAllMenus and reads
 * back visibility, texture names and transforms. Results depend on the current camera, the tool
 * fields and what the hands hold, so the order of calls within a test matters.
 */
#include "Engine/Graphics/Assets/Model.h"
#include "Engine/Graphics/Components/Camera.h"
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Graphics/Frame/CameraManager.h"
#include "Engine/Graphics/Frame/GraphicsSystem.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Scripts/Menus/MenuCanvasBehaviour.h"
#include "tests/game/GameFixture.h"

namespace
{
// Holds the entities the controller shows and hides, with short readers for their state, so that
// the tests can speak in tags.
class StationsTest : public GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        GameController& game = Game();
        // Only a listed name can be switched to. IngredientsTableCamera is not in the list, which
        // the test of unregistered cameras relies on.
        game.stationCameras = {"PlayerCamera", "StoveCamera", "BBQTableCamera", "ChoppingTableCamera",
                               "ExteriorPlayerCamera"};
        game.player = Make("Player");
        game.player->AddComponent<ModelRenderer>();
        game.player->AddComponent<ColliderComponent>();
        for (const char* tag :
             {"AToEnter", "XToDrop", "BToExit", "XToFinish", "PrepInstructions", "ChoppingChargeBar",
              "ChoppingChargeBarBackground", "BBQChargeBar", "BBQChargeBarBackground", "RotateCTCamera"})
        {
            Entity* prompt = Make(tag, {tag});
            // Prompts start hidden, so one that is visible later was turned on by the call under
            // test.
            prompt->AddComponent<UIRenderer>()->m_active = false;
            prompts[tag] = prompt;
        }
        hearts = Make("HeartBar", {"HeartBar"});
        Entity* heart = Make("Heart");
        heart->AddComponent<UIRenderer>();
        // The renderer sits on the child and not on the bar, so hiding the hearts has to reach the
        // bar's children.
        Adopt(hearts, heart);
        for (const char* texture :
             {"ButtonPrompt_RStickStir.dds", "ButtonPrompt_RTChop.dds", "ButtonPrompt_RStickSlice.dds"})
            KnowTexture(texture, 7);
    }

    // Takes only tags made in SetUp: for any other, the map would add a null entry and the call
    // would go through it.
    bool Shown(const char* tag) { return prompts[tag]->GetComponent<UIRenderer>()->m_active; }
    bool HeartsShown() { return ChildHeart()->GetComponent<UIRenderer>()->m_active; }
    // SetUp adopts a single heart, so the first child is the whole bar.
    Entity* ChildHeart() { return hearts->GetComponent<HierarchyComponent>()->children.front().Get<Entity>(); }
    // Gives the texture name even while the prompt is hidden, so visibility is checked apart from
    // it.
    std::string Prep() { return prompts["PrepInstructions"]->GetComponent<UIRenderer>()->m_textureName; }

    std::map<std::string, Entity*> prompts;
    Entity* hearts = nullptr;
};

TEST_F(StationsTest, StoveCameraHidesThePlayerAndShowsTheStovePrompts)
{
    GameController& game = Game();
    // Turned on by hand first, because a prompt that was hidden all along would prove nothing.
    prompts["AToEnter"]->GetComponent<UIRenderer>()->m_active = true;
    game.SwitchCamera("StoveCamera");
    EXPECT_EQ(game.uiState, "StoveCamera");
    EXPECT_FALSE(game.playEnabled);
    EXPECT_FALSE(game.player->GetComponent<ModelRenderer>()->m_active);
    EXPECT_FALSE(game.player->GetComponent<ColliderComponent>()->active);
    EXPECT_TRUE(Shown("BToExit") && Shown("XToFinish") && Shown("PrepInstructions"));
    EXPECT_EQ(Prep(), "ButtonPrompt_RStickStir.dds");
    EXPECT_FALSE(Shown("AToEnter"));
    EXPECT_FALSE(HeartsShown());

    game.SwitchCamera("PlayerCamera");
    EXPECT_EQ(game.uiState, "PlayerCamera");
    EXPECT_TRUE(game.playEnabled);
    EXPECT_TRUE(game.player->GetComponent<ModelRenderer>()->m_active);
    EXPECT_TRUE(game.player->GetComponent<ColliderComponent>()->active);
    // Covers prompts of the other stations too: going back to the player clears them all, not just
    // those the stove showed.
    for (const char* tag : {"BToExit", "XToFinish", "PrepInstructions", "ChoppingChargeBar",
                            "ChoppingChargeBarBackground", "BBQChargeBar", "BBQChargeBarBackground", "RotateCTCamera"})
        EXPECT_FALSE(Shown(tag)) << tag;
    EXPECT_TRUE(HeartsShown());
}

TEST_F(StationsTest, UnregisteredAndExteriorCameras)
{
    GameController& game = Game();
    game.uiState = "PlayerCamera";
    game.SwitchCamera("IngredientsTableCamera");
    EXPECT_EQ(game.uiState, "PlayerCamera") << "not registered";
    EXPECT_TRUE(game.playEnabled);
    EXPECT_FALSE(Shown("BToExit"));

    // The player camera would make the model visible again, so a model that is still hidden shows
    // that the exterior camera does not touch it.
    game.player->GetComponent<ModelRenderer>()->m_active = false;
    game.SwitchCamera("ExteriorPlayerCamera");
    EXPECT_EQ(game.uiState, "ExteriorPlayerCamera");
    EXPECT_FALSE(game.player->GetComponent<ModelRenderer>()->m_active) << "the player is left alone";
}

TEST_F(StationsTest, BarbecueChargeBarOnlyWithASkewerInTheLeftHand)
{
    GameController& game = Game();
    // The hand exists but holds nothing, which is not enough for the bar.
    game.leftHand = Make("BBQTableLH");
    game.SwitchCamera("BBQTableCamera");
    EXPECT_FALSE(Shown("BBQChargeBar") || Shown("BBQChargeBarBackground"));
    EXPECT_TRUE(Shown("BToExit"));

    Adopt(game.leftHand, Make("Skewer"));
    // What the hand holds is looked at during the switch, so the same camera is entered again
    // after the skewer is added.
    game.SwitchCamera("BBQTableCamera");
    EXPECT_TRUE(Shown("BBQChargeBar") && Shown("BBQChargeBarBackground"));
}

TEST_F(StationsTest, ChoppingCameraPromptFollowsTheTool)
{
    GameController& game = Game();
    // The field is set directly and not through SetHandTool, so the prompts seen here come from
    // the camera switch alone.
    game.choppingTool = HandTools::Chopper;
    game.SwitchCamera("ChoppingTableCamera");
    EXPECT_EQ(Prep(), "ButtonPrompt_RTChop.dds");
    EXPECT_TRUE(Shown("ChoppingChargeBar") && Shown("ChoppingChargeBarBackground") && Shown("RotateCTCamera"));

    game.choppingTool = HandTools::Knife;
    // The bar is still visible from the chopper, so this switch has to hide it and not merely
    // leave it off.
    game.SwitchCamera("ChoppingTableCamera");
    EXPECT_EQ(Prep(), "ButtonPrompt_RStickSlice.dds");
    EXPECT_FALSE(Shown("ChoppingChargeBar"));
    EXPECT_TRUE(Shown("PrepInstructions"));
}

TEST_F(StationsTest, HandToolsSetTheirFieldsPromptsAndPoses)
{
    GameController& game = Game();
    // This hand has no ModelRenderer, so the poses below are set without a model to show.
    game.rightHand = Make("StoveRH");
    Transform* hand = game.rightHand->GetComponent<Transform>();
    Transform* bar = prompts["ChoppingChargeBar"]->GetComponent<Transform>();

    game.SetHandTool("Knife");
    EXPECT_EQ(game.choppingTool, HandTools::Knife);
    EXPECT_EQ(Prep(), "ButtonPrompt_RStickSlice.dds");
    EXPECT_FALSE(Shown("ChoppingChargeBar") || Shown("ChoppingChargeBarBackground"));

    // Moved away from its resting place, so that the values below can only come from picking the
    // chopper.
    bar->trans_.x = 120.0f;
    bar->sca_.x = 300.0f;
    game.SetHandTool("Chopper");
    EXPECT_EQ(game.choppingTool, HandTools::Chopper);
    EXPECT_TRUE(Shown("ChoppingChargeBar") && Shown("ChoppingChargeBarBackground"));
    EXPECT_FLOAT_EQ(bar->trans_.x, -339.0f);
    EXPECT_FLOAT_EQ(bar->sca_.x, 10.0f);

    // Salt, pepper and sugar share one pose and differ only in the tool stored. The spatula stands
    // first, so the pose really changes when the salt is taken.
    const struct
    {
        const char* tool;
        int stove;
        Vec3 rotation, scale;
    } stoveTools[] = {{"Spatula", HandTools::Spatula, {-109.0f, -52.0f, 71.0f}, {44.0f, 16.97f, 3.23f}},
                      {"Salt", HandTools::Salt, {1.0f, 45.0f, 115.0f}, {15.0f, 15.0f, 15.0f}},
                      {"Pepper", HandTools::Pepper, {1.0f, 45.0f, 115.0f}, {15.0f, 15.0f, 15.0f}},
                      {"Sugar", HandTools::Sugar, {1.0f, 45.0f, 115.0f}, {15.0f, 15.0f, 15.0f}}};
    for (const auto& t : stoveTools)
    {
        game.SetHandTool(t.tool);
        EXPECT_EQ(game.stoveTool, t.stove) << t.tool;
        EXPECT_EQ(Prep(), "ButtonPrompt_RStickStir.dds");
        EXPECT_FLOAT_EQ(hand->rot_.x, t.rotation.x) << t.tool;
        EXPECT_FLOAT_EQ(hand->rot_.z, t.rotation.z) << t.tool;
        EXPECT_FLOAT_EQ(hand->sca_.y, t.scale.y) << t.tool;
    }

    game.SetHandTool("Skewer");
    EXPECT_EQ(game.bbqTool, HandTools::Skewer);
    EXPECT_FLOAT_EQ(hand->rot_.x, -180.0f);

    // Outside the barbecue camera the empty hand keeps its rotation.
    game.uiState = "StoveCamera";
    // The -180 was left by the skewer, so this step depends on the one before it. The scale is set
    // in either camera, the rotation only at the barbecue.
    game.SetHandTool("Empty");
    EXPECT_EQ(game.bbqTool, HandTools::Empty);
    EXPECT_FLOAT_EQ(hand->rot_.x, -180.0f);
    EXPECT_FLOAT_EQ(hand->sca_.x, 13.0f);
    game.uiState = "BBQTableCamera";
    game.SetHandTool("Empty");
    EXPECT_FLOAT_EQ(hand->rot_.x, 164.0f);
    EXPECT_FLOAT_EQ(hand->rot_.z, -150.0f);
}

TEST_F(StationsTest, HandModelComesFromTheToolAndAMissingModelKeepsTheOld)
{
    GameController& game = Game();
    game.rightHand = Make("CTRH");
    ModelRenderer* model = game.rightHand->AddComponent<ModelRenderer>();
    auto chopper = std::make_unique<Model>();
    // The box is 2 wide, 3 high and 4 deep. The three sizes differ, so the height of 3 expected as
    // the y scale cannot come from another axis.
    chopper->boundsMin = Vec3(-1.0f, 0.0f, -2.0f);
    chopper->boundsMax = Vec3(1.0f, 3.0f, 2.0f);
    // Taken before the move, after which the models map owns the object and the local pointer is
    // empty.
    Model* loaded = chopper.get();
    GraphicsSystem::Instance().models["Chopper.lmf"] = std::move(chopper);

    game.SetHandTool("Chopper");
    EXPECT_EQ(model->m_modelName, "Chopper.lmf");
    EXPECT_EQ(model->model, loaded);
    EXPECT_FLOAT_EQ(game.rightHand->GetComponent<Transform>()->sca_.y, 3.0f);

    game.SetHandTool("Knife"); // no "Knife.lmf" loaded
    EXPECT_EQ(model->m_modelName, "Chopper.lmf");
    EXPECT_EQ(model->model, loaded);
    // The tool changes even though the hand goes on showing the chopper.
    EXPECT_EQ(game.choppingTool, HandTools::Knife);
    model->model = nullptr; // the renderer must not outlive the model it shows
    GraphicsSystem::Instance().models.erase("Chopper.lmf");
}

TEST_F(StationsTest, ClosingAllMenusMovesCanvasesOffScreenBySide)
{
    GameController& game = Game();
    // In the order of the directions below: direction 1 goes to -1000, direction 2 to 1000, and
    // direction 0 stays at its starting 55.
    float expected[] = {-1000.0f, 1000.0f, 55.0f};
    std::vector<Entity*> canvases;
    for (int dir : {1, 2, 0})
    {
        Entity* e = Make("Canvas");
        e->GetComponent<Transform>()->trans_.x = 55.0f;
        MenuCanvasBehaviour* canvas = AddScript<MenuCanvasBehaviour>(e);
        canvas->menuDir = dir;
        canvas->isOpen = true;
        // The controller's list holds handles, while the test keeps plain pointers in the same
        // order to match the expected positions.
        game.menuCanvases.push_back(e->GetHandle());
        canvases.push_back(e);
    }
    game.CloseAllMenus();
    for (std::size_t i = 0; i < canvases.size(); ++i)
    {
        EXPECT_FLOAT_EQ(canvases[i]->GetComponent<Transform>()->trans_.x, expected[i]);
        // Closing applies to the canvas with direction 0 as well, although it does not move.
        EXPECT_FALSE(Script<MenuCanvasBehaviour>(canvases[i])->isOpen);
        EXPECT_EQ(Script<MenuCanvasBehaviour>(canvases[i])->slideState, 1);
    }
}
} // namespace

namespace
{
TEST_F(StationsTest, CamerasThatRegisterBecomeSwitchable)
{
    GameController& game = Game();
    // SetUp has already listed StoveCamera, so the list is emptied to let the registration alone
    // put it there.
    game.stationCameras.clear();
    Entity* e = Make("StoveCam");
    Camera* camera = e->AddComponent<Camera>();
    camera->cam_name = "StoveCamera";
    // Having the component is not enough: until it registers, the switch is refused.
    game.SwitchCamera("StoveCamera");
    EXPECT_NE(game.uiState, "StoveCamera");

    camera->RegisterCamera();
    camera->RegisterCamera(); // once per component
    EXPECT_EQ(game.stationCameras, std::vector<std::string>{"StoveCamera"});
    game.SwitchCamera("StoveCamera");
    EXPECT_EQ(game.uiState, "StoveCamera");
    EXPECT_EQ(CameraManager::Instance().GetCamera("StoveCamera"), camera->camera);
    // The manager is shared by all tests, so the camera is taken out again before the next one
    // runs.
    CameraManager::Instance().Clear();
}
} // namespace
