/*
 * Walks the player and runs the harvesting and fishing minigames, all from Update. It first serves
 * the pauses after a harvest, failure or catch, then walking, then the level's branch: indoors the
 * pad closes views, outdoors minigameState picks the step. States 1 to 4 pluck a crop, 5 waits for
 * a bite, 6 reels in, and 0 means no minigame. StartMinigame blocks walking and stops the clock,
 * so each way out must reach EndMinigame, which gives both back.
 */
#include "Engine/Scripts/Player/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/ErrorLog.h"
#include "Engine/Core/EventHandler.h"
#include "Engine/Core/Events.h"
#include "Engine/Core/Random.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Factory.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Assets/Model.h"
#include "Engine/Graphics/Components/BillboardComponent.h"
#include "Engine/Graphics/Components/Camera.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Graphics/Frame/CameraBase.h"
#include "Engine/Graphics/Frame/GraphicsSystem.h"
#include "Engine/Graphics/Frame/ShadowMap.h"
#include "Engine/Input/InputManager.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Physics/RigidBodyComponent.h"
#include "Engine/Scripting/ScriptReferences.h"
#include "Engine/Scripts/World/DestroyByTime.h"
#include "Engine/Scripts/Player/HandBehaviour.h"
#include "Engine/Scripts/Kitchen/InteriorInventory.h"
#include "Engine/Scripts/Player/PlayerFrontBehaviour.h"
#include "Engine/Scripts/Player/PlayerFrontHandsBehaviour.h"
#include "Engine/Scripts/Player/PlayerSupport.h"
#include "Game/DialogueSystem/DialogueSystem.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"
#include "Game/ShopSystem/ShopSystem.h"

using namespace PlayerSupport;
using GameDetail::ScriptOf;
using GameDetail::Tag;

HW_REGISTER_VARIABLES(PlayerController, HW_VARIABLE(playerSpeed, TypeCode::Float, VariableFlags::Shown))

namespace
{
// These names are compared with m_modelName to tell which model the player wears, and NormalScale
// belongs to the first. Change the model and its scale together.
const char* const NormalModel = "Player_Animations_Test.lmf";
const char* const FishingModel = "Player_Fishing_Animations.lmf";
const Vec3 NormalScale(133.0f, 165.0f, 59.28f);

// The views that LeaveStation may close with B; a new station view has to be added here to be left
// that way.
bool IsStationView(const std::string& state)
{
    return state == "StoveCamera" || state == "ChoppingTableCamera" || state == "BBQTableCamera" ||
           state == "IngredientsTableCamera";
}

// Null when nothing carries the tag or the entity has no UIRenderer, so callers test the result.
UIRenderer* UIOf(const Tag& tag)
{
    Entity* e = tag.First();
    return e ? e->GetComponent<UIRenderer>() : nullptr;
}

void SetShown(const Tag& tag, bool shown)
{
    if (UIRenderer* r = UIOf(tag))
        r->m_active = shown;
}

// The stock key of a raw harvested food.
FIDWithRating RawFood(const std::string& base, int stars)
{
    FIDWithRating key;
    // Prep and cooking method are both "None", so two raw foods with the same base and stars get
    // equal keys.
    key.FID.FoodBase = NameList::IndexOf(FoodSystemDatabase::FoodBases(), base);
    key.FID.FoodPrep = NameList::IndexOf(FoodSystemDatabase::FoodPreps(), "None");
    key.FID.CookingMethod = NameList::IndexOf(FoodSystemDatabase::CookingMethods(), "None");
    key.Rating = stars;
    return key;
}
} // namespace

PlayerController::PlayerController(ScriptComponent* owner) : Script(owner)
{}

PlayerController::~PlayerController()
{
    ScriptReferences::Forget(playerCamera);
}

void PlayerController::Serialize(XMLHandle& element)
{
    SerializeVariables(element);
    // The camera is a reference to another entity, so it goes through ScriptReferences and not the
    // variable table. Deserialize must read it under the same name.
    ScriptReferences::Write(element, "playerCamera", playerCamera);
}

void PlayerController::Deserialize(XMLHandle& element)
{
    DeserializeVariables(element);
    ScriptReferences::Read(element, "playerCamera", playerCamera);
}

