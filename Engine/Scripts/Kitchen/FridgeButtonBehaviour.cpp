/*
 * Swaps a button's texture between a normal and a selected picture, reading the ButtonCheck on the
 * same entity in each Update. Both components are looked up once in Start.
 */
#include "Engine/Scripts/Kitchen/FridgeButtonBehaviour.h"

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Scripts/Menus/ButtonCheck.h"
#include "Game/GameControllerDetail.h"

using namespace GameDetail;

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (FridgeButtonBehaviour::RegisterVariables(VariableList{}), true);
}

FridgeButtonBehaviour::FridgeButtonBehaviour(ScriptComponent* owner) : Script(owner)
{}

FridgeButtonBehaviour::~FridgeButtonBehaviour() = default;

void FridgeButtonBehaviour::Start()
{
    buttonCheck = ScriptOf<ButtonCheck>(owner->owner);
    buttonImage = owner->owner->GetComponent<UIRenderer>();
}

void FridgeButtonBehaviour::Stop()
{}

void FridgeButtonBehaviour::Update(double)
{
    // With either component missing the button keeps the texture it was given, and so it does
    // until Start has run.
    if (!buttonCheck || !buttonImage)
        return;
    buttonImage->SetTexture(buttonCheck->Selected ? "FridgeUIButton_Selected.dds" : "FridgeUIButton.dds");
}
