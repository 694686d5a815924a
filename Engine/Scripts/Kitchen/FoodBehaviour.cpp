/*
 * Drives one food piece through cutting and cooking. Collision callbacks registered in Start count
 * chopper hits and track contact with the barbecue pit; Update turns heat into cookedTime, and
 * TintStep turns cookedTime into colour. The last chopper hit goes through StoreCutResult, which
 * swaps the item between the table's and the player's inventories, and then FinishCutting. Start
 * must run before Update has any effect, because Update returns while the cached transform is
 * null.
 */
#include "Engine/Scripts/Kitchen/FoodBehaviour.h"

#include <cmath>

#include "Engine/Core/ErrorLog.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/TagRegistry.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Scripts/Kitchen/IngredientManager.h"
#include "Engine/Scripts/Kitchen/InteriorInventory.h"
#include "Engine/Scripts/Kitchen/SpawnPointBehaviour.h"
#include "Engine/Scripts/Kitchen/StoveFlameBehaviour.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"

using namespace GameDetail;

HW_REGISTER_VARIABLES(FoodBehaviour, HW_VARIABLE(perfectCookingDuration, TypeCode::Float, VariableFlags::Shown),
                      HW_VARIABLE(chaoTahDuration, TypeCode::Float, VariableFlags::Shown),
                      HW_VARIABLE(giaoBonus, TypeCode::Float, VariableFlags::Shown),
                      HW_VARIABLE(chopCount, TypeCode::Int, VariableFlags::Shown),
                      HW_VARIABLE(perfectCookedColor, TypeCode::Vector3, VariableFlags::Shown),
                      HW_VARIABLE(onBBQPit, TypeCode::Bool, VariableFlags::Shown))

namespace
{
bool CarriesTag(const Entity* e, std::int32_t tag)
{
    return e && e->tags.count(tag) != 0;
}

// The entity is placed under a parent by its local values, else by its world ones.
void SetPlacement(Entity* e, float x, float scaleX)
{
    // An entity without a Transform, or a null one from a tag nobody carries, is expected to end
    // here without effect.
    Transform* t = ComponentOf<Transform>(e);
    if (!t)
        return;
    (t->local_ ? t->ltrans_ : t->trans_).x = x;
    (t->local_ ? t->lsca_ : t->sca_).x = scaleX;
}
} // namespace

FoodBehaviour::FoodBehaviour(ScriptComponent* owner) : Script(owner)
{}

FoodBehaviour::~FoodBehaviour() = default;

void FoodBehaviour::Start()
{
    entity = owner->owner;
    transform = entity->GetComponent<Transform>();
    model = entity->GetComponent<ModelRenderer>();
    game = &GameController::Instance();
    cookedTime = 0.0f;

    // The handle is kept beside the raw script pointer because the pointer alone cannot tell
    // whether its entity still exists; Update checks the handle before it uses the pointer.
    stoveFlameEntity = game->stoveFlame ? game->stoveFlame->GetHandle() : Handle{};
    stoveFlame = ScriptOf<StoveFlameBehaviour>(game->stoveFlame);

    // The centre is read once, so pan distances are measured from where it stood at Start. Without
    // a tagged entity panCenter keeps its earlier value, the origin by default.
    static const Tag panCentreTag("FryingPanCenter");
    if (const Transform* centre = ComponentOf<Transform>(panCentreTag.First()))
        panCenter = centre->trans_;

    if (ColliderComponent* collider = entity->GetComponent<ColliderComponent>())
    {
        collider->AddCallback(ColliderComponent::Enter, &FoodBehaviour::OnCollisionEnter, this);
        collider->AddCallback(ColliderComponent::Stay, &FoodBehaviour::OnCollisionStay, this);
        collider->AddCallback(ColliderComponent::Exit, &FoodBehaviour::OnCollisionExit, this);
    }
}

