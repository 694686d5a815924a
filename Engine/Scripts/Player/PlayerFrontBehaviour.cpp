/*
 * Turns contact between the player's front trigger and tagged zones into prompts, and A and X
 * presses into opened screens, camera switches, placed food, level changes and minigames. Start
 * hooks the collider's enter, stay and exit events; stay does the bulk of the work, since it sees
 * the buttons while contact lasts. Several zones can be touched at once, so a list of touched
 * zones is kept and the nearest one wins. Station code first remembers the zone and its inventory,
 * because the room checks and PlaceHeldFood read that shared state. Stop must undo the hooks, as
 * they carry a pointer to this object.
 */
#include "Engine/Scripts/Player/PlayerFrontBehaviour.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Engine/Core/ErrorLog.h"
#include "Engine/Core/EventHandler.h"
#include "Engine/Core/Events.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/TagRegistry.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Input/InputManager.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Physics/RigidBodyComponent.h"
#include "Engine/Scripting/ScriptReferences.h"
#include "Engine/Scripts/Kitchen/AlphaWhenHandsHover.h"
#include "Engine/Scripts/Kitchen/FoodBehaviour.h"
#include "Engine/Scripts/Kitchen/IngredientManager.h"
#include "Engine/Scripts/Kitchen/InteriorInventory.h"
#include "Engine/Scripts/Kitchen/SpawnPointBehaviour.h"
#include "Engine/Scripts/Player/PlayerController.h"
#include "Engine/Scripts/Player/PlayerSupport.h"
#include "Game/DialogueSystem/DialogueSystem.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"

using namespace PlayerSupport;
using GameDetail::ChildrenOf;
using GameDetail::ComponentOf;
using GameDetail::ScriptOf;

// No reflected variables: the table is registered empty.
namespace
{
// The comma expression gives the registration call a value, so it can run as the initialiser of a
// namespace constant, before any instance needs the table.
const bool variablesRegistered = (PlayerFrontBehaviour::RegisterVariables(VariableList{}), true);

// The zone tags, each looked up once.
struct Zones
{
    std::int32_t shelf, stove, choppingTable, ingredientsTable, bed, door, fridge, bbqTable, onionPatch, carrotPatch,
        river, gingerPatch, springOnionPatch;

