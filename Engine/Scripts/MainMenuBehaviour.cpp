/*
 * Registers one reflected flag, shown but not marked; the start and stop hooks have empty bodies.
 */
#include "Engine/Scripts/MainMenuBehaviour.h"

HW_REGISTER_VARIABLES(MainMenuBehaviour, HW_VARIABLE(isNewGame, TypeCode::Bool, VariableFlags::Shown))

MainMenuBehaviour::MainMenuBehaviour(ScriptComponent* owner) : Script(owner)
{}

MainMenuBehaviour::~MainMenuBehaviour() = default;

void MainMenuBehaviour::Start()
{}

void MainMenuBehaviour::Stop()
{}
