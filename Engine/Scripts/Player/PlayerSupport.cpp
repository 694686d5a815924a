/*
 * Helpers the player's scripts call for animation, model, spawning, fade and inventory work. They
 * keep no state between calls beyond two function-local statics, and reach shared data through the
 * engine's singletons. Most take pointers that may be null and answer with null, false or an empty
 * value, so callers can chain lookups and test only the result.
 */
#include "Engine/Scripts/Player/PlayerSupport.h"

#include <algorithm>

#include "Engine/Core/ErrorLog.h"
#include "Engine/Entity/Factory.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Assets/Model.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Graphics/Frame/GraphicsSystem.h"
#include "Engine/Input/InputManager.h"
#include "Engine/Scripts/Menus/FadeInOutBehaviour.h"
#include "Engine/Scripts/Kitchen/FoodBehaviour.h"
#include "Engine/Scripts/Kitchen/InteriorInventory.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"

namespace PlayerSupport
{
// The empty name is a static because the function returns a reference, which has to outlive the
// call.
const std::string& LevelOf(const Entity* entity)
{
    static const std::string none;
    if (!entity || !entity->scene || !entity->scene->level)
        return none;
    return entity->scene->level->GetName();
}

bool Pressed(const GamepadState& pad, int button)
{
    return pad.buttons[static_cast<std::size_t>(button)] == ButtonState::Pressed;
}

bool NotUp(const GamepadState& pad, int button)
{
    return pad.buttons[static_cast<std::size_t>(button)] != ButtonState::Up;
}

// Comparing names first lets a script call this on every frame: a repeated "Walk" does not restart
// the walk.
void Play(ModelRenderer* model, const std::string& animation)
{
    if (model && model->m_animName != animation)
        model->PlayAnimation(animation);
}

bool ResolveModelAndScale(Entity* entity, ModelRenderer* model)
{
    if (!entity || !model)
        return false;
    Model* found = GraphicsSystem::Instance().FindModel(model->m_modelName);
    if (!found)
    {
        HW_LOG("No model named \"" + model->m_modelName + "\"; the model and size stay");
        return false;
    }
    model->model = found;
    // The scale becomes the size of the bounding box: bounds from (-1, 0, -1) to (1, 2, 1) give
    // (2, 2, 2).
    if (Transform* t = entity->GetComponent<Transform>())
        t->sca_ = found->boundsMax - found->boundsMin;
    return true;
}

Entity* ChildNamed(Entity* entity, const std::string& name)
{
    const HierarchyComponent* h = entity ? entity->GetComponent<HierarchyComponent>() : nullptr;
    if (!h)
        return nullptr;
    Entity* found = nullptr;
    // The loop has no early exit, so a later child of the same name replaces an earlier one.
    for (const Handle& child : h->children)
        if (Entity* e = child.Get<Entity>(); e && e->name == name)
            found = e;
    return found;
}

void FadeThen(void (GameController::*handler)(const TransitionEvent&), float speed)
{
    FadeInOutBehaviour::TransitionOrCut(speed, handler, &GameController::Instance());
}

Entity* Spawn(const std::string& archetype, Scene* scene)
{
    if (!scene)
        return nullptr;
    // The factory makes an empty entity for a name it does not know: ask first.
    Factory& factory = Factory::Instance();
    if (!factory.GetArchetypeDocument(archetype))
    {
        HW_LOG("No archetype named \"" + archetype + "\"; nothing spawned");
        return nullptr;
    }
    return factory.CreateFromArchetype(archetype, *scene).Get<Entity>();
}

// A body resting exactly on a limit counts as touching it. With high 10, position 10.4 and
// velocity 3 become 10 and 0, while a velocity of -3 is kept because it leads back inside.
void KeepWithin(float& position, float& velocity, float low, float high)
{
    if (position <= low)
    {
        position = low;
        velocity = std::max(velocity, 0.0f);
    }
    else if (position >= high)
    {
        position = high;
        velocity = std::min(velocity, 0.0f);
    }
}

// The move is judged by the hands' item count before and after, not by a result of MoveItem. The
// food entity goes only once its item has arrived.
bool TakeTableFood(Entity* food)
{
    GameController& game = GameController::Instance();
    InteriorInventory* table = GameDetail::ScriptOf<InteriorInventory>(game.ingredientsTable);
    InteriorInventory* hands = GameDetail::ScriptOf<InteriorInventory>(game.player);
    const FoodBehaviour* item = GameDetail::ScriptOf<FoodBehaviour>(food);
    const int held = hands ? hands->Count() : 0;
    if (table && hands && item)
        table->MoveItem(hands, item->foodItem);
    // Destroying a food that did not reach the hands would lose it.
    if (!hands || hands->Count() == held)
    {
        HW_LOG("The ingredients table does not list this food; it stays on the table");
        return false;
    }
    // The count can differ only after MoveItem ran, and that needed a script found on the food, so
    // the pointer is used without another test.
    const Handle h = food->GetHandle();
    // The handle leaves the list before the entity is destroyed, so tableFoods does not keep a
    // handle to a dead food.
    auto it = std::find(game.tableFoods.begin(), game.tableFoods.end(), h);
    if (it != game.tableFoods.end())
        game.tableFoods.erase(it);
    GameDetail::DestroyWithoutCollider(h);
    static const int notification = AudioManager::Instance().GetSoundIndex("Audio_Notification.wav");
    GameDetail::PlayOnce(notification, 0.6f);
    return true;
}

bool HasRoom(const InteriorInventory* inventory)
{
    return inventory && inventory->Count() < inventory->maxSlots;
}
} // namespace PlayerSupport
