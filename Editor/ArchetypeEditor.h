#pragma once

#include <string>

// The archetype editor window; the core reads only its selection.
class ArchetypeEditor
{
public:
    static ArchetypeEditor& Instance();

    std::string selection; // name selected in the "Archetypes" list, or empty

private:
    ArchetypeEditor() = default;
};
