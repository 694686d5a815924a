// Putting food into the pan and onto skewers, and clearing the stations again.
#include "Engine/Audio/AudioManager.h"
#include "Engine/Core/Random.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Physics/RigidBodyComponent.h"
#include "Engine/Scripts/Player/BoundingBehaviour.h"
#include "Engine/Scripts/Kitchen/FoodBehaviour.h"
#include "Engine/Scripts/Kitchen/InteriorInventory.h"
#include "Engine/Scripts/Kitchen/SpawnPointBehaviour.h"
#include "Engine/Scripts/Kitchen/StoveFlameBehaviour.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"

using namespace GameDetail;

namespace
{
// Gives the method's position in the database list, the form in which FoodID stores it, so the
// index follows the loaded data and is not fixed here.
int CookingMethod(const char* name)
{
    return NameList::IndexOf(FoodSystemDatabase::CookingMethods(), name);
}

void ClearInventory(Entity* holder)
{
    if (InteriorInventory* inventory = ScriptOf<InteriorInventory>(holder))
        inventory->slots.clear();
}

// The list is cleared after the loop so that no handle to a destroyed entity stays behind.
// colliderOff picks the way each entity is destroyed.
void DestroyAll(std::vector<Handle>& entities, bool colliderOff)
{
    for (Handle h : entities)
        colliderOff ? DestroyWithoutCollider(h) : Destroy(h);
    entities.clear();
}

// Only the bookkeeping is reset; destroying the food is left to the caller. Null is accepted, so a
// ScriptOf result can be passed straight in.
void EmptySpawnPoint(SpawnPointBehaviour* point)
{
    if (!point)
        return;
    point->isEmpty = true;
    point->placedFood = Handle{};
}

// Destroys the food lying on each spawn point among the children.
void ClearSpawnsUnder(Entity* parent)
{
    for (Handle child : ChildrenOf(parent))
    {
        // Children without a spawn point script, or with nothing placed, are passed over. The food
        // is destroyed before its handle is dropped, since the handle is the way to reach it.
        SpawnPointBehaviour* point = ScriptOf<SpawnPointBehaviour>(EntityOf(child));
        if (!point || point->placedFood.IsNull())
            continue;
        DestroyWithoutCollider(point->placedFood);
        EmptySpawnPoint(point);
    }
}

} // namespace

// Spawns one piece per unit of item.Count around the pan base, attaches the pieces to holder and
// then hides holder itself. An item without an archetype is the one case that returns false, and
// it leaves the stove's inventory untouched.
bool GameController::AddFoodToPan(FoodItem item, Entity* holder)
{
    Ensure<HierarchyComponent>(holder);
    if (item.Archetype.empty())
        return false;
    if (InteriorInventory* inventory = ScriptOf<InteriorInventory>(stove))
        inventory->Remove(item);
    if (Transform* t = ComponentOf<Transform>(holder))
    {
        t->sca_ = Vec3(1.0f, 1.0f, 1.0f);
        t->rot_ = Vec3(0.0f, 0.0f, 0.0f);
    }

    static const Tag panBase("PanBase");
    // Without a PanBase entity the pieces are scattered around the world origin.
    const Transform* base = ComponentOf<Transform>(panBase.First());
    const Vec3 p = base ? base->trans_ : Vec3(0.0f, 0.0f, 0.0f);
    const int stirFry = CookingMethod("StirFry");
    const FoodRating rating = FoodSystemDatabase::Rating(item.FoodBase, stirFry);

    for (int i = 0; i < item.Count; ++i)
    {
        Entity* piece = SpawnInPlayersScene(item.Archetype, player);
        if (!piece)
            continue;
        // Each piece gets its own random offset so they do not all start in one spot. With the
        // base at (100, 50, 0), x falls between 76 and 124, y between 52 and 54 and z between -24
        // and 24.
        if (Transform* t = piece->GetComponent<Transform>())
            t->trans_ = p + Vec3(RandomRange(-24.0f, 24.0f), RandomRange(2.0f, 4.0f), RandomRange(-24.0f, 24.0f));
        if (HierarchyComponent* h = ComponentOf<HierarchyComponent>(holder))
            h->AddChild(piece->GetHandle());
        if (ModelRenderer* model = piece->GetComponent<ModelRenderer>())
            model->m_tintFactor = 0.8f;
        if (BoundingBehaviour* bounds = ScriptOf<BoundingBehaviour>(piece))
            bounds->active = true;
        FoodBehaviour* food = ScriptOf<FoodBehaviour>(piece);
        if (food)
        {
            food->isCooking = true;
            // Each piece carries the whole item, Count included, not a share of it.
            food->foodItem = item;
            GiveRating(food, rating);
        }
        panFoods.push_back(piece->GetHandle());
        // The dish counts ingredients, not pieces: an item with Count 3 can add three handles to
        // panFoods but a single entry to dishInputs.
        if (i == 0)
        {
            // The cooking method is set on a copy, so the item stored in the pieces keeps the
            // method it came with.
            FoodID cooked = item;
            cooked.CookingMethod = stirFry;
            dishInputs.push_back(FoodID::GetIndex(cooked));
        }
    }

    if (holder)
    {
        // The holder stays alive as the parent of the pieces, but it is locked in height, no
        // longer collides and is not drawn.
        if (RigidBodyComponent* body = holder->GetComponent<RigidBodyComponent>())
            body->LockY = true;
        if (ColliderComponent* collider = holder->GetComponent<ColliderComponent>())
            collider->active = false;
        if (ModelRenderer* model = holder->GetComponent<ModelRenderer>())
            model->m_active = false;
    }

    const StoveFlameBehaviour* flame = ScriptOf<StoveFlameBehaviour>(stoveFlame);
    // The sound is for food meeting a lit stove; with the flame off the food goes in silently.
    if (flame && flame->cookingFactor > 0.0f)
    {
        static const int putIn = AudioManager::Instance().GetSoundIndex("Audio_PutIngredientsIn.wav");
        PlayOnce(putIn, 0.6f);
    }
    return true;
}

