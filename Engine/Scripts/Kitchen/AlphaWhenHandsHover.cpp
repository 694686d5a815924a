/*
 * Recolours an ingredient piece's model in answer to collision events. Start caches the model and
 * hooks three handlers to the entity's collider, and Stop unhooks them. In between, Enter picks a
 * tint and alpha from the room left in the player's inventory, and Exit puts fixed values back.
 * Both pass their event through HandOf first, so contact with anything but a hand changes nothing.
 */
#include "Engine/Scripts/Kitchen/AlphaWhenHandsHover.h"

#include "Engine/Entity/Entity.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Scripts/Player/HandBehaviourIT.h"
#include "Engine/Scripts/Kitchen/InteriorInventory.h"
#include "Engine/Scripts/Menus/MenuControls.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (AlphaWhenHandsHover::RegisterVariables(VariableList{}), true);
}

using namespace GameDetail;

namespace
{
// Gives the other party of the contact if it carries HandBehaviourIT, else null. The script does
// not tell one hand from another, so OnCollisionEnter checks the name as well.
Entity* HandOf(const CEvent& event)
{
    Entity* other = event.other.Get<Entity>();
    return ScriptOf<HandBehaviourIT>(other) ? other : nullptr;
}
} // namespace

AlphaWhenHandsHover::AlphaWhenHandsHover(ScriptComponent* owner) : Script(owner)
{}

AlphaWhenHandsHover::~AlphaWhenHandsHover() = default;

void AlphaWhenHandsHover::Start()
{
    Entity* entity = MenuControls::OwnEntity(*this);
    model = ComponentOf<ModelRenderer>(entity);
    if (ColliderComponent* collider = ComponentOf<ColliderComponent>(entity))
    {
        // A second start replaces nothing: remove first, so each stays once.
        collider->RemoveCallback(ColliderComponent::Enter, &AlphaWhenHandsHover::OnCollisionEnter, this);
        collider->RemoveCallback(ColliderComponent::Stay, &AlphaWhenHandsHover::OnCollisionStay, this);
        collider->RemoveCallback(ColliderComponent::Exit, &AlphaWhenHandsHover::OnCollisionExit, this);
        collider->AddCallback(ColliderComponent::Enter, &AlphaWhenHandsHover::OnCollisionEnter, this);
        collider->AddCallback(ColliderComponent::Stay, &AlphaWhenHandsHover::OnCollisionStay, this);
        collider->AddCallback(ColliderComponent::Exit, &AlphaWhenHandsHover::OnCollisionExit, this);
    }
}

void AlphaWhenHandsHover::Stop()
{
    // The callbacks were registered with this object's pointer, so they have to be removed before
    // the script goes away.
    if (ColliderComponent* collider = ComponentOf<ColliderComponent>(MenuControls::OwnEntity(*this)))
    {
        collider->RemoveCallback(ColliderComponent::Enter, &AlphaWhenHandsHover::OnCollisionEnter, this);
        collider->RemoveCallback(ColliderComponent::Stay, &AlphaWhenHandsHover::OnCollisionStay, this);
        collider->RemoveCallback(ColliderComponent::Exit, &AlphaWhenHandsHover::OnCollisionExit, this);
    }
}

void AlphaWhenHandsHover::OnCollisionEnter(const CEvent& event)
{
    Entity* hand = HandOf(event);
    if (!hand || !model || hand->name != "IngredientsRH")
        return;
    // Without the player's inventory (the player is gone) there is no room to show.
    const InteriorInventory* inventory = ScriptOf<InteriorInventory>(GameController::Instance().player);
    // The cast keeps the comparison signed, as size() is unsigned. With maxSlots 4, three held
    // items leave room and four do not.
    const bool room = inventory && static_cast<int>(inventory->slots.size()) < inventory->maxSlots;
    model->m_tintFactor = room ? 0.0f : 0.3f;
    model->m_tintColor = room ? Vec4(255.0f, 255.0f, 255.0f, 1.0f) : Vec4(255.0f, 0.0f, 0.0f, 1.0f);
    model->m_alpha = 0.4f;
}

// Empty, so the colour chosen on Enter holds for the whole contact, even if the inventory changes
// meanwhile.
void AlphaWhenHandsHover::OnCollisionStay(const CEvent&)
{}

void AlphaWhenHandsHover::OnCollisionExit(const CEvent& event)
{
    if (!HandOf(event) || !model)
        return;
    // These are fixed values, not the ones Enter found, so a piece has to start opaque and
    // untinted to get its own look back.
    model->m_tintFactor = 0.0f;
    model->m_tintColor = Vec4(255.0f, 255.0f, 255.0f, 1.0f);
    model->m_alpha = 1.0f;
}