void PlayerController::OnCreate(PlayerController& script)
{
    Entity* entity = script.owner ? script.owner->owner : nullptr;
    // Publishes the player at creation, before Start has run; Start only fills the pointer in if
    // it is still null.
    GameController::Instance().player = entity;
}

void PlayerController::Start()
{
    entity = owner ? owner->owner : nullptr;
    if (!entity)
        return;
    transform = entity->GetComponent<Transform>();
    pad = &InputManager::Instance().gamepad;
    gameController = &GameController::Instance();
    rigidBody = entity->GetComponent<RigidBodyComponent>();
    modelRenderer = entity->GetComponent<ModelRenderer>();
    Entity* cameraEntity = playerCamera.Get<Entity>();
    // Resolved once here and used by Move for the walking directions. If it is null the player
    // stands still whenever the stick is tilted.
    cameraComponent = cameraEntity ? cameraEntity->GetComponent<Camera>() : nullptr;
    if (!cameraComponent)
        HW_LOG("The player has no camera to walk by; the stick moves nothing");
    // Only the interior player gets an inventory here; Move takes a null one as carrying nothing.
    if (LevelOf(entity) == "Interior")
        inventory = ScriptOf<InteriorInventory>(entity);

    // A script added at run time may be started twice; register once.
    if (!started)
        if (ColliderComponent* collider = entity->GetComponent<ColliderComponent>())
        {
            collider->AddCallback(ColliderComponent::Enter, &PlayerController::OnCollision, this);
            collider->AddCallback(ColliderComponent::Stay, &PlayerController::OnCollision, this);
            collider->AddCallback(ColliderComponent::Exit, &PlayerController::OnCollision, this);
        }
    started = true;
    if (!gameController->player)
        gameController->player = entity;
    gameController->playerRef = entity->GetHandle();
    throwTimer = 0.0f;
    throwDuration = 0.3f;
    EventHandler<LevelChange>::Instance().Subscribe(&PlayerController::OnLevelChange);
}

void PlayerController::Stop()
{
    if (entity && started)
        if (ColliderComponent* collider = entity->GetComponent<ColliderComponent>())
        {
            collider->RemoveCallback(ColliderComponent::Enter, &PlayerController::OnCollision, this);
            collider->RemoveCallback(ColliderComponent::Stay, &PlayerController::OnCollision, this);
            collider->RemoveCallback(ColliderComponent::Exit, &PlayerController::OnCollision, this);
        }
    started = false;
    EventHandler<LevelChange>::Instance().Unsubscribe(&PlayerController::OnLevelChange);
    GameController& game = GameController::Instance();
    // Cleared only if it still points at this entity, so a player that has already taken over is
    // left in place.
    if (game.player == entity)
        game.player = nullptr;
}

void PlayerController::OnCollision(const CEvent&)
{
    // The player's own collider triggers nothing.
}

void PlayerController::Update(double frameDt)
{
    if (!entity || !gameController)
        return;
    const float dt = static_cast<float>(frameDt);

    // While a pause runs, Update does nothing else, which keeps the result's animation on screen.
    // With 0.010 left and a dt of 0.016 the timer drops to -0.006 and this call still returns; the
    // next one goes on to EndMinigame.
    if (harvestPause > 0.0f)
    {
        harvestPause -= dt;
        return;
    }
    if (harvestEndPending)
    {
        harvestEndPending = false;
        EndMinigame();
    }
    if (failPause > 0.0f)
    {
        failPause -= dt;
        return;
    }
    if (failEndPending)
    {
        failEndPending = false;
        EndMinigame();
    }
    if (catchPause > 0.0f)
    {
        catchPause -= dt;
        return;
    }
    // Set by UpdateFishingWait on a catch. The change to reeling waits until catchPause is over,
    // so the surprised sign is seen first.
    if (reelPending)
    {
        reelPending = false;
        fishingAnimPhase = 3;
        minigameState = 6;
    }

    const DialogueSystem& dialogue = DialogueSystem::Instance();
    // playEnabled is false during a minigame, which keeps the stick from walking the player away
    // from it.
    if (!ShopSystem::Instance().isOpen && gameController->playEnabled && !gameController->fading &&
        dialogue.dialogueIdle)
        Move();

    const std::string& level = LevelOf(entity);
    if (level == "Interior")
    {
        HandleInterior();
        return;
    }
    if (level != "Exterior" && level != "ExteriorZone1")
        return;

    // Brings back the walking model after EndMinigame hid it for the swap. A hidden fishing model
    // is left to UpdateFishingWait.
    if (modelRenderer && modelRenderer->m_modelName == NormalModel && !modelRenderer->m_active)
        modelRenderer->m_active = true;
    // B gives up plucking or waiting for a bite, but not reeling, which ends by success, by
    // failure or for lack of its bar. EndMinigame sets state 0, so no minigame step runs below in
    // this frame.
    if (minigameState != 0 && minigameState != 6 && Pressed(*pad, PadButton::B))
        EndMinigame();

    static const char* const crops[] = {"Onion", "Carrot", "Ginger", "SpringOnion"};
    // States 1 to 4 index the table from 0, so state 3 plucks Ginger. The order has to match the
    // states in HarvestSuccess's crop table.
    if (minigameState >= 1 && minigameState <= 4)
        UpdatePlucking(crops[minigameState - 1]);
    else if (minigameState == 5)
        UpdateFishingWait(dt);
    if (minigameState == 6)
        UpdateFishingReel(dt);
}

