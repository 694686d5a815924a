// The walking camera and the station cameras with their prompts, and the
// tools in a station's right hand.
#include <algorithm>

#include "Engine/Audio/AudioManager.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Graphics/Frame/CameraManager.h"
#include "Engine/Graphics/Frame/GraphicsSystem.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Scripts/Menus/MenuCanvasBehaviour.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"

using namespace GameDetail;

namespace
{
// The station prompts, looked up once.
struct Prompts
{
    // Members are built when Get is first called and then live until the program ends, so every
    // function below works with the same tag objects.
    Tag aToEnter{"AToEnter"};
    Tag xToDrop{"XToDrop"};
    Tag bToExit{"BToExit"};
    Tag xToFinish{"XToFinish"};
    Tag prepInstructions{"PrepInstructions"};
    Tag choppingBar{"ChoppingChargeBar"};
    Tag choppingBarBackground{"ChoppingChargeBarBackground"};
    Tag bbqBar{"BBQChargeBar"};
    Tag bbqBarBackground{"BBQChargeBarBackground"};
    Tag rotateCamera{"RotateCTCamera"};

    static const Prompts& Get()
    {
        static const Prompts prompts;
        return prompts;
    }
};

// Gives the first "PrepInstructions" entity a picture; false without one.
bool SetPrepPicture(const std::string& texture)
{
    Entity* prep = Prompts::Get().prepInstructions.First();
    if (!prep)
        return false;
    // Only the picture changes here, not the visibility. Callers that want the prompt on screen
    // use the result to decide whether to show it.
    SetPicture(prep->GetComponent<UIRenderer>(), texture);
    return true;
}

// The drawing and collision flags are switched together, so a hidden player does not block
// anything either. The entity and its other components are left as they are.
void ShowPlayer(Entity* player, bool visible)
{
    if (ModelRenderer* model = ComponentOf<ModelRenderer>(player))
        model->m_active = visible;
    if (ColliderComponent* collider = ComponentOf<ColliderComponent>(player))
        collider->active = visible;
}

// A null pointer keeps that part of the pose. The skewer passes no scale, for example, and so
// keeps the size its model gave the hand.
void SetHandPose(Entity* hand, const Vec3* rotation, const Vec3* scale)
{
    Transform* t = ComponentOf<Transform>(hand);
    if (!t)
        return;
    if (rotation)
        t->rot_ = *rotation;
    if (scale)
        t->sca_ = *scale;
}
} // namespace

// Moves the view to a registered camera and makes prompts, HUD and player match it. Leaving a
// station goes through "PlayerCamera", where ShowPlayerHUD clears whatever the station had shown;
// the station branches mostly just add their own prompts. The two exterior cameras skip all of
// this, including the sound and playEnabled, and change only uiState and the active camera.
void GameController::SwitchCamera(std::string name)
{
    // An unregistered name must stop here, before any prompt or state has changed.
    if (std::find(stationCameras.begin(), stationCameras.end(), name) == stationCameras.end())
        return;

    const Prompts& p = Prompts::Get();
    const bool exterior = name == "ExteriorPlayerCamera" || name == "ExteriorZone4PlayerCamera";
    if (!exterior)
    {
        static const int cameraIn = AudioManager::Instance().GetSoundIndex("Audio_ChangeCameraIn.wav");
        static const int cameraOut = AudioManager::Instance().GetSoundIndex("Audio_ChangeCameraOut.wav");
        int sound;
        if (name == "PlayerCamera")
        {
            playEnabled = true;
            ShowPlayer(player, true);
            ShowPlayerHUD();
            sound = cameraOut;
        }
        else
        {
            playEnabled = false;
            ShowPlayer(player, false);
            ShowTagged(p.bToExit, true);
            if (name == "StoveCamera")
            {
                ShowTagged(p.xToFinish, true);
                if (SetPrepPicture("ButtonPrompt_RStickStir.dds"))
                    ShowTagged(p.prepInstructions, true);
            }
            else if (name == "BBQTableCamera")
            {
                // A skewer in the left hand brings up its charge bar.
                if (!ChildrenOf(leftHand).empty())
                {
                    ShowTagged(p.bbqBar, true);
                    ShowTagged(p.bbqBarBackground, true);
                }
            }
            else if (name == "ChoppingTableCamera")
            {
                // Without a prompt entity the charge bar and the camera rotation prompt stay
                // untouched too.
                if (p.prepInstructions.First())
                {
                    // SetHandTool stored this choice, possibly on an earlier visit, so the table
                    // comes back with the prompt for the tool last taken. With any other value the
                    // picture and bar stay as they were, but the prompt is still shown.
                    if (choppingTool == HandTools::Chopper)
                    {
                        SetPrepPicture("ButtonPrompt_RTChop.dds");
                        ShowTagged(p.choppingBar, true);
                        ShowTagged(p.choppingBarBackground, true);
                    }
                    else if (choppingTool == HandTools::Knife)
                    {
                        SetPrepPicture("ButtonPrompt_RStickSlice.dds");
                        ShowTagged(p.choppingBar, false);
                    }
                    ShowTagged(p.prepInstructions, true);
                    ShowTagged(p.rotateCamera, true);
                }
            }
            else if (name == "IngredientsTableCamera")
            {
                if (SetPrepPicture("ButtonPrompt_RTPickUp.dds"))
                    ShowTagged(p.prepInstructions, true);
            }
            HidePlayerHUD();
            sound = cameraIn;
        }
        PlayOnce(sound, 0.4f);
    }
    // Assigned last, so code run by the HUD and menu calls above still reads the previous camera's
    // name.
    uiState = name;
    CameraManager::Instance().SetActiveCamera(name);
}