    static const Zones& Get()
    {
        // Filled on the first call and kept from then on, so the tag registry must know these
        // names by the time the first contact is handled.
        static const Zones zones = [] {
            const TagRegistry& t = TagRegistry::Instance();
            Zones z;
            z.shelf = t.GetTagIndex("RecipeShelfUI");
            z.stove = t.GetTagIndex("Stove");
            z.choppingTable = t.GetTagIndex("ChoppingTable");
            z.ingredientsTable = t.GetTagIndex("IngredientsTable");
            z.bed = t.GetTagIndex("Bed");
            z.door = t.GetTagIndex("Door");
            z.fridge = t.GetTagIndex("Fridge");
            z.bbqTable = t.GetTagIndex("BBQTable");
            z.onionPatch = t.GetTagIndex("OnionPatch");
            z.carrotPatch = t.GetTagIndex("CarrotPatch");
            z.river = t.GetTagIndex("River");
            z.gingerPatch = t.GetTagIndex("GingerPatch");
            z.springOnionPatch = t.GetTagIndex("SpringOnionPatch");
            return z;
        }();
        return zones;
    }
};

bool Carries(const Entity* e, std::int32_t tag)
{
    return e && e->tags.count(tag) != 0;
}

// A new kind of zone has to be added here as well as to Zones. One missing from this list is never
// put in the touched list, and IsFaced answers true for it without comparing distances.
bool IsZone(const Entity* e)
{
    const Zones& z = Zones::Get();
    for (std::int32_t tag : {z.shelf, z.stove, z.choppingTable, z.ingredientsTable, z.bed, z.door, z.fridge, z.bbqTable,
                             z.onionPatch, z.carrotPatch, z.river, z.gingerPatch, z.springOnionPatch})
        if (Carries(e, tag))
            return true;
    return false;
}

// How far p lies from the entity's collider box (0 inside it), and from the
// box's middle: the first decides, the second between boxes p is inside.
std::pair<float, float> DistanceToBox(const Entity* zone, const Vec3& p)
{
    const Transform* t = zone->GetComponent<Transform>();
    const ColliderComponent* c = zone->GetComponent<ColliderComponent>();
    // With no transform there is no place to measure, so the huge distance makes this zone lose to
    // one that has a transform.
    if (!t)
        return {1e30f, 1e30f};
    // Half the box's full size on each axis. With a transform scale of 100 and a collider scale of
    // 1, half is 50: a point 80 along that axis is 30 outside, and one at 20 counts as 0.
    const Vec3 half = (c ? t->sca_ * c->scale_ : t->sca_) * 0.5f;
    const Vec3 centre = t->trans_ + (c ? c->offset_ : Vec3(0.0f, 0.0f, 0.0f));
    // Into the box's own axes: a box may be turned.
    const Vec4 local = Quat::FromEuler(t->rot_).Conjugate().ToMatrix() * Vec4(p - centre, 0.0f);
    // Each axis is clamped at 0, so the length is the gap to the nearest face, edge or corner. The
    // fabs on half keeps a negative scale from giving a negative extent.
    const Vec3 outside(std::max(std::fabs(local.x) - std::fabs(half.x), 0.0f),
                       std::max(std::fabs(local.y) - std::fabs(half.y), 0.0f),
                       std::max(std::fabs(local.z) - std::fabs(half.z), 0.0f));
    // Pairs compare by first value and then by second. (0, 90) beats (5, 10), since being inside a
    // box comes first, and (0, 40) beats (0, 60) when the point is inside both.
    return {outside.Length(), (p - centre).Length()};
}

void PlaySound(const char* name, float volume)
{
    GameDetail::PlayOnce(AudioManager::Instance().GetSoundIndex(name), volume);
}

// One row of the cut food table: the food base and preparation names to match, the model file to
// use, and how far to lift the food.
struct CutModel
{
    const char* base;
    const char* prep;
    const char* model;
    // Added to the food's height after it has been put on its spot; 0 leaves it at the spot's own
    // height.
    float raise;
};

// Searched from the top, and the first matching row is used. A base and preparation pair without a
// row keeps the model name the food was spawned with.
const CutModel PlacedCuts[] = {
    {"Chicken", "Sliced", "ChickenCenterPieces_Group.lmf", 0.0f},
    {"Chicken", "Chopped", "ChickenPieces_Group.lmf", 4.0f},
    {"Onion", "Sliced", "OnionSlice_Group.lmf", 4.0f},
    {"Onion", "Chopped", "OnionCube_Group.lmf", 4.0f},
    {"Carrot", "Sliced", "CarrotSlice_Group.lmf", 4.0f},
    {"Carrot", "Chopped", "CarrotCube_Group.lmf", 4.0f},
    {"Beef", "Sliced", "BeefSliced_Group.lmf", 4.0f},
    {"Beef", "Chopped", "BeefChopped_Group.lmf", 4.0f},
    {"SpringOnion", "Sliced", "SpringOnionSliced_Group.lmf", 4.0f},
    {"SpringOnion", "Chopped", "SpringOnionChopped_Group.lmf", 4.0f},
    {"Fish", "Sliced", "FishSliced_Group.lmf", 4.0f},
    {"Fish", "Chopped", "FishChopped_Group.lmf", 4.0f},
    {"Ginger", "Sliced", "GingerSliced_Group.lmf", 4.0f},
    {"Ginger", "Chopped", "GingerChopped_Group.lmf", 4.0f},
};
} // namespace

PlayerFrontBehaviour::PlayerFrontBehaviour(ScriptComponent* owner) : Script(owner)
{}

PlayerFrontBehaviour::~PlayerFrontBehaviour()
{
    ScriptReferences::Forget(player);
}

void PlayerFrontBehaviour::Serialize(XMLHandle& element)
{
    SerializeVariables(element);
    ScriptReferences::Write(element, "player", player);
}

void PlayerFrontBehaviour::Deserialize(XMLHandle& element)
{
    DeserializeVariables(element);
    // The key has to stay the same as the one Serialize writes, or the saved reference will not be
    // found.
    ScriptReferences::Read(element, "player", player);
}

void PlayerFrontBehaviour::Start()
{
    entity = owner ? owner->owner : nullptr;
    pad = &InputManager::Instance().gamepad;
    gameController = &GameController::Instance();
    if (!entity)
        return;
    // The registered flag keeps a second Start from adding the same three callbacks again, which
    // would handle each contact twice.
    if (ColliderComponent* collider = entity->GetComponent<ColliderComponent>(); collider && !registered)
    {
        collider->AddCallback(ColliderComponent::Enter, &PlayerFrontBehaviour::OnCollisionEnter, this);
        collider->AddCallback(ColliderComponent::Stay, &PlayerFrontBehaviour::OnCollisionStay, this);
        collider->AddCallback(ColliderComponent::Exit, &PlayerFrontBehaviour::OnCollisionExit, this);
        registered = true;
    }
    const TagRegistry& tags = TagRegistry::Instance();
    promptSprite = tags.FindFirst(tags.GetTagIndex("AToEnter"));
    dropPrompt = tags.FindFirst(tags.GetTagIndex("XToDrop"));
    // Missing pieces are skipped wherever they are used; say so once here.
    if (promptSprite.IsNull() || dropPrompt.IsNull())
        HW_LOG("The player's front has no \"AToEnter\" or \"XToDrop\" prompt; it shows none");
    if (!player.Get<Entity>())
        HW_LOG("The player's front has no player; it starts nothing");
    // Looked up indoors and only while unset. Where it stays null, both held-food checks answer
    // false and PlaceHeldFood returns early.
    if (LevelOf(entity) == "Interior" && !playerInventory)
        playerInventory = ScriptOf<InteriorInventory>(player.Get<Entity>());
}

