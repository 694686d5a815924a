#include "Engine/Scripts/Menus/EndDayWarningBehaviour.h"

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Input/InputManager.h"
#include "Engine/Scripts/Menus/MenuControls.h"
#include "Game/GameController.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (EndDayWarningBehaviour::RegisterVariables(VariableList{}), true);
}

EndDayWarningBehaviour::EndDayWarningBehaviour(ScriptComponent* owner) : Script(owner)
{}

EndDayWarningBehaviour::~EndDayWarningBehaviour() = default;

void EndDayWarningBehaviour::Start()
{}

void EndDayWarningBehaviour::Stop()
{}

void EndDayWarningBehaviour::Update(double)
{
    if (!MenuControls::Pressed(PadButton::A))
        return;
    GameController& game = GameController::Instance();
    game.playEnabled = true;
    game.clockRunning = true;
    // Outdoors the view is not the kitchen's: back to the one the warning
    // interrupted, so the doors, patches and river keep answering.
    game.uiState = game.viewBeforeWarning.empty() ? std::string("PlayerCamera") : game.viewBeforeWarning;
    if (Entity* entity = MenuControls::OwnEntity(*this))
        if (entity->scene)
            entity->scene->DestroyEntity(entity->GetHandle());
}