void PlayerController::HandleInterior()
{
    GameController& game = *gameController;
    const DialogueSystem& dialogue = DialogueSystem::Instance();
    const std::string& state = game.uiState;
    if (state == "RecipeShelf")
    {
        // The fading test keeps a second press from starting another close while the first fade is
        // still running.
        if (!game.fading && !game.recipeInfoOpen && !dialogue.isOpen && Pressed(*pad, PadButton::B))
            FadeThen(&GameController::OnCloseRecipeShelf);
    }
    else if (state == "RecipeResult")
    {
        if (!game.fading && Pressed(*pad, PadButton::A))
            FadeThen(&GameController::OnCloseCookingResult);
    }
    else if (state == "FridgeMenu")
    {
        if (!game.fading && Pressed(*pad, PadButton::B))
            FadeThen(&GameController::OnCloseFridge);
    }
    else if (IsStationView(state))
    {
        // Only the station views leave on B: the end-of-day screens keep
        // their state until their own confirm.
        if (!dialogue.isOpen && !game.fading && Pressed(*pad, PadButton::B))
            LeaveStation();
    }
}

void PlayerController::LeaveStation()
{
    GameController& game = *gameController;
    if (Entity* tableCamera = game.choppingTableCamera)
    {
        // Puts the chopping camera back to its default angle, both on the transform and on the
        // camera object, since each holds its own copy of the angles.
        if (Transform* t = tableCamera->GetComponent<Transform>())
            t->rot_ = Vec3(-42.0f, 0.0f, 0.0f);
        if (Camera* camera = tableCamera->GetComponent<Camera>(); camera && camera->camera)
        {
            camera->camera->pitch = -42.0f;
            camera->camera->yaw = 0.0f;
            camera->camera->roll = 0.0f;
        }
    }
    // A stunned hand cannot leave the chopping table or the barbecue; B has to be pressed again
    // once stunTime has run out.
    if (game.uiState == "ChoppingTableCamera" || game.uiState == "BBQTableCamera")
        if (const HandBehaviour* hand = ScriptOf<HandBehaviour>(game.rightHand); hand && hand->stunTime > 0.0f)
            return;
    game.SwitchCamera("PlayerCamera");
    // The hands belong to the station that was left, so the shared pointers are cleared after the
    // camera switch.
    game.rightHand = nullptr;
    game.leftHand = nullptr;
}