void PlayerFrontBehaviour::Stop()
{
    ColliderComponent* collider = ComponentOf<ColliderComponent>(entity);
    // Nothing is removed unless Start added it. Clearing the flag at the end lets a later Start
    // hook the collider again.
    if (!collider || !registered)
        return;
    collider->RemoveCallback(ColliderComponent::Enter, &PlayerFrontBehaviour::OnCollisionEnter, this);
    collider->RemoveCallback(ColliderComponent::Stay, &PlayerFrontBehaviour::OnCollisionStay, this);
    collider->RemoveCallback(ColliderComponent::Exit, &PlayerFrontBehaviour::OnCollisionExit, this);
    registered = false;
}

// --- Prompts and rooms -----------------------------------------------------

void PlayerFrontBehaviour::ShowPrompt(const std::string& texture)
{
    // The zones share one sprite, so the last call in a frame decides what is seen. The stay
    // handler relies on this: it shows the area name first and then overwrites it with a refusal.
    if (UIRenderer* r = ComponentOf<UIRenderer>(promptSprite.Get<Entity>()))
    {
        r->SetTexture(texture);
        r->m_active = true;
    }
}

void PlayerFrontBehaviour::HidePrompt()
{
    if (UIRenderer* r = ComponentOf<UIRenderer>(promptSprite.Get<Entity>()))
        r->m_active = false;
}

void PlayerFrontBehaviour::ShowDropPrompt(bool shown)
{
    if (UIRenderer* r = ComponentOf<UIRenderer>(dropPrompt.Get<Entity>()))
        r->m_active = shown;
}

void PlayerFrontBehaviour::ApplyDropPromptRule()
{
    // This rule can turn the drop prompt on but does not turn it off; hiding it is left to the
    // callers, the refusals and the exit handler.
    if (StationHasRoom() && playerInventory && !playerInventory->slots.empty())
        ShowDropPrompt(true);
}

bool PlayerFrontBehaviour::StationHasRoom() const
{
    // The handle is resolved before the inventory pointer is used, because that raw pointer cannot
    // tell whether its station still exists.
    return station.Get<Entity>() && HasRoom(stationInventory);
}

bool PlayerFrontBehaviour::PlayerHasRoom() const
{
    return HasRoom(playerInventory);
}

bool PlayerFrontBehaviour::HeldFoodIsUnprepared() const
{
    // Looks at the front slot, the same one PlaceHeldFood takes, and treats FoodPrep 0 as
    // unprepared. Empty hands make both this and HeldFoodIsPrepared false, so neither can stand in
    // for the negation of the other.
    return playerInventory && !playerInventory->slots.empty() && playerInventory->slots.front().FoodPrep == 0;
}

bool PlayerFrontBehaviour::HeldFoodIsPrepared() const
{
    return playerInventory && !playerInventory->slots.empty() && playerInventory->slots.front().FoodPrep != 0;
}

void PlayerFrontBehaviour::RememberStation(Entity* zone)
{
    // The handle and the pointer are set together and cleared together in ForgetStation, so they
    // describe the same zone. This must run before StationHasRoom or PlaceHeldFood is asked about
    // a new zone.
    station = zone->GetHandle();
    stationInventory = ScriptOf<InteriorInventory>(zone);
}

void PlayerFrontBehaviour::ForgetStation()
{
    station = Handle{};
    stationInventory = nullptr;
}

void PlayerFrontBehaviour::ShowRoomPrompt(const char* area, bool anyRoom)
{
    if (anyRoom)
    {
        ShowPrompt(area);
        ApplyDropPromptRule();
    }
    else
    {
        ShowPrompt("InvalidExit_HandFull.dds");
        ShowDropPrompt(false);
    }
}

bool PlayerFrontBehaviour::RefuseUnpreparedFood()
{
    // Applies while a recipe is being cooked; at other times unprepared food passes. A true result
    // means the refusal is already on screen, and the caller must return so that A and X do
    // nothing at this station.
    if (!GameController::Instance().cookingActive || !HeldFoodIsUnprepared())
        return false;
    LogOnce("Food is UnPrep!");
    ShowPrompt("InvalidExit_FoodNotPrep.dds");
    ShowDropPrompt(false);
    return true;
}

