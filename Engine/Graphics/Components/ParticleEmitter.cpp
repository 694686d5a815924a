/*
 * Lists the emitter's settings for the reflection system, each with its type code; owner and
 * emissionTimer are not in the list, so reflection does not reach them.
 */
#include "Engine/Graphics/Components/ParticleEmitter.h"

using namespace VariableFlags;

HW_REGISTER_VARIABLES(ParticleEmitter, HW_VARIABLE(archetypeToSpawn, TypeCode::String, Shown),
                      HW_VARIABLE(emissionRate, TypeCode::Float, Shown),
                      HW_VARIABLE(emissionForce, TypeCode::Float, Shown), HW_VARIABLE(radius, TypeCode::Float, Shown),
                      HW_VARIABLE(particleLifeTime, TypeCode::Float, Shown),
                      HW_VARIABLE(isPlaying, TypeCode::Bool, Shown), HW_VARIABLE(fadeOverTime, TypeCode::Bool, Shown),
                      HW_VARIABLE(emissionDirection, TypeCode::Vector3, Shown))
