/*
 * Switches a cook between working and idling as the restaurant opens and closes. EarlyUpdate
 * compares RestaurantOpen with the state now shown; when they differ it draws a random wait,
 * counts it down and then changes animation, particles and sound together. Start turns both
 * effects off to match the initial idle state, so even a cook created during opening hours waits
 * before starting.
 */
#include "Engine/Scripts/NPC/ChefBehaviour.h"

#include <algorithm>
#include <cmath>

#include "Engine/Audio/SoundComponent.h"
#include "Engine/Core/ErrorLog.h"
#include "Engine/Core/Random.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Graphics/Components/ParticleEmitter_2.h"
#include "Engine/Scripts/ScriptLife.h"
#include "Game/FoodSystemDatabase.h"
#include "Game/GameController.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (ChefBehaviour::RegisterVariables(VariableList{}), true);
}

ChefBehaviour::ChefBehaviour(ScriptComponent* owner) : Script(owner)
{}

ChefBehaviour::~ChefBehaviour() = default;

bool ChefBehaviour::RestaurantOpen()
{
    // Safe under concurrent first calls from several workers.
    static const int empty = NameList::IndexOf(FoodSystemDatabase::RecipeNames(), "Empty");
    const GameController& game = GameController::Instance();
    if (game.hour < 10 || game.hour > 20)
        return false;
    const auto& menu = game.ShopRecipeList;
    return std::any_of(menu.begin(), menu.end(), [](int recipe) { return recipe != empty; });
}

void ChefBehaviour::Start()
{
    Entity* entity = owner->owner;
    renderer = entity->GetComponent<ModelRenderer>();
    sound = ChildComponent<SoundComponent>(entity, 0);
    particles = ChildComponent<ParticleEmitter_2>(entity, 1);
    if (!sound || !particles)
        HW_LOG("Chef \"" + entity->name + "\" lacks its sound (child 0) or particles (child 1): cooks without them");
    if (sound)
        sound->enabled = false;
    if (particles)
    {
        particles->updateFunction = UpdateParticleShrinkFade;
        particles->emitFunction = EmitParticleRing;
        particles->Spawning = false;
    }
}

void ChefBehaviour::Stop()
{}

void ChefBehaviour::EarlyUpdate(double dt)
{
    const bool open = RestaurantOpen();
    if (open == cooking)
        return;
    // Drawn once per switch. If the restaurant changes back during the wait, the rest of it is
    // kept and used for the next switch.
    if (timer == 0.0f)
    {
        const ScopedRandomEngine own(random);
        // The product of three draws is mostly small, which favours long waits: 0.5 x 0.5 x 0.5 =
        // 0.125 gives |0.125 - 0.5| x 12 = 4.5 s.
        const double r = RandomRange<double>(0.0, 1.0) * RandomRange<double>(0.0, 1.0) * RandomRange<double>(0.0, 1.0);
        timer = static_cast<float>(std::abs(r - 0.5) * 12.0);
    }
    timer -= static_cast<float>(dt);
    if (timer >= 0.0f)
        return;
    if (renderer)
        renderer->PlayAnimation(open ? "Cooking" : "Idle");
    if (particles)
        particles->Spawning = open;
    if (sound)
        sound->enabled = open;
    cooking = open;
    // Back to the "no wait drawn" mark, so that the next switch draws its own.
    timer = 0.0f;
}