void PlayerFrontBehaviour::OpenScreen(void (GameController::*open)(const TransitionEvent&))
{
    // Play is switched off before the fade begins, so Held swallows further presses while the
    // screen is opening. It is not switched on again here.
    GameController::Instance().playEnabled = false;
    Play(ComponentOf<ModelRenderer>(player.Get<Entity>()), "Idle");
    PlaySound("Audio_OpenMenu.wav", 0.5f);
    FadeThen(open);
}

void PlayerFrontBehaviour::Touch(Entity* zone)
{
    const Handle h = zone->GetHandle();
    // The stay handler calls this for as long as contact lasts, so a zone already listed must not
    // be added again.
    if (std::find(touched.begin(), touched.end(), h) == touched.end())
        touched.push_back(h);
}

void PlayerFrontBehaviour::Untouch(const Entity* zone)
{
    // Also drops handles whose entity no longer exists, since such a zone may be destroyed without
    // an exit event for it.
    touched.erase(std::remove_if(touched.begin(), touched.end(),
                                 [zone](const Handle& h) { return !h.Get<Entity>() || h.Get<Entity>() == zone; }),
                  touched.end());
}

bool PlayerFrontBehaviour::IsFaced(const Entity* zone)
{
    const Transform* own = ComponentOf<Transform>(entity);
    // Without a position, or for something that is not a listed zone, there is nothing to rank, so
    // the contact is let through.
    if (!own || !IsZone(zone))
        return true;
    const std::pair<float, float> mine = DistanceToBox(zone, own->trans_);
    for (const Handle& h : touched)
    {
        const Entity* other = h.Get<Entity>();
        if (!other || other == zone)
            continue;
        // Strictly nearer is required, so two zones at equal distances both count as faced. With
        // this zone at (0, 60) and another at (0, 40), the other wins and this one is ignored.
        if (DistanceToBox(other, own->trans_) < mine)
            return false;
    }
    return true;
}

void PlayerFrontBehaviour::LogOnce(const char* message)
{
    // Stops a message from being logged on each stay event. Only a repeat of the last message is
    // dropped, and leaving a faced zone clears the memory so the next visit logs again.
    if (lastLogged == message)
        return;
    lastLogged = message;
    HW_LOG(message);
}

// --- Callbacks -------------------------------------------------------------

bool PlayerFrontBehaviour::Held()
{
    // While someone speaks, the screen fades (to a screen, back, to the day's
    // end) or play is held (a screen opening, the phone's plan, a minigame)
    // a press here does nothing: no prompt offers it.
    const GameController& game = *gameController;
    // The controller has been dereferenced by this point, so callers test gameController for null
    // before they call.
    if (!DialogueSystem::Instance().isOpen && !game.fading && game.playEnabled)
        return false;
    // A true answer also takes both prompts down, so this call changes the screen as well as
    // answering.
    HidePrompt();
    ShowDropPrompt(false);
    return true;
}

void PlayerFrontBehaviour::OnCollisionEnter(const CEvent& event)
{
    Entity* zone = event.other.Get<Entity>();
    // Recorded before the checks below, so a zone entered during speech or a fade still takes part
    // in later IsFaced comparisons.
    if (zone && IsZone(zone))
        Touch(zone);
    // Entry prompts are for the indoor walking view; outdoor zones get theirs from the stay
    // handler. Held comes last because it hides the prompts, which must not happen for a zone that
    // is not faced.
    if (!zone || !gameController || gameController->uiState != "PlayerCamera" || !IsFaced(zone) || Held())
        return;
    const Zones& z = Zones::Get();
    const GameController& game = *gameController;
    if (Carries(zone, z.shelf))
    {
        if (game.cookingActive)
            HW_LOG("Recipe in progress");
        else
        {
            ShowPrompt("AreaName_RecipeShelf.dds");
            inZone = true;
        }
    }
    if (Carries(zone, z.ingredientsTable))
    {
        // The table has no area name to show; it is remembered so that the drop prompt can appear
        // at once when food is held and a slot is free.
        RememberStation(zone);
        ApplyDropPromptRule();
    }
    if (Carries(zone, z.fridge))
    {
        ShowPrompt("AreaName_Fridge.dds");
        inZone = true;
    }
    // The bed's prompt is set here, while the stay handler only acts on its A press.
    if (Carries(zone, z.bed))
        ShowPrompt(game.cookingActive ? "InvalidExit_InProgress.dds" : "AreaName_Bed.dds");
}

