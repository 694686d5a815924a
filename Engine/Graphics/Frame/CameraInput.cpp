#include "Engine/Graphics/Frame/CameraBase.h"
#include "Engine/Graphics/Device/GameWindow.h"
#include "Engine/Input/InputManager.h"
#include "Engine/Platform/Window.h"

void CameraBase::Init()
{
    input = &InputManager::Instance();
    window = &GameWindow::Instance();
    screenCentreX = float(window->screenWidth / 2);
    screenCentreY = float(window->screenHeight / 2);
    Platform::SetCursorPos(window->screenWidth / 2, window->screenHeight / 2);
}

int FPSCamera::KeyState(int virtualKey)
{
    if (virtualKey < 0 || virtualKey >= 255)
        return 0;
    return InputManager::Instance().keyStates[size_t(virtualKey)];
}

float FPSCamera::WheelNotches() { return InputManager::Instance().mouseWheel; }
