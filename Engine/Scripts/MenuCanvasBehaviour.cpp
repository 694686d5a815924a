#include "Engine/Scripts/MenuCanvasBehaviour.h"

HW_REGISTER_VARIABLES(MenuCanvasBehaviour,
    HW_VARIABLE(isInteriorSecCamMenu, TypeCode::Bool, VariableFlags::Shown),
    HW_VARIABLE(menuDir, TypeCode::IntEditor, VariableFlags::Shown),
    HW_VARIABLE(hidePosition, TypeCode::Float, VariableFlags::Shown),
    HW_VARIABLE(stopPosition, TypeCode::Float, VariableFlags::Shown),
    HW_VARIABLE(recipeIngredientsMenu, TypeCode::Bool, VariableFlags::Shown),
    HW_VARIABLE(speed, TypeCode::Float, VariableFlags::Shown),
    HW_VARIABLE(scrollable, TypeCode::Bool, VariableFlags::Shown),
    HW_VARIABLE(buttonLimit, TypeCode::Int, VariableFlags::Shown),
    HW_VARIABLE(localScrollDistance, TypeCode::Float, VariableFlags::Shown),
    HW_VARIABLE(scrollBarTag, TypeCode::String, VariableFlags::Shown),
    HW_VARIABLE(isRecipeShelfMenu, TypeCode::Bool, VariableFlags::Shown))

MenuCanvasBehaviour::MenuCanvasBehaviour(ScriptComponent* owner) : Script(owner) {}

MenuCanvasBehaviour::~MenuCanvasBehaviour() = default;

void MenuCanvasBehaviour::Start() {}

void MenuCanvasBehaviour::Stop() {}

// The canvas slide and its menu registration are not built yet; opening and
// closing only mark the slide.
void MenuCanvasBehaviour::Open(bool)
{
    slideState = 1;
    openSide = true;
}

void MenuCanvasBehaviour::Close()
{
    slideState = 1;
    openSide = false;
}