void PlayerFrontBehaviour::OnCollisionStay(const CEvent& event)
{
    Entity* zone = event.other.Get<Entity>();
    if (!zone || !gameController)
        return;
    // A zone entered while the trigger was off (a station view) is touched too.
    if (IsZone(zone))
        Touch(zone);
    if (Held() || !IsFaced(zone))
        return;
    const Zones& z = Zones::Get();
    GameController& game = *gameController;
    // Taken once for the whole call, so a camera switch in one section does not change the answer
    // for the sections after it.
    const bool walking = game.uiState == "PlayerCamera";
    const bool a = Pressed(*pad, PadButton::A);
    const bool x = Pressed(*pad, PadButton::X);
    const bool room = PlayerHasRoom() || StationHasRoom();
    Scene* scene = entity->scene;
    auto findInScene = [scene](const char* name) {
        return scene ? scene->FindEntityByName(name).Get<Entity>() : nullptr;
    };

    // 1. Recipe shelf.
    if (walking && Carries(zone, z.shelf) && !game.cookingActive)
    {
        ShowPrompt("AreaName_RecipeShelf.dds");
        inZone = true;
        if (a && !game.fading)
        {
            inZone = false;
            OpenScreen(&GameController::OnOpenRecipeShelf);
        }
    }

    // 2. Stove.
    if (walking && Carries(zone, z.stove))
    {
        RememberStation(zone);
        const bool stationRoom = StationHasRoom();
        // Either kind of room is enough: free hands can take food from the station, and a free
        // station slot can receive what is held. Full hands at a stove with one open slot are
        // therefore let in.
        const bool anyRoom = PlayerHasRoom() || stationRoom;
        ShowRoomPrompt("AreaName_CookingArea.dds", anyRoom);
        if (RefuseUnpreparedFood())
            return;
        if (a && anyRoom)
        {
            game.SwitchCamera("StoveCamera");
            game.rightHand = findInScene("StoveRH");
            // Entering the view also puts down what the player holds. With empty hands
            // PlaceHeldFood just logs and returns.
            if (StationHasRoom())
                PlaceHeldFood(2);
            if (game.Progression == 10 && game.DaysPassed == 1)
            {
                // The dialogue is opened by an A press, so the skip flag is raised before it
                // opens.
                DialogueSystem::Instance().skipNextConfirm = true;
                DialogueSystem::Instance().SetOpen(nullptr, true, 0, 10);
            }
        }
        else if (a)
            HW_LOG("Table does not have enough space!");
        // Room is asked for again because an A press in the same call may have filled the last
        // slot.
        if (x && StationHasRoom())
            PlaceHeldFood(2);
    }

    // 3. Chopping table.
    if (walking && Carries(zone, z.choppingTable))
    {
        RememberStation(zone);
        const bool anyRoom = PlayerHasRoom() || StationHasRoom();
        ShowRoomPrompt("AreaName_ChoppingArea.dds", anyRoom);
        // Overrides the area name when the held food is already cut. Without any room the
        // full-hands prompt stays, as that refusal applies first.
        if (anyRoom && HeldFoodIsPrepared())
        {
            ShowPrompt("InvalidExit_Prepared.dds");
            ShowDropPrompt(false);
        }
        if (a && !anyRoom)
            HW_LOG("Player is holding something");
        else if (a)
        {
            // Three cases: unprepared food opens the view and is put on the table, empty hands
            // open the view alone, and prepared food does not switch the camera.
            const bool carrying = playerInventory && !playerInventory->slots.empty();
            if (carrying && HeldFoodIsUnprepared())
            {
                game.SwitchCamera("ChoppingTableCamera");
                game.rightHand = findInScene("TableRH");
                if (StationHasRoom())
                    PlaceHeldFood(1);
            }
            else if (!carrying)
            {
                game.SwitchCamera("ChoppingTableCamera");
                // With empty hands a right hand that is already set is kept, whereas arriving with
                // food replaces it.
                if (!game.rightHand)
                    game.rightHand = findInScene("TableRH");
            }
            if (game.Progression == 9 && game.DaysPassed == 1)
            {
                HW_LOG("Progressing to seq 9");
                DialogueSystem::Instance().skipNextConfirm = true;
                DialogueSystem::Instance().SetOpen(nullptr, true, 0, 9);
            }
        }
        // The hands are checked again because the A branch above may have just emptied them.
        if (x && StationHasRoom() && playerInventory && !playerInventory->slots.empty())
        {
            if (HeldFoodIsUnprepared())
                PlaceHeldFood(1);
            else
                ShowDropPrompt(false);
        }
    }

    // 4. Ingredients table.
    if (walking && Carries(zone, z.ingredientsTable))
    {
        RememberStation(zone);
        ApplyDropPromptRule();
        if (x && StationHasRoom())
            PlaceHeldFood(3);
    }

    // 5. Bed.
    if (walking && Carries(zone, z.bed) && !game.fading && a)
    {
        if (!game.cookingActive)
        {
            // Switched off first so that a second A press during the fade cannot end another day.
            game.playEnabled = false;
            Play(ComponentOf<ModelRenderer>(player.Get<Entity>()), "Idle");
            PlaySound("Audio_Sleep.wav", 0.8f);
            game.EndDay();
            FadeThen(&GameController::OnShowEndDaySummary, 1.0f);
        }
        else
            HW_LOG("Recipe making in progress. Cant go next day. Consult Ostrik for more info");
    }

    // 6. Door.
    if ((walking || game.uiState == "ExteriorPlayerCamera") && Carries(zone, z.door))
    {
        if (game.uiState == "ExteriorPlayerCamera")
            ShowPrompt("AreaName_EnterHome.dds");
        else
            ShowPrompt(game.cookingActive ? "InvalidExit_InProgress.dds" : "AreaName_Door.dds");
        if (a)
        {
            // The level name decides where the door leads, while the prompt above follows the
            // camera state. Only the way out is blocked by a recipe in progress; going in is not.
            const std::string& level = LevelOf(entity);
            if (level == "Interior" && !game.cookingActive)
                game.ChangeLevel("Exterior");
            else if (level == "Interior")
                HW_LOG("Recipe making in progress. Cant exit to exterior. Consult Ostrik for more info");
            else if (level == "Exterior")
                game.ChangeLevel("Interior");
        }
    }

    // 7. Fridge.
    if (walking && Carries(zone, z.fridge))
    {
        ShowPrompt("AreaName_Fridge.dds");
        inZone = true;
        if (a && !game.fading)
        {
            // Cleared before the screen opens, as with the recipe shelf. Unlike the shelf, the
            // fridge can be opened while a recipe is in progress.
            inZone = false;
            OpenScreen(&GameController::OnOpenFridge);
        }
    }

    // 8. Barbecue table.
    if (walking && Carries(zone, z.bbqTable))
    {
        RememberStation(zone);
        // Entry 0 of the list gates the barbecue; FarmZone uses entry 1 for the river.
        if (!game.UnlockedObjectList[0])
        {
            LogOnce("BBQ is locked");
            HidePrompt();
            ShowDropPrompt(false);
        }
        else
        {
            const bool anyRoom = PlayerHasRoom() || StationHasRoom();
            ShowRoomPrompt("AreaName_BBQ.dds", anyRoom);
            if (RefuseUnpreparedFood())
                return;
            if (a && !anyRoom)
                HW_LOG("Player is holding something");
            else if (a)
            {
                game.rightHand = findInScene("BBQTableRH");
                game.leftHand = findInScene("BBQTableLH");
                for (Entity* hand : {game.rightHand, game.leftHand})
                    if (ModelRenderer* m = ComponentOf<ModelRenderer>(hand))
                        m->m_active = true;
                game.SwitchCamera("BBQTableCamera");
                if (StationHasRoom())
                    PlaceHeldFood(4);
            }
            if (x && StationHasRoom())
                PlaceHeldFood(4);
        }
    }

    // 9. Farm patches and the river.
    if (game.uiState == "ExteriorPlayerCamera")
        FarmZone(zone);
    (void)room;
}

