#pragma once
// The "Archetype Editor" window: chooses an archetype and deletes it. The
// factory deletes the archetype this window's choice names.
#include <string>

#include "Editor/Editor.h"

// The window's choice, one copy for the program, kept across frames.
struct ArchetypeChoice
{
    int index = -1;
    std::string name;
};

class ArchetypeEditor : public EWindow
{
public:
    ArchetypeEditor(const std::string& title, bool open);

    void Draw() override;

    static inline ArchetypeChoice choice;
};