void PlayerController::Move()
{
    const float x = pad->analog[PadAnalog::LX];
    const float y = pad->analog[PadAnalog::LY];
    const bool interior = LevelOf(entity) == "Interior";
    const bool carrying = inventory && !inventory->slots.empty();
    std::string animation;
    // Only an exact zero on both axes counts as standing still; any other value is treated as
    // running.
    if (std::sqrt(x * x + y * y) == 0.0f)
    {
        if (rigidBody)
            rigidBody->velocity = Vec3(0.0f, 0.0f, 0.0f);
        animation = "Idle";
        if (interior)
        {
            const auto* hands = ScriptOf<PlayerFrontHandsBehaviour>(ChildNamed(entity, "PlayerFrontHands"));
            const auto* front = ScriptOf<PlayerFrontBehaviour>(ChildNamed(entity, "PlayerFront"));
            // Carrying comes before interacting: with food in the inventory the pose is CarryIdle
            // even beside something that can be used.
            if (carrying)
                animation = "CarryIdle";
            else if ((hands && hands->targetItem.Get<Entity>()) || (front && front->inZone))
                animation = "InteractIdle";
        }
    }
    else
    {
        // Without a usable camera the stick has no view to follow: stand still.
        if (!cameraComponent || !cameraComponent->camera)
        {
            if (rigidBody)
                rigidBody->velocity = Vec3(0.0f, 0.0f, 0.0f);
            return;
        }
        const CameraBase& view = *cameraComponent->camera;
        // Combines the camera's right and front with the stick, leaving out y so that a camera
        // looking down still moves the player along the floor.
        float dx = view.right.x * x + view.front.x * y;
        float dz = view.right.z * x + view.front.z * y;
        const float length = std::sqrt(dx * dx + dz * dz);
        // Scaling to length 1 gives the same speed for a slight or a full tilt, and undoes the
        // shortening caused by the camera's pitch. The small limit avoids dividing by zero when
        // the camera looks straight down and only LY is used.
        if (length > 1.1920929e-7f)
        {
            dx /= length;
            dz /= length;
        }
        else
        {
            dx = 0.0f;
            dz = 0.0f;
        }
        const Vec3 velocity(dx * playerSpeed, 0.0f, dz * playerSpeed);
        if (rigidBody)
            rigidBody->velocity = velocity;
        animation = interior && carrying ? "CarryRun" : "Run";
        // A yaw turns the model's +z (its face, and the front trigger's side)
        // towards (sin yaw, cos yaw): that is the way it runs.
        float yaw = std::atan2(velocity.x, velocity.z) * 57.2957763671875f;
        // Keeps the yaw in [-180, 180). Running along +x gives 90, and running along -z can give
        // 180, which becomes -180.
        if (yaw >= 180.0f)
            yaw -= 360.0f;
        if (transform)
            transform->rot_.y = yaw;
    }
    Play(modelRenderer, animation);
}

// Chooses the walking camera and fits the shadow area to the level that was entered. It uses only
// singletons and no player members. A level missing from the table keeps the present camera and
// shadow settings.
void PlayerController::OnLevelChange(const LevelChange& event)
{
    struct Setting
    {
        const char* level;
        const char* camera;
        float eyeY;
        float halfExtent;
    };
    static const Setting settings[] = {{"Interior", "PlayerCamera", 450.0f, 1500.0f},
                                       {"Exterior", "ExteriorPlayerCamera", 10000.0f, 9000.0f},
                                       {"ExteriorZone1", "ExteriorPlayerCamera", 1000.0f, 3000.0f},
                                       {"ExteriorZone4", "ExteriorZone4PlayerCamera", 10000.0f, 9000.0f}};
    for (const Setting& s : settings)
        if (event.levelName == s.level)
        {
            GameController::Instance().SwitchCamera(s.camera);
            ShadowMap& shadow = ShadowMap::Instance();
            shadow.centre = Vec3(0.0f, s.eyeY, 0.0f);
            shadow.halfWidth = s.halfExtent;
            shadow.halfHeight = s.halfExtent;
            return;
        }
}

// --- Minigames -------------------------------------------------------------

void PlayerController::SetRumble(float speed)
{
    if (pad)
        pad->SetVibration(speed, speed);
}

// Freezes walking and the clock until EndMinigame. The model is put in Idle here because Move,
// which normally picks the animation, no longer runs.
void PlayerController::StartMinigame(int state)
{
    gameController->playEnabled = false;
    Play(modelRenderer, "Idle");
    minigameState = state;
    gameController->clockRunning = false;
    // The bite timers are drawn when a minigame ends: the level's first cast
    // draws its own, or its bite would come and go in its first frame.
    if (state == 5 && biteWait <= 0.0f && biteWindow <= 0.0f)
    {
        biteWindow = RandomRange(0.5f, 1.0f);
        biteWait = RandomRange(3.0f, 7.0f);
    }
}

// Hides the widgets of plucking and fishing alike, so EndMinigame need not know which one was
// running.
void PlayerController::HideMinigameUI()
{
    static const Tag bar("OnionChargeBar"), bToExit("BToExit"), border("OnionChargeBarBorder"), xToCatch("XToCatch"),
        reelBar("Fishing2Bar"), reelBackground("Fishing2BG"), xToPull("XToPull");
    for (const Tag* tag : {&bar, &bToExit, &border, &xToCatch, &reelBar, &reelBackground, &xToPull})
        SetShown(*tag, false);
}

