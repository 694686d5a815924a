#pragma once
// One GL window and one started graphics system per test process.
namespace GLContext
{
// A window of 800 x 600 (not 16:9, so the drawing area is letterboxed) with its context.
bool EnsureWindow();
// EnsureWindow, then GraphicsSystem::Init with a small shadow map.
bool EnsureGraphics();
// Application::Init in the working directory, which must hold a game
// folder (Config/, Data/, Assets/), with the small shadow map; the window
// takes its size from that folder's Config/Config.xml. Once per process.
bool EnsureApplication();
// Swaps without waiting for the display's refresh (the Ensure calls do it).
void Unthrottle();
constexpr int kWidth = 800;
constexpr int kHeight = 600;
} // namespace GLContext
