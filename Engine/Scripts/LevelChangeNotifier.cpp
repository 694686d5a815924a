/*
 * Registers the script's one reflected variable as an asset name, marked and shown; the start and
 * stop hooks have empty bodies.
 */
#include "Engine/Scripts/LevelChangeNotifier.h"

HW_REGISTER_VARIABLES(LevelChangeNotifier,
                      HW_VARIABLE(NotificationImage, TypeCode::AssetName, VariableFlags::Marked | VariableFlags::Shown))

LevelChangeNotifier::LevelChangeNotifier(ScriptComponent* owner) : Script(owner)
{}

LevelChangeNotifier::~LevelChangeNotifier() = default;

void LevelChangeNotifier::Start()
{}

void LevelChangeNotifier::Stop()
{}
