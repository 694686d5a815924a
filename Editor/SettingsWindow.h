#pragma once
// The "Settings" window: the development environment, that is the command
// the console opens source files with, edited as one line of blank-separated
// arguments.
#include <string>

#include "Editor/Editor.h"

class SettingsWindow : public EWindow
{
public:
    SettingsWindow(const std::string& title, bool open);

    void Draw() override;

    // The command line being edited; "Set developer environment" applies it.
    std::string commandText;
    bool commandTextLoaded = false;
};
