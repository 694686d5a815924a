#pragma once

// The game's systems as the application runs them: their databases at
// start-up, the screens of every level built to become current, and the
// dialogue step and tutorial checks of every frame.
namespace GameSystems
{
// Installs the application's game hooks. The program's entry calls it before
// the application starts, and so does every test fixture that starts the
// application; calling it again changes nothing.
void Install();

// Binds the dialogue and shop systems to the tagged screens of the level
// that was just built.
void BindLevelScreens();
} // namespace GameSystems