void FoodBehaviour::Stop()
{
    // Mirrors the three registrations in Start with the same functions and the same this, so the
    // collider keeps no callback into a stopped script. The collider is looked up through owner,
    // which works even if Start never ran.
    if (ColliderComponent* collider = owner->owner->GetComponent<ColliderComponent>())
    {
        collider->RemoveCallback(ColliderComponent::Enter, &FoodBehaviour::OnCollisionEnter, this);
        collider->RemoveCallback(ColliderComponent::Stay, &FoodBehaviour::OnCollisionStay, this);
        collider->RemoveCallback(ColliderComponent::Exit, &FoodBehaviour::OnCollisionExit, this);
    }
}

void FoodBehaviour::Update(double dt)
{
    if (!transform)
        return;
    // A flame of a level that has gone no longer heats.
    if (stoveFlame && !stoveFlameEntity.Get())
        stoveFlame = nullptr;
    // Only pan pieces (children of their ingredient group) take the stove's
    // heat: a skewer piece far from the pan would lose cooked time.
    if (isCooking && stoveFlame && stoveFlame->cookingFactor != 0.0f && InPan())
    {
        const float dx = transform->trans_.x - panCenter.x;
        const float dz = transform->trans_.z - panCenter.z;
        // Distance on the horizontal plane in units of 35, so height, as during a toss, does not
        // change the heat.
        const float d = std::sqrt(dx * dx + dz * dz) / 35.0f;
        // The weight is 2 at the centre, 1 at 35 units (2 - 1) and 0 at about 49.5 units (35 times
        // the root of 2); farther out it turns negative and cookedTime falls. With a cookingFactor
        // of 1 and a dt of 0.5, a piece at the centre gains 1 second and one at 35 units gains
        // 0.5.
        cookedTime += stoveFlame->cookingFactor * static_cast<float>(dt) * (2.0f - d * d);
        TintStep(dt);
    }
    // The pit needs neither isCooking nor a flame, only contact, and adds plain seconds without a
    // distance weight.
    if (onBBQPit)
    {
        cookedTime += static_cast<float>(dt);
        TintStep(dt);
    }
}

// A piece counts as in the pan when its direct parent carries an IngredientManager; a piece
// without a hierarchy or a parent does not.
bool FoodBehaviour::InPan() const
{
    const HierarchyComponent* h = entity ? entity->GetComponent<HierarchyComponent>() : nullptr;
    return h && ScriptOf<IngredientManager>(h->GetParent());
}

void FoodBehaviour::TintStep(double dt)
{
    const float p = perfectCookingDuration;
    const float b = chaoTahDuration;
    // Without a perfect time (a food without a rating) there is nothing to ease towards.
    if (!model || !(p > 0.0f))
        return;
    // Both easings scale with dt and with how far the cooking has got, so the colour moves slowly
    // at first and faster later.
    const float step = static_cast<float>(dt);
    Vec3 c(model->m_tintColor.x, model->m_tintColor.y, model->m_tintColor.z);
    if (cookedTime > p)
    {
        // A burn time not after the perfect time burns the piece at once.
        if (b > p)
            c = c - c * ((cookedTime - p) / (b - p)) * step;
        else
            c = Vec3(0.0f, 0.0f, 0.0f);
    }
    else
        c = c + (perfectCookedColor - c) * (cookedTime / p) * step;
    model->m_tintColor = Vec4(c.x, c.y, c.z, 1.0f);
}

