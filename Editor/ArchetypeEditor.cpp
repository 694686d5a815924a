#include "Editor/ArchetypeEditor.h"

ArchetypeEditor& ArchetypeEditor::Instance()
{
    static ArchetypeEditor instance;
    return instance;
}
