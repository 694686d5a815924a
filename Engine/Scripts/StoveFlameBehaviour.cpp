#include "Engine/Scripts/StoveFlameBehaviour.h"

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Game/GameController.h"

HW_REGISTER_VARIABLES(StoveFlameBehaviour,
    HW_VARIABLE(cookingFactor, TypeCode::Float, VariableFlags::Shown))

StoveFlameBehaviour::StoveFlameBehaviour(ScriptComponent* owner) : Script(owner) {}

StoveFlameBehaviour::~StoveFlameBehaviour() = default;

void StoveFlameBehaviour::OnCreate(StoveFlameBehaviour& script)
{
    Entity* entity = script.owner ? script.owner->owner : nullptr;
    // The field belongs to the game controller's state; it is set once it exists.
    [entity](auto& controller) {
        if constexpr (requires { controller.stoveFlame = entity; })
            controller.stoveFlame = entity;
    }(GameController::Instance());
}

void StoveFlameBehaviour::Start() {}

void StoveFlameBehaviour::Stop() {}
