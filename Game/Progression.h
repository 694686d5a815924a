#pragma once
// The tutorial: one step number, GameController::Progression (0 to 19), which
// a finished tutorial dialogue raises. RunStep starts the new step, Update
// lights the guide's marker once the step's goal is met, and CheckStep tells
// the guide's dialogue triggers whether the next dialogue may start.
//
//   Progression::RunStep();            // once after a tutorial dialogue closed
//   if (Progression::CheckStep()) ...  // before the guide's next dialogue
//
// Main thread only. Reading the goals never changes the inventory.
class Progression
{
public:
    // The per-frame goal checks.
    static void Update();
    // The actions of the current step, after a dialogue has closed.
    static void RunStep();
    // Whether the current step's goal is met (true for steps without one).
    static bool CheckStep();
};