// Returns true in one case, when the town level is too low for the patch. Starting a minigame, or
// finding no matching patch, gives false.
bool PlayerFrontBehaviour::FarmZone(Entity* zone)
{
    const Zones& z = Zones::Get();
    GameController& game = *gameController;
    struct Patch
    {
        // The state is handed to StartMinigame and also tells the river, state 5, from the
        // plucking patches.
        std::int32_t tag;
        int minimumTown; // 0: no town requirement
        int state;
        const char* prompt;
    };
    const Patch patches[] = {{z.onionPatch, 0, 1, "AreaName_OnionPatch.dds"},
                             {z.carrotPatch, 2, 2, "AreaName_CarrotPatch.dds"},
                             {z.river, 0, 5, "AreaName_FishingSpot.dds"},
                             {z.gingerPatch, 3, 3, "AreaName_GingerPatch.dds"},
                             {z.springOnionPatch, 3, 4, "AreaName_SOnionPatch.dds"}};
    PlayerController* controller = ScriptOf<PlayerController>(player.Get<Entity>());
    for (const Patch& p : patches)
    {
        if (!Carries(zone, p.tag))
            continue;
        // A requirement of 0 skips the test. For carrots, which need 2, a pending town level of 1
        // stops here and a level of 2 goes on.
        if (p.minimumTown && game.pendingTownLevel < p.minimumTown)
            return true;
        const bool river = p.state == 5;
        if (river && !game.UnlockedObjectList[1])
        {
            HidePrompt();
            continue;
        }
        if (!controller)
            continue;
        // A minigame in progress is neither paid nor started again.
        if (controller->minigameState == 0 && controller->harvestPause <= 0.0f && controller->failPause <= 0.0f &&
            game.hearts >= 0.5f && Pressed(*pad, PadButton::A))
        {
            static const GameDetail::Tag bToExit("BToExit"), xToCatch("XToCatch");
            if (!river)
            {
                // On day 1 plucking costs nothing, though the half heart must still be there to
                // start. Fishing has no such exception: hearts of 0.5 drop to 0 at the river even
                // on day 1.
                if (game.DaysPassed != 1)
                {
                    game.hearts -= 0.5f;
                    controller->SpawnAbovePlayer("UseEnergyFeedback");
                }
                HidePrompt();
                GameDetail::ShowTagged(bToExit, true);
                controller->StartMinigame(p.state);
            }
            else
            {
                game.hearts -= 0.5f;
                HidePrompt();
                GameDetail::ShowTagged(bToExit, true);
                GameDetail::ShowTagged(xToCatch, true);
                Entity* playerEntity = player.Get<Entity>();
                ModelRenderer* model = ComponentOf<ModelRenderer>(playerEntity);
                // The name test keeps the swap and the rescale from being repeated when the
                // fishing model is already on.
                if (model && model->m_modelName != "Player_Fishing_Animations.lmf")
                {
                    model->m_active = false;
                    model->SetModel("Player_Fishing_Animations.lmf");
                    if (Transform* t = ComponentOf<Transform>(playerEntity))
                        t->sca_ = Vec3(133.0f, 165.0f, 192.2f);
                }
                controller->StartMinigame(5);
                // Set after StartMinigame so that phase 0 stands whatever that call left in the
                // field.
                controller->fishingAnimPhase = 0;
            }
        }
        // Read again because a minigame may have started just above; its screen must not get the
        // area prompt back.
        if (controller->minigameState == 0)
            ShowPrompt(game.hearts >= 0.5f ? p.prompt : "Invalid_NoEnergy.dds");
    }
    return false;
}

