/*
 * Registers the hand's two speeds and its left-hand flag for reflection; Start and Stop are empty,
 * so nothing is moved here.
 */
#include "Engine/Scripts/HandBehaviour.h"

HW_REGISTER_VARIABLES(HandBehaviour, HW_VARIABLE(handSpeed, TypeCode::Float, VariableFlags::Shown),
                      HW_VARIABLE(isBBQTLeftHand, TypeCode::Bool, VariableFlags::Shown),
                      HW_VARIABLE(camspeed, TypeCode::Float, VariableFlags::Shown))

HandBehaviour::HandBehaviour(ScriptComponent* owner) : Script(owner)
{}

HandBehaviour::~HandBehaviour() = default;

void HandBehaviour::Start()
{}

void HandBehaviour::Stop()
{}
