#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class HierarchyComponent;
class UIRenderer;

// A menu button's selection flag (set by the canvas's selection callbacks);
// with hasFont, the button's texts and icons follow its own visibility.
class ButtonCheck : public Script
{
    HW_REFLECTED_SCRIPT(ButtonCheck)

public:
    explicit ButtonCheck(ScriptComponent* owner);
    ~ButtonCheck() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    // Reflected variables, saved under these names.
    bool Selected = false;
    bool hasFont = false;

private:
    UIRenderer* renderer = nullptr;
    HierarchyComponent* hierarchy = nullptr;
};