// Spawns a single piece whatever item.Count says, at half size, and hangs it from the left hand
// when there is one. It shares panFoods and dishInputs with AddFoodToPan, so ClearStove removes
// skewered pieces as well.
bool GameController::AddFoodToSkewer(FoodItem item)
{
    if (item.Archetype.empty())
        return false;
    Entity* piece = SpawnInPlayersScene(item.Archetype, player);
    if (!piece)
        return true;
    if (Transform* t = piece->GetComponent<Transform>())
        t->sca_ = t->sca_ * 0.5f;

    HierarchyComponent* hand = nullptr;
    if (leftHand)
    {
        hand = Ensure<HierarchyComponent>(leftHand);
        // A skewer holds two pieces at most here: the newest replaces the last.
        if (hand->children.size() >= 2)
        {
            // With pieces A and B on the hand, adding C destroys B and keeps A. The component is
            // then fetched again, so no pointer obtained before the Destroy is used after it.
            Destroy(hand->children.back());
            hand = Ensure<HierarchyComponent>(leftHand);
        }
        hand->AddChild(piece->GetHandle());
        if (Transform* t = piece->GetComponent<Transform>())
        {
            // The local offset is set once the piece has its parent, and the world transform is
            // then refreshed so that the piece takes its place under the hand at once.
            t->ltrans_ = Vec3(0.0f, -0.6f, 0.0f);
            if (HierarchyComponent* h = piece->GetComponent<HierarchyComponent>())
                h->UpdateWorldTransform(false);
        }
    }
    // Without gravity the piece is not pulled away from the hand that carries it.
    if (RigidBodyComponent* body = piece->GetComponent<RigidBodyComponent>())
        body->gravity = 0.0f;
    if (ColliderComponent* collider = piece->GetComponent<ColliderComponent>())
        collider->ghost = true;
    const int bbq = CookingMethod("BBQ");
    if (FoodBehaviour* food = ScriptOf<FoodBehaviour>(piece))
    {
        food->isCooking = true;
        food->foodItem = item;
        GiveRating(food, FoodSystemDatabase::Rating(item.FoodBase, bbq));
    }
    panFoods.push_back(piece->GetHandle());

    // The first piece stands for the whole skewer: while dishInputs has an entry, further pieces
    // join panFoods but add no input.
    if (dishInputs.empty())
    {
        FoodID skewered = item;
        skewered.FoodPrep = NameList::IndexOf(FoodSystemDatabase::FoodPreps(), "Skewered");
        skewered.CookingMethod = bbq;
        dishInputs.push_back(FoodID::GetIndex(skewered));
    }
    return true;
}

void GameController::ClearKitchen()
{
    DestroyAll(choppingFoods, true);
    if (heldPlate)
        DestroyWithoutCollider(heldPlate->GetHandle());
    // heldPlate is a raw pointer, so it must be nulled once its entity is destroyed; unlike a
    // handle it cannot tell that its target is gone.
    heldPlate = nullptr;
    // The chopping table's spawn point is expected on its first child. It is only marked free
    // here, without destroying what it held.
    EmptySpawnPoint(ScriptOf<SpawnPointBehaviour>(ChildAt(choppingTable, 0)));
    ClearInventory(choppingTable);
}

void GameController::ClearStove()
{
    DestroyAll(panFoods, true);
    DestroyAll(panPieces, true);
    ClearInventory(stove);
}

void GameController::ClearTableFoods()
{
    DestroyAll(tableFoods, false);
    // The ingredients table's own list: the items of what was destroyed.
    ClearInventory(ingredientsTable);
}

// Puts the barbecue back to its starting state: placed food, lists and counters are emptied, the
// skewer on the table is drawn again and the fire lights go out.
void GameController::ClearBBQ()
{
    static const Tag skewerOnTable("BBQSkewerOnTable");
    static const Tag pit("BBQPit");
    ClearSkewerSpawns();
    ClearBBQTableSpawns();
    DestroyAll(bbqFoods, false);
    ClearInventory(bbqTable);
    skewerCount = 0;
    skewersFinished = 0;
    if (ModelRenderer* model = ComponentOf<ModelRenderer>(skewerOnTable.First()))
        model->m_active = true;
    // The pit's spawn points are only marked free, unlike those under the skewer and the table,
    // whose placed food the two calls above destroy.
    for (Handle child : ChildrenOf(pit.First()))
        EmptySpawnPoint(ScriptOf<SpawnPointBehaviour>(EntityOf(child)));
    SetFireLights(false);
}

void GameController::ClearSkewerSpawns()
{
    static const Tag skewerOnTable("BBQSkewerOnTable");
    ClearSpawnsUnder(skewerOnTable.First());
}

void GameController::ClearBBQTableSpawns()
{
    ClearSpawnsUnder(bbqTable);
}