void PlayerFrontBehaviour::OnCollisionExit(const CEvent& event)
{
    Entity* zone = event.other.Get<Entity>();
    if (!zone || !gameController)
        return;
    // Leaving a zone beside the one the prompt is for leaves that prompt.
    const bool faced = IsFaced(zone);
    // Done before the camera checks, so a zone left during a station view cannot linger in the
    // list and beat zones the player really touches.
    Untouch(zone);
    if (!faced)
    {
        // The remembered station may belong to the neighbour that is still faced, so it is dropped
        // only when it is the zone being left.
        if (station.Get<Entity>() == zone)
            ForgetStation();
        return;
    }
    lastLogged.clear();
    const Zones& z = Zones::Get();
    const std::string& state = gameController->uiState;
    // For a faced zone, a camera state other than the two walking views leaves the prompts and the
    // remembered station alone, so a station view does not lose its station when contact ends.
    if (state == "PlayerCamera")
    {
        if (Carries(zone, z.shelf) || Carries(zone, z.fridge))
        {
            HidePrompt();
            inZone = false;
        }
        if (Carries(zone, z.choppingTable) || Carries(zone, z.stove) || Carries(zone, z.bbqTable))
        {
            ForgetStation();
            HidePrompt();
            ShowDropPrompt(false);
        }
        if (Carries(zone, z.ingredientsTable))
        {
            ForgetStation();
            ShowDropPrompt(false);
        }
        if (Carries(zone, z.bed))
            HidePrompt();
    }
    if ((state == "PlayerCamera" || state == "ExteriorPlayerCamera") && Carries(zone, z.door))
        HidePrompt();
    if (state == "ExteriorPlayerCamera")
        for (std::int32_t tag : {z.onionPatch, z.carrotPatch, z.river, z.gingerPatch, z.springOnionPatch})
            if (Carries(zone, tag))
                HidePrompt();
}

// --- Putting food down -----------------------------------------------------