// Puts the player back in the walking state. It may run twice for one harvest, once directly and
// once after the pause, and the second call only repeats the resets and draws new bite timers.
void PlayerController::EndMinigame()
{
    HideMinigameUI();
    minigameState = 0;
    gameController->playEnabled = true;
    if (modelRenderer && modelRenderer->m_modelName != NormalModel)
    {
        // Shown again by the next update, once the walking model is in place.
        modelRenderer->m_active = false;
        RestoreNormalModel();
    }
    SetRumble(0.0f);
    // Drawn now for the next cast: a bite comes after 3 to 7 seconds and lasts between half a
    // second and one second.
    biteWindow = RandomRange(0.5f, 1.0f);
    biteWait = RandomRange(3.0f, 7.0f);
    fishingAnimPhase = 2;
    gameController->clockRunning = true;
}

// Does nothing when the walking model is already in place. Otherwise model, scale and child
// offsets are changed together, since the children's local values go with this model's scale.
void PlayerController::RestoreNormalModel()
{
    if (!modelRenderer || modelRenderer->m_modelName == NormalModel)
        return;
    modelRenderer->SetModel(NormalModel);
    if (transform)
        transform->sca_ = NormalScale;
    ResetFrontChildren();
}

// Writes fixed local values instead of adjusting the current ones, so repeated calls do not add
// up.
void PlayerController::ResetFrontChildren()
{
    if (Entity* front = ChildNamed(entity, "PlayerFront"))
        if (Transform* t = front->GetComponent<Transform>())
        {
            t->ltrans_ = Vec3(0.0f, 0.003f, 1.025f);
            t->lrot_ = Vec3(0.0f, 0.0f, 0.0f);
            t->lsca_ = Vec3(1.0f, 1.0f, 1.0f);
        }
    if (Entity* target = ChildNamed(entity, "PlayerLookAtTarget"))
        if (Transform* t = target->GetComponent<Transform>())
        {
            t->ltrans_ = Vec3(0.0f, 0.574f, 0.0f);
            t->lrot_ = Vec3(0.0f, 0.0f, 0.0f);
            t->lsca_ = Vec3(0.008f, 0.006f, 0.017f);
        }
}

// Spawns an archetype 100 units above the player and makes it the player's child. The result may
// be null, or unattached when the player has no transform. A caller that moves it afterwards in
// world space must also update its local transform, as ShowFailFeedback does.
Entity* PlayerController::SpawnAbovePlayer(const std::string& archetype)
{
    Entity* spawned = Spawn(archetype, entity ? entity->scene : nullptr);
    if (!spawned || !transform)
        return spawned;
    if (Transform* t = spawned->GetComponent<Transform>())
        t->trans_ = transform->trans_ + Vec3(0.0f, 100.0f, 0.0f);
    // The player may not have had a child yet, so the hierarchy component is added on demand.
    HierarchyComponent* h = entity->GetComponent<HierarchyComponent>();
    if (!h)
        h = entity->AddComponent<HierarchyComponent>();
    h->AddChild(spawned->GetHandle());
    if (HierarchyComponent* child = spawned->GetComponent<HierarchyComponent>())
        child->UpdateWorldTransform(false);
    return spawned;
}

// Turns a random roll and the quality of the pull, from 0 to 1, into 1 to 5 stars.
int PlayerController::RollStars(float quality)
{
    // Quality adds up to 0.3 to the roll. A perfect pull therefore starts at 0.3 and gives at
    // least three stars, while quality 0 can still give one. A roll of 0.6 is four stars with
    // quality 0 and five with quality 1, since 0.9 is past 0.8.
    const float r = std::clamp(RandomRange(0.0f, 1.0f) + quality * 0.3f, 0.0f, 1.0f);
    if (r < 0.1f)
        return 1;
    if (r < 0.25f)
        return 2;
    if (r < 0.5f)
        return 3;
    if (r < 0.8f)
        return 4;
    return 5;
}

