/*
 * Writes the current money into a child's text at Start and again on every Update, so the display
 * follows GameController without being told of changes.
 */
#include "Engine/Scripts/HUD/MoneyUIBehaviour.h"

#include <string>

#include "Engine/Entity/Entity.h"
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Scripts/Menus/MenuControls.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (MoneyUIBehaviour::RegisterVariables(VariableList{}), true);
}

MoneyUIBehaviour::MoneyUIBehaviour(ScriptComponent* owner) : Script(owner)
{}

MoneyUIBehaviour::~MoneyUIBehaviour() = default;

void MoneyUIBehaviour::Start()
{
    Refresh();
}

void MoneyUIBehaviour::Stop()
{}

void MoneyUIBehaviour::Update(double)
{
    Refresh();
}

void MoneyUIBehaviour::Refresh()
{
    using namespace GameDetail;
    // With no font component to write to, the call does nothing. An amount of 250 reads "$250"; a
    // negative one keeps its sign after the dollar, as in "$-5".
    if (FontComponent* text = ComponentOf<FontComponent>(ChildAt(MenuControls::OwnEntity(*this), 0)))
        text->m_text = "$" + std::to_string(GameController::Instance().Money);
}
