/*
 * Hands the flame's entity to the game controller when an instance is created, and puts the flame
 * out on request.
 */
#include "Engine/Scripts/StoveFlameBehaviour.h"

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Graphics/Components/ParticleEmitter_2.h"
#include "Game/GameController.h"

HW_REGISTER_VARIABLES(StoveFlameBehaviour, HW_VARIABLE(cookingFactor, TypeCode::Float, VariableFlags::Shown))

StoveFlameBehaviour::StoveFlameBehaviour(ScriptComponent* owner) : Script(owner)
{}

StoveFlameBehaviour::~StoveFlameBehaviour() = default;

void StoveFlameBehaviour::OnCreate(StoveFlameBehaviour& script)
{
    // A script without an owner passes null on, and a later instance replaces the entity of an
    // earlier one.
    Entity* entity = script.owner ? script.owner->owner : nullptr;
    GameController::Instance().stoveFlame = entity;
}

void StoveFlameBehaviour::Start()
{}

void StoveFlameBehaviour::Stop()
{}

void StoveFlameBehaviour::TurnOff()
{
    Entity* entity = owner ? owner->owner : nullptr;
    // A missing emitter skips only the particles; heat and sound are still cleared below.
    if (ParticleEmitter_2* flame = entity ? entity->GetComponent<ParticleEmitter_2>() : nullptr)
        flame->isActive = false;
    cookingFactor = 0.0f;
    fireSound.SetVolume(0.0f);
    fryingSound.SetVolume(0.0f);
}
