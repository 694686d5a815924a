/*
 * Connects cameras to the window and to the installed input callbacks, treating a missing callback
 * as no input.
 */
#include "Engine/Graphics/Device/GameWindow.h"
#include "Engine/Graphics/Frame/CameraBase.h"
#include "Engine/Platform/Window.h"

void CameraBase::Init()
{
    input = inputSource.manager ? inputSource.manager() : nullptr;
    window = &GameWindow::Instance();
    // Halved as integers to match the cursor position set below: a width of 1365 gives 682, not
    // 682.5.
    screenCentreX = float(window->screenWidth / 2);
    screenCentreY = float(window->screenHeight / 2);
    Platform::SetCursorPos(window->screenWidth / 2, window->screenHeight / 2);
}

int FPSCamera::KeyState(int virtualKey)
{
    // Keys outside 0 to 254 read as not held.
    if (virtualKey < 0 || virtualKey >= 255 || !inputSource.keyState)
        return 0;
    return inputSource.keyState(virtualKey);
}

float FPSCamera::WheelNotches()
{
    return inputSource.wheelNotches ? inputSource.wheelNotches() : 0.0f;
}
