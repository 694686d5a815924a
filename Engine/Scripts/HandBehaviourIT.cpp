/*
 * Registers handSpeed for reflection; Start and Stop are empty, so the script only carries the
 * value.
 */
#include "Engine/Scripts/HandBehaviourIT.h"

HW_REGISTER_VARIABLES(HandBehaviourIT, HW_VARIABLE(handSpeed, TypeCode::Float, VariableFlags::Shown))

HandBehaviourIT::HandBehaviourIT(ScriptComponent* owner) : Script(owner)
{}

HandBehaviourIT::~HandBehaviourIT() = default;

void HandBehaviourIT::Start()
{}

void HandBehaviourIT::Stop()
{}