// Swaps the right hand's model, then records the tool and applies its prompt picture and pose.
// Each station has its own tool field, so taking a spatula does not disturb the chopping tool. An
// unknown name can still load a model called name + ".lmf", but changes no tool, prompt or pose.
void GameController::SetHandTool(std::string name)
{
    static const Vec3 spatulaRotation(-109.0f, -52.0f, 71.0f), spatulaScale(44.0f, 16.97f, 3.23f);
    static const Vec3 condimentRotation(1.0f, 45.0f, 115.0f), condimentScale(15.0f, 15.0f, 15.0f);
    static const Vec3 skewerRotation(-180.0f, 0.0f, 90.0f);
    static const Vec3 emptyRotation(164.0f, 0.0f, -150.0f), emptyScale(13.0f, 13.0f, 13.0f);
    static const std::string stir = "ButtonPrompt_RStickStir.dds";

    // "Chopper" becomes "Chopper.lmf" by default, while "Salt" becomes "CondimentSalt.lmf".
    std::string modelName = name + ".lmf";
    if (name == "Salt" || name == "Pepper" || name == "Sugar")
        modelName = "Condiment" + name + ".lmf";
    else if (name == "Skewer")
        modelName = "BBQSkewer.lmf";
    else if (name == "Empty")
        modelName = "Player_Hand.lmf";

    // A model that is not loaded leaves the hand's model and size as they were.
    ModelRenderer* handModel = ComponentOf<ModelRenderer>(rightHand);
    if (Model* model = handModel ? GraphicsSystem::Instance().FindModel(modelName) : nullptr)
    {
        handModel->m_modelName = modelName;
        handModel->model = model;
        // The model's own size has to be set before the poses below, which may replace it: the
        // spatula ends at 44, 16.97, 3.23, while chopper, knife and skewer keep the model size.
        if (Transform* t = ComponentOf<Transform>(rightHand))
            t->sca_ = handModel->GetModelSize();
    }

    const Prompts& p = Prompts::Get();
    if (name == "Chopper")
    {
        choppingTool = HandTools::Chopper;
        SetPrepPicture("ButtonPrompt_RTChop.dds");
        Entity* bar = p.choppingBar.First();
        SetUIActive(bar, true);
        ShowTagged(p.choppingBarBackground, true);
        if (Transform* t = ComponentOf<Transform>(bar))
        {
            // Taking the chopper puts the bar back to this fixed position and width, whatever it
            // had before. The y and z values are kept.
            t->trans_.x = -339.0f;
            t->sca_.x = 10.0f;
        }
    }
    else if (name == "Knife")
    {
        choppingTool = HandTools::Knife;
        SetPrepPicture("ButtonPrompt_RStickSlice.dds");
        ShowTagged(p.choppingBar, false);
        ShowTagged(p.choppingBarBackground, false);
    }
    else if (name == "Spatula")
    {
        stoveTool = HandTools::Spatula;
        SetPrepPicture(stir);
        SetHandPose(rightHand, &spatulaRotation, &spatulaScale);
    }
    else if (name == "Salt" || name == "Pepper" || name == "Sugar")
    {
        stoveTool = name == "Salt" ? HandTools::Salt : name == "Pepper" ? HandTools::Pepper : HandTools::Sugar;
        SetPrepPicture(stir);
        SetHandPose(rightHand, &condimentRotation, &condimentScale);
    }
    else if (name == "Skewer")
    {
        bbqTool = HandTools::Skewer;
        SetPrepPicture(stir);
        SetHandPose(rightHand, &skewerRotation, nullptr);
    }
    else if (name == "Empty")
    {
        bbqTool = HandTools::Empty;
        SetPrepPicture(stir);
        // The rotation depends on uiState, which SwitchCamera sets at its end. Emptying the hand
        // before switching to the barbecue camera therefore leaves the old rotation in place,
        // while the scale is applied at every station.
        SetHandPose(rightHand, uiState == "BBQTableCamera" ? &emptyRotation : nullptr, &emptyScale);
    }
}

void GameController::HidePlayerHUD()
{
    const Prompts& p = Prompts::Get();
    ShowTagged(p.aToEnter, false);
    ShowTagged(p.xToDrop, false);
    ShowHeartBar(false);
    ShowClock(false);
    ShowMoney(false);
    ShowMessage(false);
}

// Undoes a station view. The list covers every prompt SwitchCamera can show, so it need not know
// which station was left. The enter and drop prompts that HidePlayerHUD turned off are not turned
// back on here.
void GameController::ShowPlayerHUD()
{
    const Prompts& p = Prompts::Get();
    for (const Tag* tag : {&p.xToFinish, &p.bToExit, &p.prepInstructions, &p.choppingBar, &p.choppingBarBackground,
                           &p.bbqBar, &p.bbqBarBackground, &p.rotateCamera})
        ShowTagged(*tag, false);
    CloseAllMenus();
    ShowHeartBar(true);
    ShowClock(true);
    ShowMoney(true);
    ShowMessage(true);
}

// Closes every registered canvas, whether or not it is open. Handles that yield no canvas script
// are skipped.
void GameController::CloseAllMenus()
{
    // Copied: closing a canvas may change the registrations.
    const std::vector<Handle> canvases = menuCanvases;
    for (Handle h : canvases)
    {
        Entity* e = EntityOf(h);
        MenuCanvasBehaviour* canvas = ScriptOf<MenuCanvasBehaviour>(e);
        if (!canvas)
            continue;
        // The position is set before Close runs. A menuDir other than 1 or 2 closes where it
        // stands.
        if (Transform* t = ComponentOf<Transform>(e))
        {
            // Off screen on the side it slides to.
            if (canvas->menuDir == 1)
                t->trans_.x = -1000.0f;
            else if (canvas->menuDir == 2)
                t->trans_.x = 1000.0f;
        }
        canvas->Close();
    }
}
