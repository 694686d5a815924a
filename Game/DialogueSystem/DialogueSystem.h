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
    void SetOpen(DialogueBehaviour* opener, bool open, int category, int sequence);

    FontComponent* dialogueText = nullptr; // entity "DialogueText"
    UIRenderer* portrait = nullptr;        // entity "Portrait"
    bool idle = true;
    bool enabled = true;
    bool skipConfirm = false; // ignore the confirm press of this frame
    bool open = false;
    bool justClosed = false;

private:
    DialogueSystem() = default;
};
