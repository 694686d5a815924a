// The entry point: start every subsystem, run the frame loop until quit, shut
// down in order. The command line is not used.
#include "Editor/EditorDriver.h"
#include "Engine/Core/Application.h"
#include "Game/GameSystems.h"

int main()
{
    Application& application = Application::Instance();
    GameSystems::Install();
    EditorDriver::Install();
    if (!application.Init())
        return 1;
    application.Run();
    application.Shutdown();
    return 0;
}