void FoodBehaviour::OnCollisionEnter(const CEvent& event)
{
    Entity* other = EntityOf(event.other);
    if (!other)
        return;
    TagRegistry& tags = TagRegistry::Instance();
    static const std::int32_t pitTag = tags.GetTagIndex("BBQPit");

    // Only new contacts count as hits, so a chopper resting on the piece does not count again.
    // With the default chopCount of 10, the first nine hits each take 0.2 off the scale and the
    // tenth completes the cut.
    if (other->name == "TableRH" && game && game->choppingTool == HandTools::Chopper && !knifeUsed)
    {
        --chopCount;
        if (chopCount > 0)
        {
            if (transform)
                transform->sca_ = transform->sca_ - Vec3(0.2f, 0.2f, 0.2f);
        }
        else
        {
            // The result is stored before FinishCutting clears the kitchen.
            StoreCutResult(0);
            FinishCutting();
            static const Tag chargeBar("ChoppingChargeBar");
            SetPlacement(chargeBar.First(), -339.0f, 10.0f);
        }
    }
    if (CarriesTag(other, pitTag))
        onBBQPit = true;
    if (ScriptOf<SpawnPointBehaviour>(other))
    {
        const HierarchyComponent* h = other->GetComponent<HierarchyComponent>();
        const Entity* parent = h ? h->GetParent() : nullptr;
        // Spawn points under other parents are ignored, so the handle keeps the last
        // ingredients-table spot touched.
        if (parent && parent->name == "IngredientsTable")
            ingredientsTableSpot = event.other;
    }
}

void FoodBehaviour::OnCollisionStay(const CEvent& event)
{
    // Repeats what Enter does because Exit clears the flag on leaving any one pit collider: a
    // piece still touching a second one gets the flag back here.
    static const std::int32_t pitTag = TagRegistry::Instance().GetTagIndex("BBQPit");
    if (CarriesTag(EntityOf(event.other), pitTag))
        onBBQPit = true;
}

void FoodBehaviour::OnCollisionExit(const CEvent& event)
{
    static const std::int32_t pitTag = TagRegistry::Instance().GetTagIndex("BBQPit");
    if (CarriesTag(EntityOf(event.other), pitTag))
        onBBQPit = false;
}

void FoodBehaviour::StoreCutResult(int cut)
{
    GameController& g = GameController::Instance();
    InteriorInventory* player = ScriptOf<InteriorInventory>(g.player);
    InteriorInventory* table = ScriptOf<InteriorInventory>(g.choppingTable);
    // Nothing on the table: nothing to convert.
    if (!table || table->slots.empty())
        return;
    // Copied by value, because Remove erases the slot that front() refers to.
    const FoodItem copy = table->slots.front();
    table->Remove(copy);

    FoodID cutFood;
    cutFood.FoodBase = copy.FoodBase;
    // Only the preparation changes; base and cooking method carry over, so a raw item stays raw
    // after the cut. Any cut other than 0 means sliced.
    cutFood.FoodPrep = NameList::IndexOf(FoodSystemDatabase::FoodPreps(), cut == 0 ? "Chopped" : "Sliced");
    cutFood.CookingMethod = copy.CookingMethod;
    const std::vector<FoodID>& ids = FoodSystemDatabase::FoodIDs();
    const int index = FoodID::GetIndex(cutFood);
    // An index at or past the end of the table means that this combination has no entry.
    if (index >= static_cast<int>(ids.size()))
    {
        HW_LOG("Food ID is Wrong");
        return;
    }
    // The rating is looked up by base and cooking method alone, so chopped and sliced forms of a
    // food share it.
    const FoodRating& rating = FoodSystemDatabase::Rating(copy.FoodBase, copy.CookingMethod);
    if (player)
        player->slots.push_back(FoodItem(ids[static_cast<std::size_t>(index)], rating.Delta));
}

void FoodBehaviour::FinishCutting()
{
    Entity* self = owner->owner;
    if (Transform* t = ComponentOf<Transform>(SpawnArchetype("CompletedBillboard", self->scene)))
        t->trans_ = Vec3(-192.0f, 150.0f, -440.0f);
    // Made inactive before the kitchen is cleared, so the finished piece is not left with an
    // active collider for further hits.
    if (ColliderComponent* collider = self->GetComponent<ColliderComponent>())
        collider->active = false;
    GameController::Instance().ClearKitchen();
    static const int notification = AudioManager::Instance().GetSoundIndex("Audio_Notification.wav");
    PlayOnce(notification, 0.6f, 2);
}
