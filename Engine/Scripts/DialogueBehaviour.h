#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class DialogueBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(DialogueBehaviour)

public:
    explicit DialogueBehaviour(ScriptComponent* owner);
    ~DialogueBehaviour() override;

    void Start() override;
    void Stop() override;

    // Reflected variables, saved under these names.
    bool Delay = false;
    int DialogueCat = -1;
    int DialogueSeq = -1;
    bool ForceStart = false;
    bool OneTime = false;

    bool inRange = false;      // armed: a confirm press opens the dialogue
    bool deferredOpen = false; // queue the dialogue for the next screen that closes
};
