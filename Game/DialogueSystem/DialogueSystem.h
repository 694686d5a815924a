#pragma once
// The game's conversations, read once from Data\Dialogue\DialogueSystemDatabase.xml,
// and the dialogue screen of the current level: one sequence of lines at a
// time, with the speaker's name, a typed-out text, a portrait and pictures.
// Category 0 is the guide's tutorial: finishing its sequence n moves the
// tutorial to step n + 1.
//
//   DialogueSystem& d = DialogueSystem::Instance();
//   d.skipNextConfirm = true;         // opened from this frame's confirm press
//   d.SetOpen(trigger, true, 0, 3);   // tutorial sequence 3, first line
//   ...                               // the main loop's Update advances it
//
// Indices from data and scenes are checked: an unknown category, sequence or
// line is refused with one error-log record and nothing is read out of range.
// Main thread only.

#include <string>
#include <vector>

#include "Engine/Entity/Handle.h"

class DialogueBehaviour;
class FontComponent;
class Transform;
class UIRenderer;

struct DialogueLine
{
    std::vector<std::string> texts; // the first is shown
    std::string Person;             // speaker's name
    std::string Audio;              // voice sound file name; empty for none
    int Type = 0;                   // 0 text only (pictures stay); 1 pictures, text hidden; else both
};

struct DialogueImage
{
    std::string Name; // texture name, or sprite-sheet animation name when animated
    bool Animated = false;
    float x = 0.0f, y = 0.0f; // screen position
    float w = 0.0f, h = 0.0f; // scale
};

struct DialogueSequence
{
    std::vector<DialogueLine> lines;
    std::vector<DialogueImage> images;
};

struct DialogueCategory
{
    std::vector<DialogueSequence> sequences;
    std::vector<std::string> sequenceNames;
    std::string sequenceNameChoices; // every name followed by a NUL, for a combo box
};

class XMLHandle;

class DialogueSystem
{
public:
    static DialogueSystem& Instance();

    void LoadDatabase();
    void LoadCategory(DialogueCategory& category, XMLHandle& element);
    // A copy of the line; an empty line (Type 0) when it does not exist.
    DialogueLine GetLine(int category, int sequence, int line) const;
    // Finds the dialogue screen's entities in the current level.
    void BindUI();
    // Shows a line, or hides the dialogue screen when show is false.
    void ShowLine(bool show, int category, int sequence, int line);
    // Opens a sequence at its first line, or closes the dialogue.
    void SetOpen(DialogueBehaviour* opener, bool open, int category, int sequence);
    // Next line of the open sequence, or ends it.
    void Advance();
    // Carries out a queued open request (shop and menu screens, on closing).
    // An intro picture (the entity tagged "Cutscene") is on screen: the
    // dialogue's confirm waits for it.
    static bool CutscenePictureShown();
    void OpenPending();
    // The main loop's dialogue step, after rendering: confirm completes or
    // advances the line; the frame after a dialogue closed, the screen it
    // interrupted comes back and the tutorial step runs.
    void Update();

    bool HasSequence(int category, int sequence) const;

    // Screen entities of the current level (null or empty until bound).
    FontComponent* dialogueText = nullptr; // "DialogueText"
    FontComponent* personText = nullptr;   // "PersonText"
    UIRenderer* prompt = nullptr;          // "TalkPrompt"
    UIRenderer* portrait = nullptr;        // "Portrait"
    std::vector<UIRenderer*> imageRenderers;
    Transform* imageTransform = nullptr; // "ImageRenderer"
    std::vector<Handle> uiEntities;      // tagged "DialogueUI"

    bool dialogueIdle = true;     // no line on screen; a browsing shop ignores input otherwise
    bool enabled = true;          // clear: opening a dialogue does nothing
    bool skipNextConfirm = false; // the main loop leaves the dialogue alone for one frame
    bool isOpen = false;
    bool justClosed = false; // consumed by the main loop in the next frame

    std::vector<DialogueCategory> categories;
    std::vector<std::string> categoryNames;
    std::string categoryNameChoices;

    // A trigger's request to open later (see OpenPending).
    bool pendingOpen = false;
    int pendingCategory = 0;
    int pendingSequence = 0;
    DialogueBehaviour* requester = nullptr; // the trigger that opened the dialogue

    int currentCategory = 0;
    int currentSequence = 0;
    int currentLine = 0;

private:
    DialogueSystem() = default;
    const DialogueSequence* FindSequence(int category, int sequence) const;
};
