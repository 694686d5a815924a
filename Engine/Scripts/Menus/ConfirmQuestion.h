#pragma once
// The one design of the main menu's yes/no questions (quit, overwrite the
// save, no save to load): each button shows its selection, pulses while
// selected, and closes its canvas on B or "no"; "yes" does the question's
// action. The three script classes each hold one and differ only in names,
// pictures and action.

#include <string>

class BtnPulse;
class ButtonCheck;
class Entity;
class Script;
class UIRenderer;
struct MenuEvent;

class ConfirmQuestion
{
public:
    struct Names
    {
        const char* yesButton;
        const char* noButton;
        const char* yesColoured;
        const char* noColoured;
        const char* yesGrey;
        const char* noGrey;
    };

    explicit ConfirmQuestion(const Names& names) : names(names) {}

    // Caches the button's pieces and subscribes nothing (the class does).
    void Start(const Script& script);
    void Update();
    // True when the event chose this question's yes button; "no" closes the
    // canvas here.
    bool ChoseYes(const MenuEvent& event);

    // The new-game answer of the save questions: a new game behind a fade.
    static void StartNewGame();

private:
    void CloseCanvas();

    const Names names;
    Entity* entity = nullptr;
    UIRenderer* renderer = nullptr;
    ButtonCheck* check = nullptr;
    BtnPulse* pulse = nullptr;
};
