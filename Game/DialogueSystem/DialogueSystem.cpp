#include "Game/DialogueSystem/DialogueSystem.h"

#include "Engine/Core/ErrorLog.h"
#include "Engine/Core/XMLHandle.h"

DialogueSystem& DialogueSystem::Instance()
{
    static DialogueSystem instance;
    return instance;
}

void DialogueSystem::LoadDatabase()
{
    XMLHandle root;
    if (!root.Open("Data\\Dialogue\\DialogueSystemDatabase.xml", "DialogueSystemDatabase", XMLFlags::Read))
        return;
    if (!root.node.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; }))
        HW_LOG("Dialogue sequences not found");
}

void DialogueSystem::BindUI()
{
    dialogueText = nullptr;
    portrait = nullptr;
}

void DialogueSystem::Advance()
{
    if (!open)
        return;
    open = false;
    idle = true;
    justClosed = true;
}
