#include "Engine/Scripts/BtnPulse.h"

HW_REGISTER_VARIABLES(BtnPulse,
                      HW_VARIABLE(ScaleModifier, TypeCode::Float, VariableFlags::Marked | VariableFlags::Shown),
                      HW_VARIABLE(HalfDuration, TypeCode::Float, VariableFlags::Marked | VariableFlags::Shown),
                      HW_VARIABLE(PlayOnce, TypeCode::Bool, VariableFlags::Marked | VariableFlags::Shown))

BtnPulse::BtnPulse(ScriptComponent* owner) : Script(owner)
{}

BtnPulse::~BtnPulse() = default;

void BtnPulse::Start()
{}

void BtnPulse::Stop()
{}

// The scale animation itself is not written yet; the state is kept so that
// the pulse starts where the screens asked for it.
void BtnPulse::Play(bool on)
{
    pulsing = on;
}
