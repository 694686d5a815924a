#pragma once
// A dialogue trigger: when the player's front enters its collider it shows
// the talk prompt and opens a sequence of the dialogue database on the confirm
// press, or at once (ForceStart), or queues it for the next shop or menu
// screen that closes (on a shop counter, or with Delay). Tutorial dialogues
// (category 0) work only at their tutorial step.
//
// Must stay true: a category or sequence outside the database means no
// dialogue: the trigger never asks for it and the drawer shows none.
#include <string>

#include "Engine/Entity/Handle.h"
#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

struct CEvent;
class ColliderComponent;

class DialogueBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(DialogueBehaviour)

public:
    explicit DialogueBehaviour(ScriptComponent* owner);
    ~DialogueBehaviour() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;
    // Checkbox "Delay" and combo boxes over the database's categories and
    // their sequences.
    void DrawEditor() override;

    void OnTriggerEnter(const CEvent& event);
    void OnTriggerExit(const CEvent& event);

    // -1 for a sequence that no longer fits the category; both -1 for a
    // category the database lacks.
    void FitToDatabase();

    // Told when the inspector changes Delay (onFlagEdited) or DialogueCat or
    // DialogueSeq (onIndexEdited), with the entity, the variable's name and
    // its value before; the editor's undo installs them.
    static inline void (*onFlagEdited)(Handle entity, const std::string& name, bool before) = nullptr;
    static inline void (*onIndexEdited)(Handle entity, const std::string& name, int before) = nullptr;

    // Reflected variables, saved under these names.
    bool Delay = false;
    int DialogueCat = -1;
    int DialogueSeq = -1;
    bool ForceStart = false;
    bool OneTime = false;

    Handle playerFront;        // "PlayerFront" of the trigger's own scene
    bool inRange = false;      // armed: a confirm press opens the dialogue
    bool deferredOpen = false; // queue the dialogue for the next screen that closes

private:
    // Whether the saved indices name a sequence of the database.
    bool Valid() const;
    void Open();

    ColliderComponent* collider = nullptr;
};