// Plays one frame of plucking: the bar swings between empty and full, and X stops it. A width
// above 600 harvests the crop; anything else fails.
void PlayerController::UpdatePlucking(const std::string& crop)
{
    static const Tag barTag("OnionChargeBar"), borderTag("OnionChargeBarBorder"), pullTag("XToPull");
    Entity* barEntity = barTag.First();
    Transform* bar = barEntity ? barEntity->GetComponent<Transform>() : nullptr;
    if (!bar)
    {
        // Without its bar the pull cannot be played.
        HW_LOG("No charge bar for plucking; the minigame ends");
        EndMinigame();
        return;
    }
    UIRenderer* barRenderer = barEntity->GetComponent<UIRenderer>();
    if (barRenderer)
        barRenderer->m_active = true;
    SetShown(borderTag, true);
    // The bar alone does not say which key stops it.
    SetShown(pullTag, true);

    // The centre moves half as far as the width grows, which keeps the left end fixed. From an
    // empty bar, 80 growing steps give a width of 640 and a shift of 320.
    bar->trans_.x += static_cast<float>(chargeDirection) * 4.0f;
    bar->sca_.x += static_cast<float>(chargeDirection) * 8.0f;
    // The direction is tested as well as the limit, so the bar turns once and does not flip again
    // while still past the end. In steps of 8 from 0 it turns at 696, because 688 is not yet over
    // the limit.
    if (bar->sca_.x > 688.0f && chargeDirection == 1)
        chargeDirection = -1;
    else if (bar->sca_.x < 0.0f && chargeDirection == -1)
        chargeDirection = 1;
    const float width = bar->sca_.x;
    // The tint shows when a press would succeed, so its limit has to stay equal to the one tested
    // after X.
    if (barRenderer)
        barRenderer->m_tintFactor = width > 600.0f ? 0.5f : 0.0f;
    Play(modelRenderer, "Plucking");

    if (!Pressed(*pad, PadButton::X))
        return;
    if (width > 600.0f)
    {
        // Quality falls from 1 at full width to 0 at the edge of the success range: width 644
        // gives 1 - 44 / 88 = 0.5. The clamp holds it at 1 when the bar has run slightly past 688.
        const float quality = 1.0f - std::clamp((688.0f - width) / 88.0f, 0.0f, 1.0f);
        const int stars = RollStars(quality);
        gameController->AddToInventory(RawFood(crop, stars), 1);
        HarvestSuccess(stars);
    }
    else
        HarvestFail();
    // Comes after HarvestSuccess, which still needs minigameState to choose the model. The pause
    // set there or in HarvestFail makes the following updates wait.
    EndMinigame();
    chargeDirection = 1;
    // Takes back the shift gathered with the width, so a bar stopped at 640 moves 320 to the left
    // and the next pull starts from the same place.
    bar->trans_.x -= width * 0.5f;
    bar->sca_.x = 0.0f;
    if (barRenderer)
        barRenderer->m_tintFactor = 0.0f;
}

// Shows the harvested food over the player with its stars and holds the scene for two seconds.
// Call it while minigameState still names the crop or the reel. It does not end the minigame
// itself; Update does so after the pause.
void PlayerController::HarvestSuccess(int stars)
{
    static const int foodDone = AudioManager::Instance().GetSoundIndex("Audio_FoodDone.wav");
    GameDetail::PlayOnce(foodDone, 0.6f);
    harvestEndPending = true;
    harvestPause = 2.0f;
    RestoreNormalModel();

    Scene* scene = entity->scene;
    const Vec3 origin = transform ? transform->trans_ : Vec3(0.0f, 0.0f, 0.0f);
    const Vec3 farmingPosition = origin + Vec3(0.0f, 120.0f, 0.0f);
    Entity* farming = Spawn("FarmingFeedback", scene);
    if (farming)
        if (Transform* t = farming->GetComponent<Transform>())
            t->trans_ = farmingPosition;

    if (Entity* energy = Spawn("UseEnergyFeedback", scene))
    {
        if (Transform* t = energy->GetComponent<Transform>())
        {
            t->trans_ = farmingPosition + Vec3(0.0f, 30.0f, 0.0f);
            t->sca_ = Vec3(93.0f, 20.0f, 93.0f);
        }
        static const char* const textures[] = {"Stars_One.dds", "Stars_Two.dds", "Stars_Three.dds",
                                               "Stars_Four.dds", "Stars_Five.dds"};
        // The range check guards the index stars - 1; a rating outside 1 to 5 keeps the
        // archetype's own texture.
        if (BillboardComponent* billboard = energy->GetComponent<BillboardComponent>();
            billboard && stars >= 1 && stars <= 5)
            billboard->SetTexture(textures[stars - 1]);
        if (DestroyByTime* timer = ScriptOf<DestroyByTime>(energy))
        {
            timer->FloatUp = true;
            timer->lifeTime = 2.0f;
        }
    }

    if (ModelRenderer* model = farming ? farming->GetComponent<ModelRenderer>() : nullptr)
    {
        struct Crop
        {
            int state;
            const char* model;
            float factor;
        };
        // Keyed by minigameState. Fish stands under 6 and not 5, because a catch is completed in
        // the reeling state.
        static const Crop crops[] = {{1, "Onion.lmf", 2.5f},
                                     {2, "Carrot.lmf", 1.0f},
                                     {3, "GingerWhole.lmf", 2.25f},
                                     {4, "SpringOnionWhole.lmf", 1.75f},
                                     {6, "FishWhole.lmf", 1.75f}};
        float factor = 1.0f;
        for (const Crop& c : crops)
            if (c.state == minigameState)
            {
                model->m_modelName = c.model;
                factor = c.factor;
            }
        // The extra factor multiplies the scale present after the model was resolved, so it has to
        // come after this call. A state not in the table keeps factor 1.
        if (ResolveModelAndScale(farming, model))
            if (Transform* t = farming->GetComponent<Transform>())
                t->sca_ = t->sca_ * factor;
    }
    // Played last, on the walking model restored above; Update's pause keeps Move from replacing
    // it.
    Play(modelRenderer, "CarryIdle");
}

