#pragma once

class DialogueBehaviour;
class FontComponent;
class UIRenderer;

// The game's conversations and the dialogue screen of the current level.
class DialogueSystem
{
public:
    static DialogueSystem& Instance();

    void LoadDatabase();
    // Finds the dialogue screen's entities in the current level.
    void BindUI();
    // Next line of the open sequence, or closes the dialogue.
    void Advance();

    FontComponent* dialogueText = nullptr; // entity "DialogueText"
    UIRenderer* portrait = nullptr;        // entity "Portrait"
    bool idle = true;
    bool enabled = true;
    bool skipConfirm = false; // ignore the confirm press of this frame
    bool open = false;
    bool justClosed = false;

    // Opens a sequence at its first line, or closes the dialogue.
    void SetOpen(DialogueBehaviour* opener, bool open, int category, int sequence);

    bool openRequest = false;             // a trigger asked for a dialogue to open later
    DialogueBehaviour* opener = nullptr;  // the trigger that opened (or asked for) it
    int currentCategory = 0;
    int currentSequence = 0;

private:
    DialogueSystem() = default;
};