void PlayerFrontBehaviour::PlaceHeldFood(int mode)
{
    if (!playerInventory || playerInventory->slots.empty())
    {
        HW_LOG("Player Inventory Is Empty");
        return;
    }
    // A copy, because the item is still needed after MoveItem has worked on the inventory it came
    // from.
    const FoodItem item = playerInventory->slots.front();
    Entity* stationEntity = station.Get<Entity>();
    const std::list<Handle>& spots = ChildrenOf(stationEntity);
    if (spots.empty())
        return;
    SpawnPointBehaviour* spot = nullptr;
    Entity* spotEntity = nullptr;
    for (const Handle& h : spots)
    {
        Entity* e = h.Get<Entity>();
        SpawnPointBehaviour* s = ScriptOf<SpawnPointBehaviour>(e);
        // Takes the first free spot in child order, so the order of the station's children decides
        // where food lands.
        if (s && s->isEmpty)
        {
            spot = s;
            spotEntity = e;
            break;
        }
    }
    if (!spot)
    {
        HW_LOG("No Space on target inventory");
        return;
    }

    Entity* playerEntity = player.Get<Entity>();
    // A food that cannot be made stays in the player's hands.
    Entity* food = Spawn(item.Archetype, playerEntity ? playerEntity->scene : entity->scene);
    // Nothing has been changed yet at this point: the spot is still free and the item is still in
    // the inventory.
    if (!food)
        return;
    Transform* t = food->GetComponent<Transform>();
    if (t)
        if (const Transform* at = spotEntity->GetComponent<Transform>())
            t->trans_ = at->trans_;
    // The spot is taken now, so a second placement in the same frame picks
    // the next one instead of stacking two foods.
    spot->placedFood = food->GetHandle();
    spot->isEmpty = false;

    // Must follow the copy of the spot's position, which would otherwise wipe out the lift. A
    // sliced, uncooked onion on a spot at height 50 is raised by 4 to 54, and on the stove by 10
    // more to 64.
    SetFoodModel(item, food);
    if (FoodBehaviour* behaviour = ScriptOf<FoodBehaviour>(food))
    {
        GameDetail::GiveRating(behaviour, FoodSystemDatabase::Rating(item.FoodBase, item.CookingMethod));
        behaviour->foodItem = item;
    }
    // Reached once the food entity exists, so the item is not moved without something to show for
    // it.
    playerInventory->MoveItem(stationInventory, item);

    GameController& game = *gameController;
    RigidBodyComponent* body = food->GetComponent<RigidBodyComponent>();
    ScriptComponent* scripts = GameDetail::Ensure<ScriptComponent>(food);
    // The mode names the station: 1 chopping table, 2 stove, 3 ingredients table, 4 barbecue. It
    // decides which scripts, lists and locks the food gets.
    switch (mode)
    {
    case 2:
        // The cast is unchecked, so the script name must go on matching the type. The test covers
        // a null result.
        if (auto* group = static_cast<IngredientManager*>(scripts->AddScript("IngredientManager")))
        {
            scripts->StartScript(group);
            // Filled in after StartScript, so values the script sets while starting do not replace
            // the item and its count.
            group->foodID = item;
            group->pieceCount = item.Count;
        }
        game.panPieces.push_back(food->GetHandle());
        if (t)
            t->trans_.y += 10.0f;
        // Y stays free, so the food can settle vertically but cannot slide off its spot.
        if (body)
            body->LockX = body->LockZ = true;
        break;
    case 3:
        game.tableFoods.push_back(food->GetHandle());
        if (Script* hover = scripts->AddScript("AlphaWhenHandsHover"))
            scripts->StartScript(hover);
        if (body)
            body->LockX = body->LockY = body->LockZ = true;
        // The stay handler turned the prompt on just before this placement, so it has to be taken
        // down here.
        ShowDropPrompt(false);
        break;
    case 1:
        game.choppingFoods.push_back(food->GetHandle());
        if (body)
            body->LockX = body->LockZ = true;
        break;
    case 4:
        scripts->AddScript("IngredientManager");
        if (t)
            t->rot_.y -= 90.0f;
        if (body)
            body->LockX = body->LockZ = true;
        break;
    default:
        break;
    }
    PlaySound("Audio_PutItem.wav", 0.6f);
}

void PlayerFrontBehaviour::SetFoodModel(const FoodItem& item, Entity* food)
{
    namespace db = FoodSystemDatabase;
    ModelRenderer* model = food->GetComponent<ModelRenderer>();
    if (!model)
        return;
    Transform* t = food->GetComponent<Transform>();
    const int none = NameList::IndexOf(db::CookingMethods(), "None");
    // The cut models are for uncooked food; a food with any other cooking method skips the table.
    if (item.CookingMethod == none)
        for (const CutModel& cut : PlacedCuts)
            if (item.FoodBase == NameList::IndexOf(db::FoodBases(), cut.base) &&
                item.FoodPrep == NameList::IndexOf(db::FoodPreps(), cut.prep))
            {
                // Sets the name alone, which is why ResolveModelAndScale has to come after the
                // search.
                model->m_modelName = cut.model;
                if (t)
                    t->trans_.y += cut.raise;
                break;
            }
    // Runs whether or not a row matched, so whole and cooked foods go through it as well.
    ResolveModelAndScale(food, model);
}