// Shows the failure and holds the player for 1.3 seconds before Update ends the minigame. Shake is
// played after the walking model is back, because a fishing failure arrives here with another
// model.
void PlayerController::HarvestFail()
{
    failEndPending = true;
    failPause = 1.3f;
    ShowFailFeedback();
    RestoreNormalModel();
    Play(modelRenderer, "Shake");
}

void PlayerController::ShowFailFeedback()
{
    static const int failed = AudioManager::Instance().GetSoundIndex("Audio_PluckFailed.wav");
    GameDetail::PlayOnce(failed, 0.8f);
    if (Entity* angry = SpawnAbovePlayer("AngryFeedback"))
        if (Transform* t = angry->GetComponent<Transform>(); t && transform)
        {
            // This replaces the world position set by SpawnAbovePlayer, so the local transform is
            // updated to match the new place under the player.
            t->trans_ = transform->trans_ + Vec3(20.0f, 80.0f, 15.0f);
            if (HierarchyComponent* h = angry->GetComponent<HierarchyComponent>())
                h->UpdateLocalTransform(false);
        }
}

// Counts down to a bite and then through the short time in which X catches it. Pressing early
// fails, while a missed bite only starts another wait.
void PlayerController::UpdateFishingWait(float dt)
{
    static const Tag xToCatchTag("XToCatch");
    biteWait -= dt;
    if (modelRenderer && modelRenderer->m_modelName == FishingModel)
    {
        if (!modelRenderer->m_active)
            modelRenderer->m_active = true;
        UpdateFishingAnimation(dt);
    }
    UIRenderer* prompt = UIOf(xToCatchTag);
    if (biteWait > 0.0f)
    {
        // X before the bite loses the attempt. EndMinigame draws new timers, so the next cast does
        // not go on from this countdown.
        if (Pressed(*pad, PadButton::X))
        {
            HarvestFail();
            SetRumble(0.0f);
            EndMinigame();
        }
        if (prompt)
            prompt->m_tintFactor = 0.0f;
        SetRumble(0.0f);
        return;
    }

    biteWindow -= dt;
    SetRumble(0.5f);
    // The bite has passed, so both timers are drawn again and the next update is back in the
    // waiting part. X is tested below, so a press in this last frame still counts.
    if (biteWindow <= 0.0f)
    {
        biteWindow = RandomRange(0.5f, 1.0f);
        biteWait = RandomRange(3.0f, 7.0f);
        fishingAnimPhase = 2;
    }
    if (Pressed(*pad, PadButton::X))
    {
        SetRumble(0.0f);
        if (Entity* surprised = SpawnAbovePlayer("SurprisedFeedback"))
            if (Transform* t = surprised->GetComponent<Transform>(); t && transform)
            {
                t->trans_ = transform->trans_ + Vec3(0.0f, 150.0f, 0.0f);
                if (HierarchyComponent* h = surprised->GetComponent<HierarchyComponent>())
                    h->UpdateLocalTransform(false);
            }
        // Only asks for the reel: Update changes the state once the quarter second is over. The
        // counters are cleared here so that every reel starts from zero.
        reelPending = true;
        catchPause = 0.25f;
        reelTimeNeeded = 5.0f;
        reelTimeInZone = 0.0f;
        reelTimeOut = 0.0f;
    }
    if (prompt)
    {
        // Red, but not wholly: the prompt's picture carries its key's words,
        // which a full tint paints over.
        prompt->m_tintFactor = 0.6f;
        prompt->m_tintColor = Vec3(255.0f, 0.0f, 0.0f);
    }
}

