#pragma once

#include <string>

#include "Engine/Entity/Handle.h"
#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"
#include "Engine/Scripts/HUD/PromptRow.h"

class Entity;

// The pause menu: four entries (resume, options, a third panel, the
// return-to-main-menu question), driven from the paused update.
class PauseBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(PauseBehaviour)

public:
    explicit PauseBehaviour(ScriptComponent* owner);
    ~PauseBehaviour() override;

    void Start() override;
    void Stop() override;

    // Shows and opens the menu when the game pauses, hides and closes it when
    // it resumes (the application's pause handler); the prompts' row hides
    // while it shows.
    void SetVisible(bool visible);
    // The menu's navigation, once per paused frame (the paused update).
    void UpdatePaused();
    // Opens the return question with the selection on "return".
    void ShowQuitQuestion();

    // The window's close button or Alt+F4: the pause menu's return question,
    // else (the main menu) the quit question, else the program ends, so the
    // game can always be left from the window frame.
    static void OnCloseRequest();

    static void OnButtonSelected(Handle button);
    static void OnButtonDeselected(Handle button);
    // The coloured picture of a grey one ("a_GREY.dds" -> "a.dds") and the
    // grey one of a coloured one ("a.dds" -> "a_GREY.dds"); empty when the
    // name has no such form.
    static std::string ColouredName(const std::string& name);
    static std::string GreyName(const std::string& name);
    // m_active of the sprites of the entity (with includeRoot) and, with
    // recurse, of all its descendants, breadth-first.
    static void SetTreeVisible(bool visible, bool includeRoot, bool recurse, Entity* entity);

    std::string menuName;
    int panel = 0;       // 0 the list, 1 to 3 the panel of that entry
    unsigned cursor = 0; // 0..3 on the list, 10 x panel + the place in a panel
    PromptRow prompts;

private:
    Entity* Self() const;
    Entity* Entry(unsigned index) const;
    void UpdateList();
    void UpdateOptions();
    void UpdateQuestion();
    void OpenPanel();
    void BackToList();
    void RefreshOptions();
    // Back out of an entry's buttons, when the confirm went into them.
    void LeaveEntry();
};
