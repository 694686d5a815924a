#pragma once
// The "Tag Manager" window: renames the entity tags. Entities keep their tag
// indices; the tag table is written at exit by its owner.
#include <string>

#include "Editor/Editor.h"

class TagRegistry;

class TagManager : public EWindow
{
public:
    TagManager(const std::string& title, bool open);

    void Draw() override;

    int m_idCounter = 0;
    TagRegistry* tags;
};