// Runs one frame of reeling. The bar drifts to the right and X pulls it left; time inside the
// middle zone counts towards the catch, time outside towards losing it.
void PlayerController::UpdateFishingReel(float dt)
{
    static const Tag xToCatchTag("XToCatch"), barTag("Fishing2Bar"), backgroundTag("Fishing2BG");
    Entity* barEntity = barTag.First();
    Transform* bar = barEntity ? barEntity->GetComponent<Transform>() : nullptr;
    if (!bar)
    {
        HW_LOG("No reel bar for fishing; the minigame ends");
        EndMinigame();
        return;
    }
    if (UIRenderer* prompt = UIOf(xToCatchTag); prompt && prompt->m_active)
        prompt->m_active = false;
    UIRenderer* barRenderer = barEntity->GetComponent<UIRenderer>();
    if (barRenderer && !barRenderer->m_active)
        barRenderer->m_active = true;
    if (UIRenderer* background = UIOf(backgroundTag); background && !background->m_active)
        background->m_active = true;

    // The drift is between 1.25 and 7.5 per call and X takes off 7, so with X down the bar moves
    // between 5.75 left and 0.5 right. Holding X all the time therefore also leaves the zone.
    bar->trans_.x += RandomRange(0.5f, 3.0f) * 2.5f;
    if (NotUp(*pad, PadButton::X))
        bar->trans_.x -= 7.0f;
    bar->trans_.x = std::clamp(bar->trans_.x, -338.0f, 338.0f);

    if (bar->trans_.x > -65.0f && bar->trans_.x < 65.0f)
    {
        reelTimeInZone += dt;
        SetRumble(0.0f);
        if (barRenderer)
            barRenderer->m_tintFactor = 0.0f;
        // Reached only after more than reelTimeNeeded seconds in the zone, added up over all
        // visits. HarvestSuccess sets a pause, so this branch does not run again before
        // EndMinigame.
        if (reelTimeInZone > reelTimeNeeded)
        {
            // A landed fish goes into the stock as a one-star fish.
            gameController->AddToInventory(RawFood("Fish", 1), 1);
            HarvestSuccess(1);
        }
    }
    else
    {
        // Not cleared when the bar returns to the zone: two trips of one second each count as two
        // seconds against reelTimeOutAllowed.
        reelTimeOut += dt;
        SetRumble(0.5f);
        if (barRenderer)
            barRenderer->m_tintFactor = 1.0f;
        if (reelTimeOut > reelTimeOutAllowed)
        {
            // Shows the failure without the pause that HarvestFail sets, so the player can walk
            // again at once.
            ShowFailFeedback();
            SetRumble(0.0f);
            EndMinigame();
            return;
        }
    }
    if (modelRenderer && modelRenderer->m_modelName == FishingModel)
        UpdateFishingAnimation(dt);
}

void PlayerController::UpdateFishingAnimation(float dt)
{
    // Phase 0 is the cast, which changes to 2, the wait, after throwDuration. Phase 3 is the reel,
    // set by Update, and reuses the throwing animation. Other values leave the animation as it is.
    switch (fishingAnimPhase)
    {
    case 0:
        Play(modelRenderer, "FishingThrow");
        throwTimer += dt;
        if (throwTimer > throwDuration)
        {
            // Reset for the next cast, which would otherwise start with its time already used up.
            throwTimer = 0.0f;
            fishingAnimPhase = 2;
        }
        break;
    case 2:
        Play(modelRenderer, "FishingWait");
        break;
    case 3:
        Play(modelRenderer, "FishingThrow");
        break;
    default:
        break;
    }
}
