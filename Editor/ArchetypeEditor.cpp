#include "Editor/ArchetypeEditor.h"

#include "Engine/Entity/Factory.h"

namespace
{
// The factory deletes what the list has selected.
const bool selectionInstalled = [] {
    Factory::selectedArchetype = [] { return ArchetypeEditor::Instance().selection; };
    return true;
}();
} // namespace

ArchetypeEditor& ArchetypeEditor::Instance()
{
    static ArchetypeEditor instance;
    return instance;
}
