#pragma once

// The tutorial progression.
class Progression
{
public:
    // The per-frame tutorial checks.
    static void Update();
    // The actions of the current step, after a dialogue has closed.
    static void RunStep();
};
